// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/salvage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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
using Kind = Dropped::Kind;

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
    return err == 0 ? "nur zum Teil lesbar"
                    : std::string("Lesefehler (") + std::strerror(err) + ")";
}

// The file read through a block of many records; where a block does not read, the
// one record asked for is read on its own, so that only the records that fail are
// lost.
class Reader {
  public:
    Reader(int fd, std::uint64_t size, const ReadAt& readAt)
        : fd_(fd), size_(size), readAt_(readAt), block_(recordsPerBlock * recordSize) {}

    // The record at offset into rec; false, with the errno (0 for a short read),
    // when it does not read.
    bool read(std::uint64_t offset, Record& rec, int& err) {
        if (offset >= blockAt_ && offset + recordSize <= blockAt_ + blockLen_) {
            std::memcpy(rec.data(), block_.data() + (offset - blockAt_), recordSize);
            return true;
        }
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), size_ - offset));
        blockLen_ = 0;
        if (readFully(readAt_, fd_, block_.data(), n, offset) == static_cast<ssize_t>(n)) {
            blockAt_ = offset;
            blockLen_ = n;
            std::memcpy(rec.data(), block_.data(), recordSize);
            return true;
        }
        errno = 0;
        const ssize_t one = readFully(readAt_, fd_, rec.data(), recordSize, offset);
        err = one < 0 ? errno : 0;
        return one == static_cast<ssize_t>(recordSize);
    }

  private:
    int fd_;
    std::uint64_t size_;
    const ReadAt& readAt_;
    std::vector<char> block_;
    std::uint64_t blockAt_ = 0;
    std::size_t blockLen_ = 0;
};

struct TextField {
    const char* name;
    std::size_t at, width;
};
const TextField textFields[] = {
    {"Titel", 0, 52},          {"Name", 52, 52},          {"Vorname", 104, 32},
    {"Verlag", 136, 52},       {"Diskriptor 1", 188, 32}, {"Diskriptor 2", 220, 32},
    {"Diskriptor 3", 252, 32}, {"Diskriptor 4", 284, 32}, {"Diskriptor 5", 316, 32},
    {"ISBN", 348, 15},         {"Abgabedatum", 363, 10},  {"Signatur", 373, 19},
};

// Tab, CR and LF can stand in a field (import takes them from CSV); no other
// control byte can.
bool textByte(unsigned char b) {
    return b >= 0x20 ? b != 0x7f : b == '\t' || b == '\r' || b == '\n';
}

std::string hex(unsigned char b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// The text of a field that ends within its width; why not, in why.
std::optional<std::string_view> fieldText(const Record& rec, std::size_t at, std::size_t width,
                                          const char* name, std::string& why) {
    const std::string_view field(rec.data() + at, width);
    const std::size_t end = field.find('\0');
    if (end == std::string_view::npos) {
        why = std::string("das Feld ") + name + " endet nicht (kein NUL in seinen " +
              std::to_string(width) + " Bytes)";
        return std::nullopt;
    }
    for (const char c : field.substr(0, end))
        if (!textByte(static_cast<unsigned char>(c))) {
            why = std::string("das Feld ") + name + " hält das Steuerzeichen " +
                  hex(static_cast<unsigned char>(c));
            return std::nullopt;
        }
    return field.substr(0, end);
}

std::uint16_t nummerOf(const Record& rec) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(rec[storage::offset::nummer]) |
                                      static_cast<unsigned char>(rec[storage::offset::nummer + 1])
                                          << 8);
}

// Why a catalogue record is no record's; empty when it looks like one. maxMemo is
// the memo counter when the password record can be trusted. Strict asks for a
// surname too, as the program's own records have: a test for a place where records
// begin again, not for a record read in its place.
std::string foreignReason(const Record& rec, std::optional<std::uint16_t> maxMemo,
                          bool strict = false) {
    if (std::all_of(rec.begin(), rec.end(), [](char c) { return c == '\0'; }))
        return "nur Nullbytes";
    std::string why;
    for (const TextField& f : textFields) {
        const std::optional<std::string_view> text = fieldText(rec, f.at, f.width, f.name, why);
        if (!text) return why;
        // Every stored record has a title: the program stores none without.
        if (text->empty() && f.at == storage::offset::Titel) return "das Feld Titel ist leer";
        if (strict && text->empty() && f.at == storage::offset::Name)
            return "das Feld Name ist leer";
    }
    if (const std::uint16_t n = nummerOf(rec); maxMemo && n > *maxMemo)
        return "Memo-Nr " + std::to_string(n) + ", der Memo-Zähler steht bei " +
               std::to_string(*maxMemo);
    return {};
}

