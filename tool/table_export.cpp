// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/table_export.h"

#include <sys/stat.h>

#include <QString>
#include <string_view>
#include <vector>

#include "model/cp1252.h"
#include "storage/atomic_file.h"
#include "storage/catalogue_file.h"
#include "storage/sharing.h"

namespace tool {

// The returned function keeps only a reference to file, so file must outlive it. Each call goes on
// from where the file stands: after a full pass, another call hands on nothing and answers ok.
EachRecord recordsOf(storage::RecordFile& file) {
    return [&file](const auto& row) {
        // One record serves the whole loop and the next read overwrites it; row must copy what it
        // wants to keep.
        model::tlitrec r;
        while (!file.atEnd()) {
            if (const storage::Code code = storage::readRecord(file, r); code != storage::ok)
                return code;
            // Stopping at row's wish is no read error. The answer stays ok, and whoever stopped
            // has to know why.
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
    // If the header cannot be written, no record is read at all. A failed write later ends the
    // reading the same way but leaves read at ok, so the result then comes from finish().
    if (written)
        read = each([&](const model::tlitrec& r) {
            appendRow(out.buffer(), r, format, format.withMemos ? memo(r) : std::string());
            return written = out.flushIfFull();
        });
    // Only a failed read gets here; the output is abandoned, not finished, because the table would
    // lack records.
    if (read != storage::ok) {
        out.abandon();
        return read;
    }
    return out.finish();
}

// Unlike writeCsv, this holds the whole table in memory. The output is opened only after all
// records are read and the sheet is built, so a failure before that does not touch path.
storage::Code writeSheet(const std::string& path, SheetKind kind, bool withMemos,
                         const EachRecord& each, const MemoOf& memo) {
    SheetRows rows;
    std::vector<QString> header;
    for (std::string_view c : fieldColumns) header.push_back(QString::fromUtf8(c));
    header.push_back(QString::fromUtf8(memoNrColumn));
    if (withMemos) header.push_back(QString::fromUtf8(memoColumn));
    rows.push_back(std::move(header));
    const storage::Code read = each([&](const model::tlitrec& r) {
        std::vector<QString> row;
        // The record's fields are CP1252 and are converted here, while memo already hands over
        // UTF-8.
        for (std::string_view t : fieldTexts(r))
            row.push_back(QString::fromStdString(model::cp1252ToUtf8(t)));
        row.push_back(QString::number(r.nummer));
        if (withMemos) row.push_back(QString::fromStdString(memo(r)));
        rows.push_back(std::move(row));
        return true;
    });
    if (read != storage::ok) return read;
    const QByteArray bytes = sheetFile(kind, rows);
    // There is at least the header row, so an empty result can only mean that the sheet was not
    // built.
    if (bytes.isEmpty()) return storage::writeError;
    Output out;
    if (const storage::Code code = out.open(path); code != storage::ok) return code;
    out.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return out.finish();
}

// Files are compared by device and inode, not by name. stat follows symbolic links, and hard links
// share the inode, so both are recognised. If output does not exist yet, there is nothing to
// replace and the answer is none.
OwnFile ownFileAt(const std::string& output, const std::string& catalogue) {
    struct stat out {};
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
        // A file of the catalogue that does not exist, such as a backup not made yet, is passed
        // over.
        if (::stat(o.path.c_str(), &st) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino)
            return o.what;
    }
    return OwnFile::none;
}

}  // namespace tool
