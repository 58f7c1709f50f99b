// SPDX-License-Identifier: GPL-3.0-or-later
// Many new files written one after the other (the memos of an import) are made durable
// all at once: each is put in place without its syncs, and one sync of the file system
// and the folder follows; where the system cannot sync a file system, each file is.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "storage/atomic_file.h"
#include "storage/record_file.h"
#include "storage/testing/faults.h"
#include "tests/storage/fixture.h"

namespace {

using storage::Code;

struct SyncCase {
    const char* name;
    int fsSyncErrno;
    int fileSyncErrno;
    int dirSyncErrno;
    Code expected;
    int fsSyncs, fileSyncs;  // calls made by syncNewFiles
};

const SyncCase syncCases[] = {
    {"OneSyncOfTheFileSystem", 0, 0, 0, storage::ok, 1, 0},
    {"AFailedWriteBackIsReported", EIO, 0, 0, storage::writeError, 1, 0},
    {"WithoutSyncfsEachFileIsSynced", ENOSYS, 0, 0, storage::ok, 1, 5},
    {"AndAFailedFileSyncIsReported", ENOSYS, EIO, 0, storage::writeError, 1, 1},
    {"AFailedFolderSyncIsReported", 0, 0, EIO, storage::writeError, 1, 0},
};

class SyncLater : public ::testing::TestWithParam<SyncCase> {
  protected:
    fixture::TempDir dir;
    void TearDown() override { storage::faults() = storage::Faults{}; }

    // Writes five new files with their syncs left for later; returns their names.
    std::vector<std::string> writeNew() {
        std::vector<std::string> files;
        storage::AtomicFile write;
        write.syncNewLater(true);
        for (int i = 1; i <= 5; ++i) {
            const std::string path = dir.file(std::to_string(i) + ".lit");
            storage::RecordFile file;
            EXPECT_EQ(write.begin(file, path, storage::AtomicFile::Kind::replaceOrNew),
                      storage::ok);
            const std::string text = "Memo " + std::to_string(i) + "\r\n";
            EXPECT_EQ(file.write(text.data(), text.size()), storage::ok);
            EXPECT_EQ(write.commit(), storage::ok);
            files.push_back(path);
        }
        return files;
    }
};

TEST_P(SyncLater, NewFilesAreMadeDurableAllAtOnce) {
    const SyncCase& c = GetParam();
    storage::faults() = storage::Faults{};
    const std::vector<std::string> files = writeNew();
    EXPECT_EQ(storage::faults().fileSyncs, 0) << "no file synced on its own";
    EXPECT_EQ(storage::faults().dirSyncs, 0) << "no folder sync for each file";
    for (const std::string& f : files) EXPECT_FALSE(fixture::readFile(f).empty()) << f;

    storage::faults() = storage::Faults{};
    storage::faults().fsSyncErrno = c.fsSyncErrno;
    storage::faults().fileSyncErrno = c.fileSyncErrno;
    storage::faults().dirSyncErrno = c.dirSyncErrno;
    EXPECT_EQ(storage::syncNewFiles(files, dir.path().string()), c.expected);
    EXPECT_EQ(storage::faults().fsSyncs, c.fsSyncs);
    EXPECT_EQ(storage::faults().fileSyncs, c.fileSyncs);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncLater, ::testing::ValuesIn(syncCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that replaces another is synced as always, also among new files synced later:
// the old content is gone from the disk once the new one is in place.
TEST(SyncLaterReplacing, AReplacedFileIsSyncedAtOnce) {
    fixture::TempDir dir;
    const std::string path = dir.file("1.lit");
    fixture::writeFile(path, "alt\r\n");
    storage::faults() = storage::Faults{};
    storage::AtomicFile write;
    write.syncNewLater(true);
    storage::RecordFile file;
    ASSERT_EQ(write.begin(file, path, storage::AtomicFile::Kind::replaceOrNew), storage::ok);
    ASSERT_EQ(file.write("neu\r\n", 5), storage::ok);
    ASSERT_EQ(write.commit(), storage::ok);
    EXPECT_EQ(storage::faults().fileSyncs, 1);
    EXPECT_GE(storage::faults().dirSyncs, 1);
    EXPECT_EQ(fixture::readFile(path), "neu\r\n");
    storage::faults() = storage::Faults{};
}

}  // namespace