struct NumberField {
    const char* name;
    std::size_t at, width;
    std::int64_t least, most;
};
const NumberField numberFields[] = {
    {"die Zahl der Datensätze", storage::offset::Name, 52, 0, 65535},
    {"der Memo-Zähler", storage::offset::Vorname, 32, 0, 65535},
    {"der Sortierschlüssel", storage::offset::diskriptor, 32, 0, 2},
    {"die Sortierrichtung", storage::offset::diskriptor + 32, 32, -32768, 32767},
};

// What is wrong with one number of the password record; empty when nothing.
std::string numberFault(const Record& rec, const NumberField& f) {
    std::string why;
    const std::optional<std::string_view> text = fieldText(rec, f.at, f.width, f.name, why);
    if (!text) return f.name + std::string(" endet nicht oder hält Steuerzeichen");
    std::string_view digits = *text;
    while (digits.starts_with(' ')) digits.remove_prefix(1);
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return f.name + std::string(" ist keine Zahl");
    const std::int64_t value = storage::decimalValue(*text);
    if (value < f.least || value > f.most)
        return f.name + std::string(" ") + std::to_string(value) + " liegt nicht zwischen " +
               std::to_string(f.least) + " und " + std::to_string(f.most);
    return {};
}

bool memoFolderPlausible(const Record& rec) {
    std::string why;
    return fieldText(rec, storage::offset::Verlag, 52, "Memo-Verzeichnis", why).has_value();
}

// What is wrong with a password record that was read: its password is no typed
// text under the mask in use, or its numbers or memo folder are not what the
// program writes.
std::vector<std::string> passwordFaults(const Record& rec) {
    std::vector<std::string> faults;
    model::Titelarray plain;
    std::memcpy(plain.data(), rec.data(), plain.size());
    storage::passwort_entschluesseln(&plain);
    const auto end = std::find(plain.begin(), plain.end(), '\0');
    if (end == plain.end())
        faults.emplace_back("das Passwort endet nicht (falsche Maske oder zerstörte Bytes)");
    else if (end - plain.begin() > 50)
        faults.emplace_back("das Passwort ist länger als 50 Zeichen");
    else if (std::any_of(plain.begin(), end, [](char c) {
                 const auto b = static_cast<unsigned char>(c);
                 return b < 0x20 || b == 0x7f;
             }))
        faults.emplace_back("das Passwort hält Zeichen, die man nicht tippen kann");
    storage::wipe(plain);
    for (const NumberField& f : numberFields)
        if (std::string why = numberFault(rec, f); !why.empty()) faults.push_back(std::move(why));
    if (!memoFolderPlausible(rec)) faults.emplace_back("das Memo-Verzeichnis hält Steuerzeichen");
    return faults;
}

bool looksLikeRecord(Reader& reader, std::uint64_t at, std::optional<std::uint16_t> maxMemo) {
    Record rec;
    int err = 0;
    return reader.read(at, rec, err) && foreignReason(rec, maxMemo, true).empty();
}

// The first place from start on where records begin again. A record that looks like
// one can also be read out of the middle of others (its title a surname, say), so
// the place must also fit: best, the records from there end with the file and the
// next one looks like one as well; else a record in the file's own steps of 394
// bytes (the file may be torn at its end too); else any that is followed by another
// or by the end. The end of the last whole record when there is none.
std::uint64_t nextBoundary(Reader& reader, std::uint64_t start, std::uint64_t size,
                           std::optional<std::uint16_t> maxMemo) {
    auto followed = [&](std::uint64_t q) {
        return q + 2 * recordSize > size || looksLikeRecord(reader, q + recordSize, maxMemo);
    };
    const std::function<bool(std::uint64_t)> fits[] = {
        [&](std::uint64_t q) { return (size - q) % recordSize == 0 && followed(q); },
        [&](std::uint64_t q) { return q % recordSize == 0; },
        followed,
    };
    for (const auto& fit : fits)
        for (std::uint64_t q = start; q + recordSize <= size; ++q)
            if (looksLikeRecord(reader, q, maxMemo) && fit(q)) return q;
    return start - 1 + (size - start + 1) / recordSize * recordSize;
}

