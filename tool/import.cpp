// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <new>
#include <thread>

#include "model/cp1252.h"
#include "model/parallel.h"
#include "storage/messages.h"
#include "tool/import_values.h"
#include "tool/memo_text.h"
#include "tool/utf16.h"

namespace tool {

namespace {

std::string where(std::size_t line, std::string_view column) {
    std::string w = "Zeile " + std::to_string(line);
    if (!column.empty()) w.append(", Spalte ").append(column);
    return w + ": ";
}

std::string quoted(std::string_view utf8) {
    return "„" + std::string(utf8) + "“";
}

// ---- read -------------------------------------------------------------------------------

// How much is read of a mapped file before its pages are given back.
constexpr std::size_t releaseStep = std::size_t{8} << 20;

// The length of the UTF-8 sequence at i of a byte of 0x80 or more, with its code
// point in c; 0 when it is not a valid one (overlong, a surrogate, cut off).
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t& c) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t extra = (b & 0xE0) == 0xC0   ? 1
                              : (b & 0xF0) == 0xE0 ? 2
                              : (b & 0xF8) == 0xF0 ? 3
                                                   : 0;
    if (extra == 0 || i + extra >= s.size()) return 0;
    c = b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto x = static_cast<unsigned char>(s[i + k]);
        if ((x & 0xC0) != 0x80) return 0;
        c = (c << 6) | (x & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return extra + 1;
}

// Whether the data is valid UTF-8; a mapped file's pages are given back behind the test.
bool isValidUtf8(std::string_view s, MappedInput* input) {
    const std::size_t offset =
        input != nullptr ? static_cast<std::size_t>(s.data() - input->data().data()) : 0;
    std::size_t i = 0, nextRelease = releaseStep;
    while (i < s.size()) {
        if (i >= nextRelease && input != nullptr) {
            input->release(offset + i);
            nextRelease = i + releaseStep;
        }
        // Eight bytes of ASCII at a time.
        std::uint64_t word = 0x8080808080808080ULL;
        if (i + 8 <= s.size()) std::memcpy(&word, s.data() + i, 8);
        if ((word & 0x8080808080808080ULL) == 0) {
            i += 8;
            continue;
        }
        char32_t c = 0;
        const std::size_t n = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : utf8Sequence(s, i, c);
        if (n == 0) return false;
        i += n;
    }
    if (input != nullptr) input->release(offset + s.size());
    return true;
}

// The text of the file in UTF-8, or in Windows-1252 when it is read so.
struct Decoded {
    Encoding encoding = Encoding::utf8;
    std::string own;  // the text converted, when it had to be
    std::string_view text;
};

Decoded decode(std::string_view data, const ImportOptions& o, ImportPlan& plan) {
    Decoded d;
    std::optional<Encoding> bom;
    std::size_t bomSize = 0;
    if (data.starts_with("\xEF\xBB\xBF")) bom = Encoding::utf8, bomSize = 3;
    if (data.starts_with("\xFF\xFE")) bom = Encoding::utf16le, bomSize = 2;
    if (data.starts_with("\xFE\xFF")) bom = Encoding::utf16be, bomSize = 2;
    if (o.encoding) {
        d.encoding = *o.encoding;
        if (bom == o.encoding) data.remove_prefix(bomSize);
    } else if (bom) {
        d.encoding = *bom;
        data.remove_prefix(bomSize);
    } else if (!isValidUtf8(data, o.input)) {
        d.encoding = Encoding::windows1252;
        plan.notes.push_back(
            "Die Datei ist kein gültiges UTF-8; sie wird als Windows-1252 gelesen (so "
            "speichert Excel unter Windows). Mit --encoding lässt sich eine andere Kodierung "
            "angeben.");
    }
    d.text = data;
    if (d.encoding == Encoding::utf16le || d.encoding == Encoding::utf16be) {
        d.own = utf16ToUtf8(data, d.encoding == Encoding::utf16be);
        d.text = d.own;
        d.encoding = Encoding::utf8;
        plan.encoding = *(o.encoding ? o.encoding : bom);
        return d;
    }
    plan.encoding = d.encoding;
    return d;
}

class CsvSource : public RowSource {
  public:
    // input: the mapped file the text lies in, if it does.
    CsvSource(std::string_view text, char separator, MappedInput* input)
        : text_(text), separator_(separator), reader_(text, separator), input_(input) {
        if (input_ != nullptr) {
            const std::string_view whole = input_->data();
            if (text.data() >= whole.data() && text.data() <= whole.data() + whole.size())
                offset_ = static_cast<std::size_t>(text.data() - whole.data());
            else
                input_ = nullptr;
        }
    }
    bool next(CsvRow& row) override {
        // The rows before the last one are not looked at again.
        if (input_ != nullptr && reader_.position() >= nextRelease_) {
            input_->release(offset_ + lastRow_);
            nextRelease_ = reader_.position() + releaseStep;
        }
        lastRow_ = reader_.position();
        return reader_.next(row);
    }
    // Where the reading stands, for whoever reads on from there.
    std::string_view text() const { return text_; }
    char separator() const { return separator_; }
    std::size_t position() const { return reader_.position(); }
    std::size_t line() const { return reader_.line(); }
    // What lies before position has been read by someone else.
    void passed(std::size_t position) {
        if (input_ != nullptr && position >= nextRelease_) {
            input_->release(offset_ + position);
            nextRelease_ = position + releaseStep;
        }
    }

