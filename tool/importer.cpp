// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/importer.h"

#include <algorithm>
#include <initializer_list>

#include "tool/csv_format.h"

namespace tool {

namespace {

// ---- this program's own CSV --------------------------------------------------------------

// The export's header: the twelve fields, then Memo-Nr and Memo, each of them optional.
class OwnCsv : public Importer {
  public:
    std::string_view name() const override { return "quillora"; }
    std::string_view title() const override { return "Quillora (CSV des Exports)"; }
    bool ownFormat() const override { return true; }
    // The texts are compared as they stand, without plainColumn, so a different case or order is
    // not taken for this format. With twelve fields, 12 to 14 columns can match.
    bool recognises(const std::vector<std::string_view>& h) const override {
        if (h.size() < fieldColumns.size() || h.size() > fieldColumns.size() + 2) return false;
        for (std::size_t i = 0; i < fieldColumns.size(); ++i)
            if (h[i] != fieldColumns[i]) return false;
        // i steps over the optional columns in their fixed order and must end at the header's end.
        // Twelve fields plus Memo gives 13 of 13 and is accepted; Memo before Memo-Nr stops at 13
        // of 14 and is refused.
        std::size_t i = fieldColumns.size();
        if (i < h.size() && h[i] == memoNrColumn) ++i;
        if (i < h.size() && h[i] == memoColumn) ++i;
        return i == h.size();
    }
    std::vector<ColumnUse> columns(const std::vector<std::string_view>& h) const override {
        // Runs parallel to fieldColumns: entry i is the field of column i. If the order changes in
        // one, the other has to follow, or values land in the wrong field.
        static constexpr Target order[] = {
            Target::Titel,       Target::Name,        Target::Vorname,     Target::Verlag,
            Target::Diskriptor1, Target::Diskriptor2, Target::Diskriptor3, Target::Diskriptor4,
            Target::Diskriptor5, Target::ISBN,        Target::Abgabedatum, Target::Signatur};
        std::vector<ColumnUse> uses;
        // The first columns are assigned by position alone, without a look at their titles. Past
        // them, whatever is not titled Memo-Nr counts as the memo, which relies on a header that
        // recognises accepts.
        for (std::size_t i = 0; i < h.size(); ++i) {
            ColumnUse u;
            if (i < fieldColumns.size())
                u.target = order[i];
            else
                u.target = h[i] == memoNrColumn ? Target::MemoNr : Target::Memo;
            uses.push_back(u);
        }
        return uses;
    }
    // What export guarded against spreadsheet formulas comes back as it was.
    void named(const std::vector<ColumnUse>& uses, const std::vector<std::string_view>& fields,
               NamedRow& row) const override {
        // The fields are const, so the guard is taken off in a copy of the views. The row copies
        // the views it keeps, so this vector may go when the call returns, while uses must stay
        // alive because the row points into it.
        std::vector<std::string_view> plain(fields.begin(), fields.end());
        for (std::string_view& f : plain) f = unguarded(f);
        Importer::named(uses, plain, row);
    }
};

// ---- formats known by their column names --------------------------------------------------

struct Column {
    std::vector<std::string_view> names;  // as plainColumn gives them
    // Copied to every header column that bears one of the names, so two columns can end up with
    // the same target; named then settles which value is kept.
    ColumnUse use;
};

// A format whose files are known by a set of columns that all must be there (any one
// name of each set), and whose columns are read by their names.
class NamedColumns : public Importer {
  public:
    // The names, titles and column names are kept as views, not copies. What is passed has to
    // outlive the importer, as the string literals of the functions below do.
    NamedColumns(std::string_view name, std::string_view title,
                 std::vector<std::vector<std::string_view>> required, std::vector<Column> columns)
        : name_(name),
          title_(title),
          required_(std::move(required)),
          columns_(std::move(columns)) {}