bool keep(model::Catalogue& catalogue, const Record& bytes, Salvaged& s) {
    auto* r = new (std::nothrow) model::tlitrec;
    if (r == nullptr) return false;
    storage::fromRecord(bytes, *r);
    catalogue.appendRecord(r);
    ++s.kept;
    return true;
}

// The records from pos to next, which are no records, each with its reason, or the
// gap between as one when records begin again out of the file's steps.
void dropUpTo(Reader& reader, std::uint64_t pos, std::uint64_t next, const std::string& why,
              std::optional<std::uint16_t> maxMemo, Salvaged& s) {
    if ((next - pos) % recordSize != 0) {
        s.dropped.push_back({Kind::gap, pos / recordSize, pos, next - pos, why});
        return;
    }
    for (std::uint64_t p = pos; p < next; p += recordSize) {
        Record rec;
        int err = 0;
        std::string reason = p == pos                   ? why
                             : reader.read(p, rec, err) ? foreignReason(rec, maxMemo)
                                                        : readFailure(err);
        s.dropped.push_back({Kind::foreign, p / recordSize, p, recordSize, std::move(reason)});
    }
}

}  // namespace

Salvaged salvageRecords(model::Catalogue& catalogue, const std::string& file,
                        const SalvageOptions& options) {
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
    Reader reader(f.fd(), size, options.readAt);

    Record rec;
    int err = 0;
    if (reader.read(0, rec, err)) {
        s.passwordRecord = rec;
        s.passwordFaults = passwordFaults(rec);
    } else {
        s.dropped.push_back({Kind::unreadable, 0, 0, recordSize, readFailure(err)});
    }
    std::optional<std::uint16_t> maxMemo;
    if (s.passwordUsable()) maxMemo = storage::passwordRecord(rec).MaxMemoZahl;

    s.wholeRecords = size / recordSize - 1;
    std::uint64_t pos = recordSize;
    while (pos + recordSize <= size) {
        if (!reader.read(pos, rec, err)) {
            s.dropped.push_back(
                {Kind::unreadable, pos / recordSize, pos, recordSize, readFailure(err)});
            pos += recordSize;
            continue;
        }
        const std::string why = foreignReason(rec, maxMemo);
        if (why.empty() || options.keepAll) {
            if (!keep(catalogue, rec, s)) {
                s.code = storage::notEnoughMemory;
                return s;
            }
            if (!why.empty())
                s.dropped.push_back({Kind::keptForeign, pos / recordSize, pos, recordSize, why});
            pos += recordSize;
            continue;
        }
        const std::uint64_t next = nextBoundary(reader, pos + 1, size, maxMemo);
        dropUpTo(reader, pos, next, why, maxMemo, s);
        pos = next;
    }
    if (pos < size)
        s.dropped.push_back({Kind::torn, pos / recordSize, pos, size - pos,
                             "angefangener Datensatz am Ende der Datei"});
    return s;
}

storage::Code saveSalvaged(model::Catalogue& catalogue, const Salvaged& s,
                           const std::string& newFile, const model::Titelarray* passwort) {
    model::Titelarray buffer{};
    model::flagrec& state = catalogue.flag;
    if (s.passwordUsable()) {
        storage::PasswordRecord pw = storage::passwordRecord(*s.passwordRecord);
        buffer = pw.Passwort;
        storage::wipe(pw.Passwort);
        catalogue.memodir = pw.memodir;
        state.MaxMemoZahl = pw.MaxMemoZahl;
        state.sortkriterium = static_cast<model::Sortkriterium>(pw.sortkriterium);
        state.sortabwaerts = pw.sortabwaerts;
    } else {
        if (passwort != nullptr)
            buffer = *passwort;
        else
            storage::passwort_verschluesseln(&buffer);
        catalogue.memodir.fill('\0');
        // Memo files are found by the folder: one that reads as a folder is kept.
        if (s.passwordRecord && memoFolderPlausible(*s.passwordRecord))
            catalogue.memodir = storage::passwordRecord(*s.passwordRecord).memodir;
        state.sortkriterium = model::Sortkriterium::Titel;
        state.sortabwaerts = true;
        state.MaxMemoZahl = 0;
        for (model::plitrec p = catalogue.anfang; p != nullptr; p = p->next)
            state.MaxMemoZahl = std::max(state.MaxMemoZahl, p->nummer);
    }
    const storage::Code code = storage::Datei_Speichern_unter(catalogue, newFile, buffer);
    storage::wipe(buffer);
    return code;
}