  private:
    std::string_view text_;
    char separator_;
    CsvReader reader_;
    MappedInput* input_;
    std::size_t offset_ = 0, lastRow_ = 0, nextRelease_ = releaseStep;
};

// The header row: its columns, the format that reads them and what each one holds.
bool readHeader(RowSource& rows, const ImportOptions& o, Encoding encoding, ImportPlan& plan) {
    CsvRow row;
    std::vector<std::string_view> header;
    if (rows.next(row) && row.line == 1 && row.error.empty()) header = row.fields;
    while (!header.empty() && trimmed(header.back()).empty()) {
        header.pop_back();
        ++plan.emptyColumns;
    }
    for (std::string_view h : header)
        plan.header.push_back(encoding == Encoding::windows1252 ? model::cp1252ToUtf8(h)
                                                                : std::string(h));
    std::vector<std::string_view> names(plan.header.begin(), plan.header.end());

    if (o.map != nullptr) {
        plan.format = o.map;
        plan.formatChosen = true;
        for (const std::string& m : o.map->missing(names))
            plan.errors.push_back(where(1, {}) + "Die Spalte " + quoted(m) +
                                  " aus --map gibt es in der Kopfzeile nicht.");
    } else if (!o.format.empty()) {
        plan.format = importerNamed(o.format);
        plan.formatChosen = true;
    } else {
        plan.format = recognise(names);
    }
    if (plan.format == nullptr) {
        plan.errors.push_back(
            where(1, {}) +
            "Die erste Zeile ist weder die Kopfzeile des Exports noch die eines bekannten "
            "Formats (Tellico, calibre, Goodreads, LibraryThing, eine Liste mit Spalten wie "
            "Titel und Autor). Erwartet wird etwa Titel,Name,Vorname,Verlag,Diskriptor 1,"
            "Diskriptor 2,Diskriptor 3,Diskriptor 4,Diskriptor 5,ISBN,Abgabedatum,Signatur,"
            "Memo-Nr,Memo; andere Spalten lassen sich mit --map zuordnen.");
        return false;
    }
    plan.uses = plan.format->columns(names);
    plan.hasMemoColumn = std::any_of(plan.uses.begin(), plan.uses.end(),
                                     [](const ColumnUse& u) { return u.target == Target::Memo; });
    if (std::none_of(plan.uses.begin(), plan.uses.end(),
                     [](const ColumnUse& u) { return u.target == Target::Titel; }))
        plan.errors.push_back(where(1, {}) +
                              "Keine Spalte wird zum Titel; ohne ihn nimmt der "
                              "Katalog keinen Datensatz.");
    return plan.errors.empty();
}

// ---- check ------------------------------------------------------------------------------

// One row made to fit: the record (without links), its memo text and number.
struct Checked {
    model::tlitrec rec;
    std::string memo;  // Windows-1252, as it would be stored
    std::uint16_t memoNr = 0;
};

std::string plainFromHtml(std::string_view html) {
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) break;
            std::string tag = plainColumn(html.substr(i + 1, end - i - 1));
            if (tag.starts_with("br") || tag == "/p" || tag == "/div" || tag == "/li") out += '\n';
            i = end + 1;
            continue;
        }
        static constexpr std::pair<std::string_view, std::string_view> entities[] = {
            {"&amp;", "&"}, {"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
            {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
        bool entity = false;
        for (const auto& [name, text] : entities)
            if (html.substr(i).starts_with(name)) {
                out += text;
                i += name.size();
                entity = true;
                break;
            }
        if (!entity) out += html[i++];
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

class RowChecker {
  public:
    RowChecker(const ImportOptions& o, Encoding e, ImportPlan& plan)
        : o_(o), encoding_(e), plan_(plan), own_(plan.format->ownFormat()) {
        // The column an empty surname is reported in: the first that gives one.
        for (Target t : {Target::Name, Target::sortedAuthor, Target::author}) {
            const auto u = std::find_if(plan.uses.begin(), plan.uses.end(),
                                        [&](const ColumnUse& x) { return x.target == t; });
            if (u != plan.uses.end()) {
                nameColumn_ = static_cast<std::size_t>(u - plan.uses.begin());
                break;
            }
        }
    }

    // False when the row is at fault; its faults are in the plan.
    bool check(std::size_t line, const NamedRow& r, Checked& out);

  private:
    std::string_view column(std::size_t i) const {
        return i < plan_.header.size() ? std::string_view(plan_.header[i]) : std::string_view();
    }
    std::string utf8(std::string_view source) const {
        return encoding_ == Encoding::windows1252 ? model::cp1252ToUtf8(source)
                                                  : std::string(source);
    }
    void error(std::size_t column, std::string message) {
        plan_.errors.push_back(where(line_, this->column(column)) + std::move(message));
    }
    void warning(std::size_t column, std::string message) {
        plan_.warnings.push_back(where(line_, this->column(column)) + std::move(message));
    }
    // The Windows-1252 bytes of a source text, in bytes_; false when it has none.
    bool bytes(std::string_view source, std::size_t column);
    // Puts the text into the field when it fits (or is cut to fit with --truncate).
    template <std::size_t N>
    bool put(std::array<char, N>& field, std::string_view source, std::size_t column);
    void authors(const NamedRow& r, Checked& out);
    void keywords(const NamedRow& r, Checked& out);
    void isbn(const NamedRow& r, Checked& out);
    void date(const NamedRow& r, Checked& out);
    void memo(const NamedRow& r, Checked& out);

    const ImportOptions& o_;
    Encoding encoding_;
    ImportPlan& plan_;
    bool own_;
    std::size_t line_ = 0;
    bool ok_ = true;
    std::size_t nameColumn_ = 0;  // where the surname came from, or would have
    bool nameOk_ = true;
    std::string bytes_;
};

bool RowChecker::bytes(std::string_view s, std::size_t col) {
    if (encoding_ == Encoding::windows1252) {
        bytes_.assign(s);
        if (bytes_.find('\0') != std::string::npos) {
            error(col, "Ein NUL-Zeichen kann kein Feld halten.");
            return ok_ = false;
        }
        return true;
    }
    // UTF-8: a text of ASCII alone (most are) goes over as it is, after one pass that
    // has no branch per byte; in others the runs of ASCII do. Windows-1252 is never
    // longer.
    unsigned char any = 0;
    bool nul = false;
    for (const char c : s) {
        any |= static_cast<unsigned char>(c);
        nul |= c == '\0';
    }
    if (any < 0x80 && !nul) {
        bytes_.assign(s);
        return true;
    }
    bytes_.resize(s.size());
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b != 0 && b < 0x80) {
            bytes_[n++] = static_cast<char>(b);
            ++i;
            continue;
        }
        // U+00A0 to U+00FF (the umlauts, ß, é) are the same byte in Windows-1252.
        if ((b == 0xC2 || b == 0xC3) && i + 1 < s.size()) {
            const auto x = static_cast<unsigned char>(s[i + 1]);
            const unsigned c = (b & 0x1Fu) << 6 | (x & 0x3Fu);
            if ((x & 0xC0) == 0x80 && c >= 0xA0) {
                bytes_[n++] = static_cast<char>(c);
                i += 2;
                continue;
            }
        }
        if (b == 0) {
            error(col, "Ein NUL-Zeichen kann kein Feld halten.");
            return ok_ = false;
        }
        char32_t c = 0;
        const std::size_t length = utf8Sequence(s, i, c);
        if (length == 0) {
            error(col,
                  "Der Text ist kein gültiges UTF-8; die Datei muss in UTF-8 gespeichert sein.");
            return ok_ = false;
        }
        const std::optional<unsigned char> w = model::unicodeToCp1252(c);
        if (!w) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            error(col, "Das Zeichen " + quoted(s.substr(i, length)) + " (" + code +
                           ") gibt es in Windows-1252 nicht.");
            return ok_ = false;
        }
        bytes_[n++] = static_cast<char>(*w);
        i += length;
    }
    bytes_.resize(n);
    return true;
}

