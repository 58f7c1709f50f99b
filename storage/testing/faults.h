// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures on purpose, for tests: a file system that passes every call to the system
// unless a fault is set for it. The first use of faults() puts it in place for the rest
// of the test program; while no fault is set it behaves as the system does.
//
// Writes and reads are counted in records of recordSize bytes from the moment the
// faults were assigned, however the files buffer them: the k-th record's bytes are
// where the disk fills up or the read fails.

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "storage/file_system.h"

namespace storage {

// An errno of 0 means "no fault", except for writeErrno, where 0 makes the chosen
// write come up short instead of failing.
struct Faults {
    int failWriteAt = 0;  // the k-th record written from now on fails (1-based); 0: none
    int writeErrno = ENOSPC;
    int openErrno = 0;  // every open of a file (not of a folder) fails with it
    int fileSyncErrno = 0;
    int fsSyncErrno = 0;  // syncing a whole file system (syncfs) fails with it
    int dirSyncErrno = 0;
    int renameErrno = 0;   // putting a saved file in place (rename, or link under its name)
    int failReadAt = 0;    // the k-th record read from now on fails with EIO (1-based); 0: none
    int statErrno = 0;     // looking at a file by its name (stat) fails with it
    int chmodErrno = 0;    // changing the mode of an open file fails
    int dirOpenErrno = 0;  // opening a folder (for its sync) fails with it
    // An unnamed temporary file cannot be made; EOPNOTSUPP is a file system that
    // has none, which makes the save fall back to a named one.
    int tmpfileErrno = 0;
    // A second name for an existing file cannot be made; EPERM is a file system
    // without hard links.
    int keepErrno = 0;
    int interrupts = 0;            // so many of the next renames and links are interrupted first
    std::size_t recordSize = 394;  // the records counted by failWriteAt and failReadAt
    // The machine stops after so many calls that change the disk (creating, writing,
    // syncing, naming, renaming, removing, changing a mode): every call after them
    // fails with EIO, so the disk stays as that step left it. 0: never.
    int stopAfter = 0;
    // Only the k-th folder sync, or the k-th rename, from now on meets dirSyncErrno or
    // renameErrno (1-based); 0: every one.
    int dirSyncAt = 0;
    int renameAt = 0;

    // Counted since the faults were assigned.
    std::uint64_t bytesWritten = 0;
    std::uint64_t bytesRead = 0;
    int steps = 0;  // calls that changed the disk
    int dirSyncs = 0;
    int fileSyncs = 0;
    int fsSyncs = 0;
    int renames = 0;
};

// The faults in force; tests assign a fresh Faults{...} and clear it with Faults{}.
Faults& faults();

}  // namespace storage
