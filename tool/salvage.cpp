// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/salvage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "model/litrec.h"
#include "storage/catalogue_file.h"
#include "storage/password.h"
#include "storage/speicherrec.h"

namespace tool {

namespace {

using storage::Record;
using storage::recordSize;

// Records read at once while the file reads well.
constexpr std::size_t recordsPerBlock = 256;

// Reads exactly n bytes at offset; the bytes read, or -1 with errno.
ssize_t readFully(const ReadAt& readAt, int fd, char* buf, std::size_t n, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = readAt(fd, buf + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(done);
}

std::string readFailure(int err) {
    return std::string("Lesefehler (") + std::strerror(err) + ")";
}

}  // namespace

Salvaged salvageRecords(const std::string& file, const ReadAt& readAt) {
    Salvaged s;
    storage::RecordFile f;
    s.code = f.openForReading(file);
    if (s.code != storage::ok) return s;
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0) {
        s.code = storage::readError;
        return s;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size < recordSize) {
        // Not even the password record is whole: there is nothing to keep.
        s.code = storage::readError;
        return s;
    }

    Record rec;
    const ssize_t got = readFully(readAt, f.fd(), rec.data(), recordSize, 0);
    if (got == static_cast<ssize_t>(recordSize))
        s.passwordRecord = rec;
    else
        s.dropped.push_back(
            {0, 0, recordSize, got < 0 ? readFailure(errno) : "nur zum Teil lesbar"});

    s.wholeRecords = size / recordSize - 1;
    std::vector<char> block(recordsPerBlock * recordSize);
    auto keep = [&](const char* bytes) {
        Record whole;
        std::memcpy(whole.data(), bytes, recordSize);
        auto* r = new (std::nothrow) model::tlitrec;
        if (r == nullptr) return false;
        storage::fromRecord(whole, *r);
        model::appendRecord(r);
        ++s.kept;
        return true;
    };
    auto outOfMemory = [&] {
        s.code = storage::notEnoughMemory;
        return s;
    };
    for (std::uint64_t first = 1; first <= s.wholeRecords; first += recordsPerBlock) {
        const std::uint64_t n =
            std::min<std::uint64_t>(recordsPerBlock, s.wholeRecords + 1 - first);
        const ssize_t r =
            readFully(readAt, f.fd(), block.data(), n * recordSize, first * recordSize);
        if (r == static_cast<ssize_t>(n * recordSize)) {
            for (std::uint64_t i = 0; i < n; ++i)
                if (!keep(block.data() + i * recordSize)) return outOfMemory();
            continue;
        }
        // Somewhere in this block the file does not read: each record on its own, so
        // that only the ones that fail are lost.
        for (std::uint64_t i = 0; i < n; ++i) {
            const std::uint64_t at = (first + i) * recordSize;
            const ssize_t one = readFully(readAt, f.fd(), rec.data(), recordSize, at);
            if (one == static_cast<ssize_t>(recordSize)) {
                if (!keep(rec.data())) return outOfMemory();
            } else {
                s.dropped.push_back({first + i, at, recordSize,
                                     one < 0 ? readFailure(errno) : "nur zum Teil lesbar"});
            }
        }
    }
    if (const std::uint64_t tail = size % recordSize; tail != 0)
        s.dropped.push_back(
            {s.wholeRecords + 1, size - tail, tail, "angefangener Datensatz am Ende der Datei"});
    return s;
}

storage::Code saveSalvaged(const Salvaged& s, const std::string& newFile) {
    model::Titelarray passwort{};
    if (model::flag == nullptr) model::flag = new model::flagrec;
    model::flagrec& state = *model::flag;
    if (s.passwordRecord) {
        storage::PasswordRecord pw = storage::passwordRecord(*s.passwordRecord);
        passwort = pw.Passwort;
        storage::wipe(pw.Passwort);
        model::memodir = pw.memodir;
        state.MaxMemoZahl = pw.MaxMemoZahl;
        state.sortkriterium = pw.sortkriterium;
        state.sortabwaerts = pw.sortabwaerts;
    } else {
        storage::passwort_verschluesseln(&passwort);
        model::memodir.fill('\0');
        state.sortkriterium = 1;
        state.sortabwaerts = true;
        state.MaxMemoZahl = 0;
        for (model::plitrec p = model::anfang; p != nullptr; p = p->next)
            state.MaxMemoZahl = std::max(state.MaxMemoZahl, p->nummer);
    }
    return storage::Datei_Speichern_unter(newFile, passwort);
}

std::string salvageReport(const Salvaged& s, const std::string& newFile) {
    using std::to_string;
    std::string report = to_string(s.kept) + " von " + to_string(s.wholeRecords) +
                         " ganzen Datensätzen nach " + newFile + " gerettet.\n";
    for (const Dropped& d : s.dropped) {
        const std::string bytes =
            "Byte " + to_string(d.offset) + " bis " + to_string(d.offset + d.bytes - 1);
        if (d.record == 0)
            report += "Verworfen: der Passwortsatz (" + bytes + "): " + d.why + ". " + newFile +
                      " hat das leere Passwort, kein Memo-Verzeichnis und die Sortierung eines "
                      "neuen Katalogs.\n";
        else if (d.bytes < recordSize)
            report += "Verworfen: " + to_string(d.bytes) + " Bytes ab Byte " + to_string(d.offset) +
                      ", ein " + d.why + ".\n";
        else
            report += "Verworfen: Datensatz " + to_string(d.record) + " (" + bytes + "): " + d.why +
                      ".\n";
    }
    if (s.dropped.empty()) report += "Nichts verworfen.\n";
    if (s.passwordRecord) {
        const std::uint16_t stored = storage::passwordRecord(*s.passwordRecord).datensatzzahl;
        if (stored != s.wholeRecords)
            report += "Der Passwortsatz nannte " + to_string(stored) +
                      " Datensätze, die Datei hält " + to_string(s.wholeRecords) + " ganze; " +
                      newFile + " nennt " + to_string(s.kept) + ".\n";
    }
    return report;
}

}  // namespace tool