template <std::size_t N>
bool RowChecker::put(std::array<char, N>& field, std::string_view source, std::size_t col) {
    if (!bytes(source, col)) return false;
    if (looksLikeMisreadUtf8(bytes_))
        warning(col, quoted(utf8(source)) +
                         " sieht aus wie UTF-8, das als Windows-1252 gelesen wurde; mit "
                         "--encoding utf-8 wird es richtig gelesen.");
    std::string_view text = bytes_;
    if (text.size() > N - 1) {
        if (!o_.truncate) {
            error(col, std::to_string(text.size()) + " Zeichen; das Feld hält höchstens " +
                           std::to_string(N - 1) + ".");
            return ok_ = false;
        }
        text = cutAtWord(text, N - 1);
        warning(col, "auf " + std::to_string(text.size()) +
                         " Zeichen gekürzt: " + quoted(model::cp1252ToUtf8(text)) + ".");
    }
    model::setText(field, text);
    return true;
}

void RowChecker::authors(const NamedRow& r, Checked& out) {
    using T = Target;
    if (!r.sortedAuthor.empty() || !r.author.empty()) {
        const bool sorted = !r.sortedAuthor.empty();
        const std::size_t col =
            r.column[static_cast<std::size_t>(sorted ? T::sortedAuthor : T::author)];
        const std::string_view text = sorted ? r.sortedAuthor : r.author;
        const Author a = firstAuthor(text, sorted);
        if (a.dropped > 0)
            warning(col, "Der Katalog hält einen Autor: übernommen wird " + quoted(utf8(a.name)) +
                             (a.vorname.empty() ? "" : ", " + quoted(utf8(a.vorname))) + ", " +
                             std::to_string(a.dropped) +
                             (a.dropped == 1 ? " weiterer fällt weg." : " weitere fallen weg."));
        nameOk_ = put(out.rec.Name, a.name, col);
        put(out.rec.Vorname, a.vorname, col);
    } else {
        nameOk_ = put(out.rec.Name, r.name, r.column[static_cast<std::size_t>(T::Name)]);
        put(out.rec.Vorname, r.vorname, r.column[static_cast<std::size_t>(T::Vorname)]);
    }
    if (!trimmed(r.moreAuthors).empty())
        warning(r.column[static_cast<std::size_t>(T::moreAuthors)],
                "Der Katalog hält einen Autor; " + quoted(utf8(r.moreAuthors)) + " fällt weg.");
}