    std::string_view name() const override { return name_; }
    std::string_view title() const override { return title_; }
    // Order and additional columns do not matter. For tellico the header "Einband;Titel;Autor"
    // fits, as each of its three sets finds a name; without "Einband" the third set finds none and
    // the format is refused.
    bool recognises(const std::vector<std::string_view>& header) const override {
        std::vector<std::string> plain;
        for (std::string_view h : header) plain.push_back(plainColumn(h));
        return std::all_of(required_.begin(), required_.end(), [&](const auto& anyOf) {
            return std::any_of(anyOf.begin(), anyOf.end(), [&](std::string_view n) {
                return std::find(plain.begin(), plain.end(), n) != plain.end();
            });
        });
    }
    // Gives one entry per header column in the same order, since named pairs uses and fields by
    // index. A column with an unknown title keeps a default ColumnUse, so that the positions after
    // it do not shift.
    std::vector<ColumnUse> columns(const std::vector<std::string_view>& header) const override {
        std::vector<ColumnUse> uses;
        for (std::string_view h : header) {
            const std::string plain = plainColumn(h);
            ColumnUse use;
            // The first entry that lists the name wins, so the order of columns_ would decide if a
            // name stood in two entries.
            for (const Column& c : columns_)
                if (std::find(c.names.begin(), c.names.end(), plain) != c.names.end()) {
                    use = c.use;
                    break;
                }
            uses.push_back(use);
        }
        // A name column without a first-name column holds the whole name.
        const auto has = [&](Target t) {
            return std::any_of(uses.begin(), uses.end(),
                               [&](const ColumnUse& u) { return u.target == t; });
        };
        // This has to wait until the whole header is assigned, because the first-name column may
        // stand to the right of the name. "Titel;Name" turns Name into author, so that "Max
        // Frisch" can be split; "Name;Vorname;Titel" leaves it alone.
        if (!has(Target::Vorname))
            for (ColumnUse& u : uses)
                if (u.target == Target::Name) u.target = Target::author;
        return uses;
    }