namespace {

std::string byteRange(std::uint64_t from, std::uint64_t bytes) {
    return "Byte " + std::to_string(from) + " bis " + std::to_string(from + bytes - 1);
}

// A record by its number where it stands in the file's steps, otherwise by its place.
std::string recordAt(const Dropped& d) {
    if (d.offset % recordSize == 0)
        return "Datensatz " + std::to_string(d.record) + " (" + byteRange(d.offset, d.bytes) + ")";
    return "der Datensatz " + byteRange(d.offset, d.bytes);
}

std::string newCatalogueSettings(const Salvaged& s, const std::string& newFile,
                                 bool passwordAsked) {
    const bool folder = s.passwordRecord && memoFolderPlausible(*s.passwordRecord) &&
                        (*s.passwordRecord)[storage::offset::Verlag] != '\0';
    return newFile + " hat " + (passwordAsked ? "das neue" : "das leere") + " Passwort, " +
           (folder ? "das Memo-Verzeichnis des Passwortsatzes" : "kein Memo-Verzeichnis") +
           " und die Sortierung eines neuen Katalogs.";
}

std::string droppedLine(const Dropped& d, const std::string& newFile) {
    using std::to_string;
    switch (d.kind) {
        case Kind::unreadable:
            if (d.record == 0)
                return "Verworfen: der Passwortsatz (" + byteRange(d.offset, d.bytes) +
                       "): " + d.why + ".";
            return "Verworfen: " + recordAt(d) + ": " + d.why + ".";
        case Kind::torn:
            return "Verworfen: " + to_string(d.bytes) + " Bytes ab Byte " + to_string(d.offset) +
                   ", ein " + d.why + ".";
        case Kind::foreign:
            return "Verworfen: " + recordAt(d) + ", kein Datensatz: " + d.why + ".";
        case Kind::keptForeign:
            return "Behalten (--keep-all): " + recordAt(d) + ", obwohl " + d.why + ".";
        case Kind::gap:
            return "Verworfen: " + to_string(d.bytes) + " Bytes, " + byteRange(d.offset, d.bytes) +
                   ", die keine ganzen Datensätze sind (" + d.why +
                   "): dort wurden Bytes eingefügt oder herausgeschnitten. Ab Byte " +
                   to_string(d.offset + d.bytes) + " folgen wieder Datensätze, die nach " +
                   newFile + " gehen.";
    }
    return {};
}

}  // namespace

std::string salvageReport(const Salvaged& s, const std::string& newFile, bool passwordAsked) {
    using std::to_string;
    std::string report = to_string(s.kept) + " von " + to_string(s.wholeRecords) +
                         " ganzen Datensätzen nach " + newFile + " gerettet.\n";
    bool droppedAny = false;
    for (const Dropped& d : s.dropped) {
        report += droppedLine(d, newFile);
        if (d.kind == Kind::unreadable && d.record == 0)
            report += " " + newCatalogueSettings(s, newFile, passwordAsked);
        report += "\n";
        droppedAny = droppedAny || d.kind != Kind::keptForeign;
    }
    if (s.passwordRecord && !s.passwordFaults.empty()) {
        report += "Der Passwortsatz ist beschädigt: ";
        for (std::size_t i = 0; i < s.passwordFaults.size(); ++i)
            report += (i ? "; " : "") + s.passwordFaults[i];
        report += ". " + newCatalogueSettings(s, newFile, passwordAsked) + "\n";
    }
    if (!droppedAny) report += "Nichts verworfen.\n";
    if (s.passwordUsable()) {
        const std::uint16_t stored = storage::passwordRecord(*s.passwordRecord).datensatzzahl;
        if (stored != s.wholeRecords)
            report += "Der Passwortsatz nannte " + to_string(stored) +
                      " Datensätze, die Datei hält " + to_string(s.wholeRecords) + " ganze; " +
                      newFile + " nennt " + to_string(s.kept) + ".\n";
    }
    return report;
}

}  // namespace tool