void RowChecker::keywords(const NamedRow& r, Checked& out) {
    std::size_t slot = 0;
    auto free = [&] {
        while (slot < 5 && !r.diskriptor[slot].empty()) ++slot;
        return slot < 5;
    };
    for (const NamedRow::Part& part : r.keywords) {
        std::string_view rest = part.text;
        std::string left;
        while (!rest.empty()) {
            const std::size_t end = rest.find_first_of(part.use->separators);
            const std::string_view word = trimmed(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (word.empty()) continue;
            if (!free()) {
                left += (left.empty() ? "" : ", ") + utf8(word);
                continue;
            }
            put(out.rec.diskriptor[static_cast<int>(slot) + 1], word, part.column);
            ++slot;
        }
        if (!left.empty())
            warning(part.column, "Für " + quoted(left) + " ist kein Diskriptor mehr frei.");
    }
}

void RowChecker::isbn(const NamedRow& r, Checked& out) {
    const std::size_t col = r.column[static_cast<std::size_t>(Target::ISBN)];
    const Isbn i = cleanIsbn(r.isbn, model::maxISBN, own_);
    if (i.verdict == Isbn::Verdict::zeroRestored)
        warning(col, quoted(utf8(r.isbn)) +
                         " hat seine führende Null verloren (wie es eine "
                         "Tabellenkalkulation tut) und wird " +
                         quoted(i.value) + ".");
    // One too long for its field is refused, or cut, below. The catalogue's own ISBNs
    // come back as they were typed into it, whatever they hold: that is no news.
    if (i.verdict == Isbn::Verdict::invalid && i.value.size() <= model::maxISBN && !own_)
        warning(col, quoted(utf8(r.isbn)) +
                         " ist keine ISBN-10 oder ISBN-13 mit stimmender Prüfziffer und wird so "
                         "übernommen.");
    put(out.rec.ISBN, i.value, col);
}

void RowChecker::date(const NamedRow& r, Checked& out) {
    const std::size_t col = r.column[static_cast<std::size_t>(Target::Abgabedatum)];
    const Date d = catalogueDate(r.abgabedatum, o_.currentYear);
    const std::string given = quoted(utf8(r.abgabedatum));
    // One too long for its field is refused, or cut, below.
    switch (d.value.size() <= model::maxAbgabeDatum ? d.verdict : Date::Verdict::empty) {
        case Date::Verdict::otherCentury:
            warning(col, given + " wird " + quoted(d.value) +
                             "; die Suche nach überfälligen Büchern liest das Jahr als " +
                             d.reading + ".");
            break;
        case Date::Verdict::impossible:
            warning(col, given + " ist kein Tag des Kalenders und wird " + quoted(d.value) +
                             "; die Suche nach überfälligen Büchern meldet das Buch vom " +
                             d.reading + " an als überfällig.");
            break;
        case Date::Verdict::otherForm:
            warning(col, given +
                             " hat nicht die Form TT.MM.JJ und wird so übernommen; die Suche nach "
                             "überfälligen Büchern " +
                             d.reading + ".");
            break;
        default:
            break;
    }
    put(out.rec.Abgdatum, d.value, col);
}

void RowChecker::memo(const NamedRow& r, Checked& out) {
    if (r.memo.empty() || !o_.numberMemos) return;
    std::string text;
    for (const NamedRow::Part& p : r.memo) {
        if (!text.empty()) text += "\n\n";
        if (p.use->html)
            text += plainFromHtml(p.text);
        else
            text += p.text;
    }
    const std::size_t col = r.memo.front().column;
    if (!bytes(text, col)) return;
    // A text of nothing but line breaks is no memo: it would read back empty.
    out.memo = storedMemoText(bytes_);
    if (hasLongLine(out.memo))
        warning(col, "Eine Zeile ist länger als " + std::to_string(memo::maxLineText) +
                         " Zeichen; sie wird wie im Memo-Editor auf mehrere Zeilen verteilt.");
}

std::optional<std::uint16_t> memoNumber(std::string_view text) {
    if (text.empty()) return 0;
    unsigned value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size() || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

bool RowChecker::check(std::size_t line, const NamedRow& r, Checked& out) {
    line_ = line;
    ok_ = true;
    out.rec = model::tlitrec{};
    out.memo.clear();
    out.memoNr = 0;
    auto col = [&](Target t) { return r.column[static_cast<std::size_t>(t)]; };

    constexpr const char* empty = "Das Feld ist leer; Titel und Name müssen angegeben sein.";
    if (put(out.rec.Titel, r.titel, col(Target::Titel)) && out.rec.Titel[0] == '\0')
        error(col(Target::Titel), empty), ok_ = false;
    authors(r, out);
    if (nameOk_ && out.rec.Name[0] == '\0') error(nameColumn_, empty), ok_ = false;
    put(out.rec.Verlag, r.verlag, col(Target::Verlag));
    for (int d = 1; d <= 5; ++d)
        put(out.rec.diskriptor[d], r.diskriptor[static_cast<std::size_t>(d - 1)],
            col(static_cast<Target>(static_cast<int>(Target::Diskriptor1) + d - 1)));
    keywords(r, out);
    isbn(r, out);
    date(r, out);
    put(out.rec.signatur, r.signatur, col(Target::Signatur));
    if (own_ && !o_.numberMemos && !r.memoNr.empty()) {
        if (std::optional<std::uint16_t> n = memoNumber(r.memoNr))
            out.memoNr = *n;
        else {
            error(col(Target::MemoNr), quoted(r.memoNr) + " ist keine Zahl von 0 bis 65535.");
            ok_ = false;
        }
    }
    memo(r, out);
    return ok_;
}

// ---- build ------------------------------------------------------------------------------

void build(std::size_t line, Checked& c, const ImportOptions& o, std::uint16_t& nextMemo,
           ImportPlan& plan) {
    std::uint16_t nummer = c.memoNr;
    if (!c.memo.empty()) {
        if (nextMemo == UINT16_MAX) {
            plan.errors.push_back(where(line, "Memo") +
                                  "Mehr als 65535 Memos haben keine Nummern.");
            return;
        }
        nummer = ++nextMemo;
    }
    // Once a row is at fault nothing is made, but every further row is checked.
    if (!plan.errors.empty()) return;
    c.rec.nummer = nummer;
    if (o.sink != nullptr) {
        o.sink->take(c.rec);
    } else {
        auto* r = new (std::nothrow) model::tlitrec(c.rec);
        if (r == nullptr) {
            plan.errors.push_back(where(line, {}) + "Kein Speicher für den Datensatz.");
            return;
        }
        plan.records.emplace_back(r);
    }
    ++plan.made;
    if (!o.numberMemos && nummer > plan.maxMemoZahl) plan.maxMemoZahl = nummer;
    if (!c.memo.empty()) plan.memos.emplace_back(nummer, std::move(c.memo));
}

// Whether a row has nothing in any field.
bool whollyEmpty(const std::vector<std::string_view>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](std::string_view f) { return trimmed(f).empty(); });
}