  private:
    std::string_view name_, title_;
    // The outer list is joined by "and", the inner ones by "or". With an empty outer list every
    // header would be recognised.
    std::vector<std::vector<std::string_view>> required_;
    std::vector<Column> columns_;
};

// The rank matters when several columns aim at one field: named prefers the lower number, and
// among equals the column further left.
ColumnUse use(Target t, int rank = 0) {
    ColumnUse u;
    u.target = t;
    u.rank = rank;
    return u;
}
// The separators belong to the column, not to the format, so two keyword columns of one table can
// be split differently. They are held as a view, hence the literals.
ColumnUse list(std::string_view separators) {
    ColumnUse u;
    u.target = Target::keywords;
    u.separators = separators;
    return u;
}
// The html flag reaches the reader of the row through the pointer to the ColumnUse that named
// stores with each memo text.
ColumnUse memo(bool html = false) {
    ColumnUse u;
    u.target = Target::Memo;
    u.html = html;
    return u;
}

// Tellico's CSV export heads its columns with the titles of the collection's fields,
// in the language of the program; several values of one field are separated by "; ".
std::unique_ptr<Importer> tellico() {
    // The third set tells this export from a plain table. "Titel;Autor;Verlag" has none of its
    // names and is left to knownNames, further down the list; with "ISBN#" added it is taken here.
    // Note that "isbn" without the sign is read as a column but does not count for recognition.
    return std::make_unique<NamedColumns>(
        "tellico", "Tellico (CSV-Export)",
        std::vector<std::vector<std::string_view>>{
            {"title", "titel"},
            {"author", "autor"},
            {"subtitle", "untertitel", "isbn#", "copyright year", "copyright-jahr", "binding",
             "einband", "publication year", "erscheinungsjahr"}},
        std::vector<Column>{
            {{"title", "titel"}, use(Target::Titel)},
            {{"author", "autor"}, use(Target::author)},
            {{"publisher", "verlag"}, use(Target::Verlag)},
            {{"isbn#", "isbn", "isbn-nr."}, use(Target::ISBN)},
            {{"keywords", "schlüsselwörter", "stichwörter", "schlagwörter"}, list(";")},
            {{"genre"}, list(";")},
            {{"comments", "kommentare", "kommentar"}, memo()},
        });
}

// calibre's catalog as CSV: lower-case column names; several authors joined by " & ",
// tags by ", "; the comments are HTML.
std::unique_ptr<Importer> calibre() {
    // Both author columns are kept, each in its own place in the row, because they have different
    // targets and so do not compete by rank.
    return std::make_unique<NamedColumns>(
        "calibre", "calibre (Katalog als CSV)",
        std::vector<std::vector<std::string_view>>{{"title"}, {"author_sort"}, {"authors"}},
        std::vector<Column>{
            {{"title"}, use(Target::Titel)},
            {{"author_sort"}, use(Target::sortedAuthor)},
            {{"authors"}, use(Target::author)},
            {{"publisher"}, use(Target::Verlag)},
            {{"isbn"}, use(Target::ISBN)},
            {{"tags"}, list(",")},
            {{"comments"}, memo(true)},
        });
}

// The Goodreads library export: "Author l-f" as "Nachname, Vorname", ISBNs written
// as ="…" so that spreadsheets keep them, the shelves joined by ", ".
std::unique_ptr<Importer> goodreads() {
    // ISBN13 has rank 0 and ISBN rank 1, so the longer number is kept whichever column comes
    // first. Where ISBN13 holds only ="" it counts as blank and the value of ISBN stays. Review
    // and private notes are both collected as memo parts.
    return std::make_unique<NamedColumns>(
        "goodreads", "Goodreads (Export der Bibliothek)",
        std::vector<std::vector<std::string_view>>{{"book id"}, {"title"}, {"author l-f"}},
        std::vector<Column>{
            {{"title"}, use(Target::Titel)},
            {{"author"}, use(Target::author)},
            {{"author l-f"}, use(Target::sortedAuthor)},
            {{"additional authors"}, use(Target::moreAuthors)},
            {{"isbn13"}, use(Target::ISBN, 0)},
            {{"isbn"}, use(Target::ISBN, 1)},
            {{"publisher"}, use(Target::Verlag)},
            {{"bookshelves"}, list(",")},
            {{"my review"}, memo()},
            {{"private notes"}, memo()},
        });
}

// LibraryThing's export, as TSV or CSV, in its present form ("Primary Author",
// "Publication" such as "Fischer (1987), Taschenbuch") and in the older one whose
// column names stand in single quotes ('AUTHOR (last, first)').
std::unique_ptr<Importer> librarything() {
    // Set up apart from the table because publisherFirst has no helper: it makes named keep
    // "Fischer" of "Fischer (1987), Taschenbuch".
    ColumnUse publication = use(Target::Verlag);
    publication.publisherFirst = true;
    // The quoted names of the older form need no entries of their own, since plainColumn takes the
    // single quotes off. Tags are split at commas but subjects are not, so a subject containing a
    // comma stays whole.
    return std::make_unique<NamedColumns>(
        "librarything", "LibraryThing (Export als TSV oder CSV)",
        std::vector<std::vector<std::string_view>>{{"title"},
                                                   {"primary author", "author (last, first)"}},
        std::vector<Column>{
            {{"title"}, use(Target::Titel)},
            {{"primary author", "author (first, last)"}, use(Target::author)},
            {{"author (last, first)"}, use(Target::sortedAuthor)},
            {{"secondary author", "other authors"}, use(Target::moreAuthors)},
            {{"publication"}, publication},
            {{"isbn"}, use(Target::ISBN, 0)},
            {{"isbns"}, use(Target::ISBN, 1)},
            {{"other call number"}, use(Target::Signatur)},
            {{"lending end"}, use(Target::Abgabedatum)},
            {{"tags"}, list(",")},
            {{"subjects"}, list(";|")},
            {{"review", "reviews"}, memo()},
            {{"comment", "comments"}, memo()},
            {{"private comment"}, memo()},
        });
}

// Any list with columns named in German or English as people name them.
std::unique_ptr<Importer> knownNames() {
    // These sets are the widest of the list, so this format has to be asked last. The ISBN names
    // share rank 0, so the leftmost filled one is kept. A table with "name" but no first-name
    // column is accepted too, and its names are then read as whole names.
    return std::make_unique<NamedColumns>(
        "tabelle", "Tabelle (Spalten nach ihren Namen)",
        std::vector<std::vector<std::string_view>>{
            {"titel", "title", "buchtitel"},
            {"autor", "author", "autorin", "verfasser", "name", "nachname"}},
        std::vector<Column>{
            {{"titel", "title", "buchtitel"}, use(Target::Titel)},
            {{"autor", "author", "autorin", "verfasser"}, use(Target::author)},
            {{"name", "nachname", "last name", "surname"}, use(Target::Name)},
            {{"vorname", "first name"}, use(Target::Vorname)},
            {{"verlag", "publisher"}, use(Target::Verlag)},
            {{"isbn", "isbn13", "isbn-13", "isbn10", "isbn-10"}, use(Target::ISBN)},
            {{"abgabedatum", "ausleihe bis", "ausgeliehen bis", "rückgabe", "rückgabedatum",
              "fällig", "fällig am", "due", "due date", "return date"},
             use(Target::Abgabedatum)},
            {{"signatur", "standort", "call number", "shelf mark"}, use(Target::Signatur)},
            {{"diskriptor 1"}, use(Target::Diskriptor1)},
            {{"diskriptor 2"}, use(Target::Diskriptor2)},
            {{"diskriptor 3"}, use(Target::Diskriptor3)},
            {{"diskriptor 4"}, use(Target::Diskriptor4)},
            {{"diskriptor 5"}, use(Target::Diskriptor5)},
            {{"diskriptor", "diskriptoren", "schlagwort", "schlagwörter", "schlagworte",
              "stichwort", "stichwörter", "tags", "keywords"},
             list(",;")},
            {{"memo", "notiz", "notizen", "bemerkung", "bemerkungen", "kommentar", "kommentare",
              "comments", "notes"},
             memo()},
        });
}

// The field names of --map, as plainColumn gives them.
struct FieldName {
    std::string_view name;
    Target target;
};
// Compared exactly after plainColumn, so "Diskriptor 1" needs its blank. Without a number the
// column is a keyword list to be spread over the descriptors. Memo-Nr is not among the names, so
// --map refuses it.
constexpr FieldName fieldNames[] = {
    {"titel", Target::Titel},
    {"name", Target::Name},
    {"vorname", Target::Vorname},
    {"verlag", Target::Verlag},
    {"diskriptor 1", Target::Diskriptor1},
    {"diskriptor 2", Target::Diskriptor2},
    {"diskriptor 3", Target::Diskriptor3},
    {"diskriptor 4", Target::Diskriptor4},
    {"diskriptor 5", Target::Diskriptor5},
    {"diskriptor", Target::keywords},
    {"isbn", Target::ISBN},
    {"abgabedatum", Target::Abgabedatum},
    {"signatur", Target::Signatur},
    {"memo", Target::Memo},
};

}  // namespace

// Makes column titles comparable: " 'TITLE' " becomes "title". The text has to be UTF-8 for the
// umlauts: Ä is C3 84, and 84 + 20 gives C3 A4, ä. Other capitals outside ASCII, such as É, stay
// as they are, so a name in the lists has to allow for that.
std::string plainColumn(std::string_view c) {
    auto blank = [](char x) { return x == ' ' || x == '\t' || x == '\r' || x == '\n'; };
    while (!c.empty() && blank(c.front())) c.remove_prefix(1);
    while (!c.empty() && blank(c.back())) c.remove_suffix(1);
    // Comes after the trimming, or blanks outside the quotes would hide them. Blanks inside the
    // quotes are kept, and a single quote character on its own is left because of the size test.
    if (c.size() >= 2 && c.front() == '\'' && c.back() == '\'') c = c.substr(1, c.size() - 2);
    std::string s(c);
    // Tested by range rather than with tolower, so the result does not depend on the locale and
    // the bytes of multi-byte characters, all 0x80 or above, are not touched.
    for (char& x : s)
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    // The capital umlauts of UTF-8 (Ä Ö Ü): the lists name them in lower case.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '\xC3' && (s[i + 1] == '\x84' || s[i + 1] == '\x96' || s[i + 1] == '\x9C'))
            s[i + 1] = static_cast<char>(s[i + 1] + 0x20);
    return s;
}

std::string_view targetName(Target t) {
    // There is no default branch, so that a compiler which checks switches over enums can point to
    // a target added without a name. The return after the switch serves values outside the
    // enumeration.
    switch (t) {
        case Target::none:
            return "";
        case Target::Titel:
            return "Titel";
        case Target::Name:
            return "Name";
        case Target::Vorname:
            return "Vorname";
        case Target::Verlag:
            return "Verlag";
        case Target::Diskriptor1:
            return "Diskriptor 1";
        case Target::Diskriptor2:
            return "Diskriptor 2";
        case Target::Diskriptor3:
            return "Diskriptor 3";
        case Target::Diskriptor4:
            return "Diskriptor 4";
        case Target::Diskriptor5:
            return "Diskriptor 5";
        case Target::ISBN:
            return "ISBN";
        case Target::Abgabedatum:
            return "Abgabedatum";
        case Target::Signatur:
            return "Signatur";
        case Target::MemoNr:
            return "Memo-Nr";
        case Target::Memo:
            return "Memo";
        case Target::author:
            return "Name und Vorname (Vorname Nachname)";
        case Target::sortedAuthor:
            return "Name und Vorname (Nachname, Vorname)";
        case Target::moreAuthors:
            return "weitere Autoren (nicht übernommen, mit Warnung)";
        case Target::keywords:
            return "Diskriptor 1–5, der Reihe nach";
    }
    return "";
}

// Returns a reference so that named can both test what is stored and replace it through the same
// mapping.
std::string_view& NamedRow::field(Target t) {
    switch (t) {
        case Target::Titel:
            return titel;
        case Target::Name:
            return name;
        case Target::Vorname:
            return vorname;
        case Target::Verlag:
            return verlag;
        case Target::Diskriptor1:
            return diskriptor[0];
        case Target::Diskriptor2:
            return diskriptor[1];
        case Target::Diskriptor3:
            return diskriptor[2];
        case Target::Diskriptor4:
            return diskriptor[3];
        case Target::Diskriptor5:
            return diskriptor[4];
        case Target::ISBN:
            return isbn;
        case Target::Abgabedatum:
            return abgabedatum;
        case Target::Signatur:
            return signatur;
        case Target::MemoNr:
            return memoNr;
        case Target::author:
            return author;
        case Target::sortedAuthor:
            return sortedAuthor;
        // none, Memo and keywords end here too, though they have no single text of their own.
        // Writing through the reference for them would overwrite moreAuthors; named avoids it by
        // handling lists and memos earlier and skipping none.
        default:
            return moreAuthors;
    }
}

namespace {

// Empty, also as a spreadsheet export writes an empty text (="").
bool blank(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    // Only leading spaces are passed over: a text of spaces is blank, while a tab, or ="" with a
    // space after it, is not.
    return s.empty() || s == "=\"\"";
}

// The publisher of a text such as "Fischer (1987), Taschenbuch".
std::string_view publisherOf(std::string_view text) {
    // npos is the largest value, so min gives the earlier of the two marks and is npos only when
    // both are missing. In "Fischer (1987), Taschenbuch" they are at 7 and 14, leaving "Fischer";
    // "Reclam, Stuttgart" is cut at 6.
    const std::size_t end = std::min(text.find(" ("), text.find(','));
    return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

// Fills the row with views into the texts of fields and with pointers into uses, so both have to
// stay alive and unmoved as long as the row is read.
void Importer::named(const std::vector<ColumnUse>& uses,
                     const std::vector<std::string_view>& fields, NamedRow& row) const {
    // The same row can be passed again for the next line, so the values of the last one are
    // emptied first. row.column is not reset: an entry means something only for a field that this
    // call has filled.
    row.titel = row.name = row.vorname = row.verlag = row.isbn = row.abgabedatum = row.signatur =
        row.memoNr = row.author = row.sortedAuthor = row.moreAuthors = {};
    row.diskriptor = {};
    row.keywords.clear();
    row.memo.clear();
    // The rank of the column whose text is stored, by target; -1 means that no column has been
    // stored for it yet.
    std::array<int, targetCount> rank;
    rank.fill(-1);
    // A row may be shorter or longer than the header. Fields it lacks stay empty, and surplus ones
    // are ignored here.
    const std::size_t n = std::min(uses.size(), fields.size());
    for (std::size_t i = 0; i < n; ++i) {
        const ColumnUse& u = uses[i];
        const std::string_view text = fields[i];
        // These two gather every filled column in header order instead of choosing one. The index
        // lets a message name the column, and the pointer carries its separators or html flag. The
        // test is for empty text, so one of spaces alone is still added.
        if (u.target == Target::keywords || u.target == Target::Memo) {
            if (!text.empty())
                (u.target == Target::Memo ? row.memo : row.keywords).push_back({text, i, &u});
            continue;
        }
        const auto t = static_cast<std::size_t>(u.target);
        // Of several columns for one field the lowest rank that is not empty.
        const bool taken = rank[t] >= 0 && !blank(row.field(u.target));
        // The first column of a target is stored even if blank, so that row.column points to it.
        // After that a blank never replaces anything, and a filled text replaces a blank one or
        // one of higher rank. With ISBN (rank 1) left of a filled ISBN13 (rank 0), 1 is not
        // reached by 0 and the value is replaced; at equal rank the left one stays.
        if (u.target == Target::none || (rank[t] >= 0 && blank(text)) ||
            (taken && u.rank >= rank[t]))
            continue;
        // publisherOf can return an empty text, for instance when the value starts with a comma.
        // The field then counts as blank and a later column can still fill it.
        row.field(u.target) = u.publisherFirst ? publisherOf(text) : text;
        row.column[t] = i;
        rank[t] = u.rank;
    }
}

const std::vector<std::unique_ptr<Importer>>& importers() {
    // Built once at the first call and kept until the program ends, so pointers handed out by
    // importerNamed and recognise stay valid and are not to be deleted.
    static const std::vector<std::unique_ptr<Importer>> all = [] {
        std::vector<std::unique_ptr<Importer>> v;
        // The order is the order of recognition. Headers can satisfy several formats:
        // "Titel;Autor;Einband" fits both tellico and knownNames, so the narrower ones have to
        // come before the general table.
        v.push_back(std::make_unique<OwnCsv>());
        v.push_back(goodreads());
        v.push_back(librarything());
        v.push_back(calibre());
        v.push_back(tellico());
        v.push_back(knownNames());
        return v;
    }();
    return all;
}

// The name has to match exactly, including case. An unknown name gives a null pointer, which the
// caller has to handle.
const Importer* importerNamed(std::string_view name) {
    for (const auto& i : importers())
        if (i->name() == name) return i.get();
    return nullptr;
}

// The first format that accepts the header wins; a null pointer means that none did. A --map
// importer is not in this list and so is not found here.
const Importer* recognise(const std::vector<std::string_view>& header) {
    for (const auto& i : importers())
        if (i->recognises(header)) return i.get();
    return nullptr;
}

// ---- --map --------------------------------------------------------------------------------

std::optional<MappedImporter> MappedImporter::parse(std::string_view pairs, std::string& why) {
    MappedImporter m;
    bool hasVorname = false;
    // Takes one pair per turn. "Name=Author,ISBN=Nummer" gives the entries Name/"author" and
    // ISBN/"nummer". The cut at the comma comes first, so a column name given here cannot contain
    // one.
    while (!pairs.empty()) {
        const std::size_t comma = pairs.find(',');
        const std::string_view pair = pairs.substr(0, comma);
        pairs = comma == std::string_view::npos ? std::string_view() : pairs.substr(comma + 1);
        // A doubled or trailing comma leaves an empty pair, which is passed over without an error.
        if (plainColumn(pair).empty()) continue;
        // Only the first '=' divides the pair: "Memo=a=b" means the column "a=b".
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            why = "„" + std::string(pair) + "“ hat nicht die Form FELD=SPALTE.";
            return std::nullopt;
        }
        const std::string field = plainColumn(pair.substr(0, eq));
        const std::string column = plainColumn(pair.substr(eq + 1));
        const FieldName* f = std::find_if(std::begin(fieldNames), std::end(fieldNames),
                                          [&](const FieldName& n) { return n.name == field; });
        if (f == std::end(fieldNames)) {
            why = "„" + std::string(pair.substr(0, eq)) +
                  "“ ist kein Feld des Katalogs (Titel, Name, Vorname, Verlag, Diskriptor 1 bis "
                  "Diskriptor 5, Diskriptor, ISBN, Abgabedatum, Signatur, Memo).";
            return std::nullopt;
        }
        // An empty name has to be refused, because it would equal the plain form of a column
        // without a title.
        if (column.empty()) {
            why = "Für das Feld " + std::string(pair.substr(0, eq)) + " fehlt die Spalte.";
            return std::nullopt;
        }
        // Only noted here, since Vorname may come after Name in the pairs; the decision on Name
        // falls after the loop.
        hasVorname = hasVorname || f->target == Target::Vorname;
        m.entries_.push_back({f->target, column});
    }
    // Reached with an empty argument or one made of commas and blanks alone, for which the loop
    // reports nothing.
    if (m.entries_.empty()) {
        why = "--map nennt keine Spalte.";
        return std::nullopt;
    }
    // A name column alone holds the whole name.
    if (!hasVorname)
        for (Entry& e : m.entries_)
            if (e.target == Target::Name) e.target = Target::author;
    return m;
}

// Every named column has to be there; further columns of the table do no harm.
bool MappedImporter::recognises(const std::vector<std::string_view>& header) const {
    return missing(header).empty();
}

// The names come back in their plain lower-case form, not as the user typed them. A column named
// in two pairs is listed twice when it is absent.
std::vector<std::string> MappedImporter::missing(
    const std::vector<std::string_view>& header) const {
    std::vector<std::string> absent;
    for (const Entry& e : entries_)
        if (std::none_of(header.begin(), header.end(),
                         [&](std::string_view h) { return plainColumn(h) == e.column; }))
            absent.push_back(e.column);
    return absent;
}

std::vector<ColumnUse> MappedImporter::columns(const std::vector<std::string_view>& header) const {
    // One entry per header column, so that index i fits the fields of a row. Columns that no pair
    // names keep the default ColumnUse.
    std::vector<ColumnUse> uses(header.size());
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string plain = plainColumn(header[i]);
        // The first pair that names the column wins, so a column feeds one field: with
        // "Titel=X,Memo=X" it becomes Titel and the second pair has no effect.
        for (const Entry& e : entries_)
            if (e.column == plain) {
                uses[i].target = e.target;
                // The pairs have no place for separators, so comma and semicolon are both set, as
                // in knownNames.
                if (e.target == Target::keywords) uses[i].separators = ",;";
                break;
            }
    }
    return uses;
}

}  // namespace tool
