// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/table_export.h"

#include <sys/stat.h>

#include <string_view>

#include "model/cp1252.h"
#include "storage/atomic_file.h"
#include "storage/catalogue_file.h"
#include "storage/sharing.h"

namespace tool {

// Passes records from an open file to a row callback, formats them as CSV through the buffer of an
// output, and tells whether an output path meets a file of the catalogue. The function recordsOf
// returns holds a reference, so file has to outlive it. A row that answers false ends the reading
// without an error.
EachRecord recordsOf(storage::RecordFile& file) {
    return [&file](const auto& row) {
        model::tlitrec r;
        while (!file.atEnd()) {
            if (const storage::Code code = storage::readRecord(file, r); code != storage::ok)
                return code;
            if (!row(r)) break;
        }
        return storage::ok;
    };
}

storage::Code writeCsv(Output& out, const CsvFormat& format, const EachRecord& each,
                       const MemoOf& memo) {
    appendHeader(out.buffer(), format);
    bool written = out.flushIfFull();
    storage::Code read = storage::ok;
    if (written)
        read = each([&](const model::tlitrec& r) {
            appendRow(out.buffer(), r, format, format.withMemos ? memo(r) : std::string());
            // A failed flush ends the reading early; as read is still ok, the code returned comes
            // from finish.
            return written = out.flushIfFull();
        });
    if (read != storage::ok) {
        out.abandon();
        return read;
    }
    return out.finish();
}

OwnFile ownFileAt(const std::string& output, const std::string& catalogue) {
    struct stat out {};
    // Nothing exists at output, so nothing would be replaced.
    if (::stat(output.c_str(), &out) != 0) return OwnFile::none;
    const struct {
        std::string path;
        OwnFile what;
    } own[] = {
        {catalogue, OwnFile::catalogue},
        {storage::backupName(storage::saveTarget(catalogue)), OwnFile::backup},
        {storage::lockPath(catalogue), OwnFile::lock},
    };
    for (const auto& o : own) {
        struct stat st {};
        // Device and inode together identify a file under any name; an own file that is absent is
        // passed over.
        if (::stat(o.path.c_str(), &st) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino)
            return o.what;
    }
    return OwnFile::none;
}

}  // namespace tool