// What became of one row read.
enum class RowKind : std::uint8_t { fault, empty, checked };

// Checks one row read: its faults go to plan, the values made to fit to checked.
RowKind checkRow(CsvRow& row, ImportPlan& plan, RowChecker& checker, NamedRow& named,
                 Checked& checked) {
    const std::size_t columns = plan.header.size();
    if (!row.error.empty()) {
        plan.errors.push_back(where(row.line, row.errorField < columns
                                                  ? std::string_view(plan.header[row.errorField])
                                                  : std::string_view()) +
                              row.error);
        return RowKind::fault;
    }
    // Empty columns after the last one are passed over.
    while (row.fields.size() > columns && trimmed(row.fields.back()).empty()) row.fields.pop_back();
    if (whollyEmpty(row.fields)) return RowKind::empty;
    if (row.fields.size() != columns) {
        plan.errors.push_back(where(row.line, {}) + std::to_string(row.fields.size()) +
                              " Felder statt " + std::to_string(columns) + ".");
        return RowKind::fault;
    }
    plan.format->named(plan.uses, row.fields, named);
    return checker.check(row.line, named, checked) ? RowKind::checked : RowKind::fault;
}

// A row checked and found fit: into the sample and made.
void take(std::size_t line, Checked& checked, const ImportOptions& o, std::uint16_t& nextMemo,
          ImportPlan& plan) {
    if (plan.samples.size() < o.sampleRows) plan.samples.emplace_back(line, checked.rec);
    build(line, checked, o, nextMemo, plan);
}

void checkRows(RowSource& rows, const ImportOptions& o, Encoding encoding, ImportPlan& plan,
               std::uint16_t& nextMemo) {
    RowChecker checker(o, encoding, plan);
    CsvRow row;
    NamedRow named;
    Checked checked;
    while (rows.next(row)) {
        const RowKind kind = checkRow(row, plan, checker, named, checked);
        if (kind == RowKind::empty) ++plan.emptyRows;
        if (kind == RowKind::checked) take(row.line, checked, o, nextMemo, plan);
    }
}

// ---- check on several threads -----------------------------------------------------------

// Below this much text a thread costs more than it saves.
constexpr std::size_t stretchSize = std::size_t{128} << 10;

// A stretch of the table checked on a thread of its own: its rows' messages in a plan of
// its own, what became of each row, and the values of those that are fit. It begins at
// a line start that is taken for a row's start; whether it is one shows only once the
// stretch before it has been read (it must end just there).
struct Stretch {
    std::size_t from = 0, line = 0, until = 0;
    std::size_t end = 0, endLine = 0;  // where the reading stopped: the next row's start
    ImportPlan plan;                   // the format and header of the whole, its own messages
    struct Row {
        std::size_t line;
        std::size_t errors, warnings;  // the plan's counts after the row
        RowKind kind;
    };
    std::vector<Row> rows;
    std::vector<Checked> checked;  // kept from one round to the next, for their buffers
    std::size_t used = 0;
};

void checkStretch(std::string_view text, char separator, const ImportOptions& o, Encoding encoding,
                  Stretch& st) {
    st.plan.errors.clear();
    st.plan.warnings.clear();
    st.rows.clear();
    st.used = 0;
    CsvReader reader(text, separator, st.from, st.line, st.until);
    RowChecker checker(o, encoding, st.plan);
    CsvRow row;
    NamedRow named;
    while (reader.next(row)) {
        if (st.used == st.checked.size()) st.checked.emplace_back();
        const RowKind kind = checkRow(row, st.plan, checker, named, st.checked[st.used]);
        if (kind == RowKind::checked) ++st.used;
        st.rows.push_back({row.line, st.plan.errors.size(), st.plan.warnings.size(), kind});
    }
    st.end = reader.position();
    st.endLine = reader.line();
}

// The stretch's rows as checkRows would have taken them, in their order.
void merge(Stretch& st, const ImportOptions& o, std::uint16_t& nextMemo, ImportPlan& plan) {
    std::size_t e = 0, w = 0, c = 0;
    for (const Stretch::Row& r : st.rows) {
        for (; e < r.errors; ++e) plan.errors.push_back(std::move(st.plan.errors[e]));
        for (; w < r.warnings; ++w) plan.warnings.push_back(std::move(st.plan.warnings[w]));
        if (r.kind == RowKind::empty) ++plan.emptyRows;
        if (r.kind == RowKind::checked) take(r.line, st.checked[c++], o, nextMemo, plan);
    }
}

// The rows of text from from on (a row's start, on the given line), checked in
// stretches on several threads at a time and taken in their order: the plan is the
// same as checkRows makes. While one round of stretches is checked, the calling thread
// takes the rows of the round before.
void checkInStretches(CsvSource& source, std::string_view text, std::size_t from, std::size_t line,
                      char separator, const ImportOptions& o, Encoding encoding, ImportPlan& plan,
                      std::uint16_t& nextMemo) {
    const unsigned threads = std::min(16u, std::max(2u, std::thread::hardware_concurrency()));
    const unsigned workers = threads - 1;
    std::array<std::vector<Stretch>, 2> rounds{std::vector<Stretch>(workers),
                                               std::vector<Stretch>(workers)};
    for (std::vector<Stretch>& round : rounds)
        for (Stretch& st : round) {
            st.plan.format = plan.format;
            st.plan.header = plan.header;
            st.plan.uses = plan.uses;
        }
    unsigned counted = 0;  // of the round before, the stretches that count
    for (std::size_t r = 0; from < text.size() || counted > 0; ++r) {
        std::vector<Stretch>& stretches = rounds[r % 2];
        std::vector<Stretch>& before = rounds[(r + 1) % 2];
        // Each stretch from the first line start after stretchSize more bytes; its
        // line is counted from the line feeds before it.
        unsigned parts = 0;
        for (std::size_t at = from, l = line; parts < workers && at < text.size(); ++parts) {
            Stretch& st = stretches[parts];
            st.from = at;
            st.line = l;
            std::size_t next = text.size();
            if (text.size() - at > stretchSize) {
                const std::size_t lf = text.find('\n', at + stretchSize);
                if (lf != std::string_view::npos) next = lf + 1;
            }
            st.until = next;
            l += static_cast<std::size_t>(std::count(text.data() + at, text.data() + next, '\n'));
            at = next;
        }
        model::inParallel(parts + 1, [&](unsigned k) {
            if (k == 0)
                for (unsigned b = 0; b < counted; ++b) merge(before[b], o, nextMemo, plan);
            else
                checkStretch(text, separator, o, encoding, stretches[k - 1]);
        });
        // A stretch counts only while the one before it ended where it began; the
        // next round begins where the last that counts ended.
        counted = 0;
        while (counted < parts) {
            from = stretches[counted].end;
            line = stretches[counted].endLine;
            ++counted;
            if (counted < parts && from != stretches[counted].from) break;
        }
        // Nothing taken looks back into the text.
        source.passed(from);
    }
}

void planRows(RowSource& rows, const ImportOptions& o, Encoding encoding, ImportPlan& plan,
              CsvSource* csv = nullptr) {
    if (!readHeader(rows, o, encoding, plan)) return;
    std::uint16_t nextMemo = 0;
    if (csv != nullptr && csv->text().size() - csv->position() > 2 * stretchSize)
        checkInStretches(*csv, csv->text(), csv->position(), csv->line(), csv->separator(), o,
                         encoding, plan, nextMemo);
    else
        checkRows(rows, o, encoding, plan, nextMemo);
    if (!plan.errors.empty()) {
        plan.records.clear();
        plan.made = 0;
    }
    if (o.numberMemos) plan.maxMemoZahl = nextMemo;
    if (plan.emptyRows + plan.emptyColumns > 0)
        plan.notes.push_back(std::to_string(plan.emptyRows) +
                             (plan.emptyRows == 1 ? " leere Zeile" : " leere Zeilen") + " und " +
                             std::to_string(plan.emptyColumns) +
                             (plan.emptyColumns == 1 ? " leere Spalte" : " leere Spalten") +
                             " am Ende übergangen.");
}

}  // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
    const std::string n = plainColumn(name);
    if (n == "utf-8" || n == "utf8") return Encoding::utf8;
    if (n == "utf-16le" || n == "utf16le" || n == "utf-16" || n == "utf16")
        return Encoding::utf16le;
    if (n == "utf-16be" || n == "utf16be") return Encoding::utf16be;
    if (n == "windows-1252" || n == "cp1252" || n == "windows1252") return Encoding::windows1252;
    return std::nullopt;
}

std::string_view encodingName(Encoding e) {
    switch (e) {
        case Encoding::utf8:
            return "UTF-8";
        case Encoding::utf16le:
            return "UTF-16LE";
        case Encoding::utf16be:
            return "UTF-16BE";
        case Encoding::windows1252:
            return "Windows-1252";
    }
    return "";
}

ImportPlan planImport(std::string_view data, const ImportOptions& o) {
    ImportPlan plan;
    const Decoded d = decode(data, o, plan);
    plan.separator = separatorOf(d.text);
    CsvSource rows(d.text, plan.separator, o.input);
    planRows(rows, o, d.encoding, plan, &rows);
    return plan;
}

ImportPlan planImport(RowSource& rows, const ImportOptions& o) {
    ImportPlan plan;
    planRows(rows, o, Encoding::utf8, plan);
    return plan;
}

std::optional<ImportPlan> planCsvFile(const std::string& path, ImportOptions options,
                                      std::string& failure) {
    MappedInput input;
    if (const storage::Code code = input.open(path); code != storage::ok) {
        failure = storage::Fehlerauswertung(code);
        return std::nullopt;
    }
    options.input = &input;
    return planImport(input.data(), options);
}

namespace {

void appendListed(std::string& out, const std::vector<std::string>& items, std::string_view label,
                  std::string_view more, std::size_t listed) {
    const std::size_t shown = std::min(items.size(), listed);
    for (std::size_t i = 0; i < shown; ++i)
        out.append(label).append(": ").append(items[i]).append("\n");
    if (items.size() > shown)
        out += "… und " + std::to_string(items.size() - shown) + " " + std::string(more) + "\n";
}

}  // namespace

std::string dryRunReport(const ImportPlan& plan, std::size_t listed) {
    std::string out;
    if (plan.format != nullptr)
        out += "Format: " + std::string(plan.format->title()) +
               (plan.formatChosen ? " (so angegeben)\n" : " (an der Kopfzeile erkannt)\n");
    out += "Kodierung: " + std::string(encodingName(plan.encoding)) + ", Trennzeichen: " +
           (plan.separator == '\t'  ? "Tabulator"
            : plan.separator == ';' ? "Semikolon"
                                    : "Komma") +
           "\n";
    if (!plan.uses.empty()) {
        out += "Spalten:\n";
        for (std::size_t i = 0; i < plan.header.size() && i < plan.uses.size(); ++i) {
            const std::string_view target = targetName(plan.uses[i].target);
            out += "  " + plan.header[i] + " → " +
                   (target.empty() ? std::string("(nicht übernommen)") : std::string(target)) +
                   "\n";
        }
    }
    appendListed(out, plan.notes, "Hinweis", "weitere Hinweise", listed);
    appendListed(out, plan.warnings, "Warnung", "weitere Warnungen", listed);
    appendListed(out, plan.errors, "Fehler", "weitere Fehler", listed);
    if (!plan.samples.empty()) out += "Die ersten Zeilen, wie sie gespeichert würden:\n";
    for (const auto& [line, r] : plan.samples) {
        out += "  Zeile " + std::to_string(line) + ":";
        auto field = [&](std::string_view name, std::string_view cp1252) {
            if (!cp1252.empty())
                out += " " + std::string(name) + " " + quoted(model::cp1252ToUtf8(cp1252));
        };
        field("Titel", model::text(r.Titel));
        field("Name", model::text(r.Name));
        field("Vorname", model::text(r.Vorname));
        field("Verlag", model::text(r.Verlag));
        for (int d = 1; d <= 5; ++d)
            field("Diskriptor " + std::to_string(d), model::text(r.diskriptor[d]));
        field("ISBN", model::text(r.ISBN));
        field("Abgabedatum", model::text(r.Abgdatum));
        field("Signatur", model::text(r.signatur));
        out += "\n";
    }
    return out;
}

}  // namespace tool
