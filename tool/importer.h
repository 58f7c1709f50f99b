// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One importer per kind of file that books come from: this program's own CSV, the
// CSV exports of Tellico, calibre, Goodreads and LibraryThing, and any table whose
// columns are named on the command line. An importer recognises its files by their
// header row and says what each column holds in the catalogue's terms; from that it
// yields each row as the catalogue's named fields. Making the values fit, checking
// them and writing the catalogue are the same for every format (import.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// What a column holds.
enum class Target : std::uint8_t {
    none,
    Titel,
    Name,
    Vorname,
    Verlag,
    Diskriptor1,  // … to Diskriptor5: one descriptor each, in its place
    Diskriptor2,
    Diskriptor3,
    Diskriptor4,
    Diskriptor5,
    ISBN,
    Abgabedatum,
    Signatur,
    MemoNr,
    Memo,
    author,        // one or more authors, "Vorname Nachname"
    sortedAuthor,  // one or more authors, "Nachname, Vorname"; preferred to author
    moreAuthors,   // authors besides the first, which the catalogue has no room for
    keywords,      // a list (tags, shelves, subjects) for the free descriptors, in order
};
constexpr std::size_t targetCount = static_cast<std::size_t>(Target::keywords) + 1;

// The catalogue's name of a target for the dry run ("Titel", "Diskriptor 1–5", …).
std::string_view targetName(Target t);

// How a column is read.
struct ColumnUse {
    Target target = Target::none;
    // keywords: what separates one from the next (any of these characters).
    std::string_view separators = {};
    // publisher: a text such as "Fischer (1987), Taschenbuch" holds the name before
    // its first " (" or ",".
    bool publisherFirst = false;
    // memo: HTML (calibre's comments), read as plain text.
    bool html = false;
    // Of several columns with the same single target the one with the lowest rank
    // that is not empty in a row is taken.
    int rank = 0;
};

// One row by the catalogue's meaning of its fields (the texts as the source has
// them, still to be made to fit). Views into the row read.
struct NamedRow {
    std::string_view titel, name, vorname, verlag, isbn, abgabedatum, signatur, memoNr;
    std::array<std::string_view, 5> diskriptor{};
    std::string_view author, sortedAuthor, moreAuthors;
    struct Part {
        std::string_view text;
        std::size_t column;
        const ColumnUse* use;
    };
    std::vector<Part> keywords;  // each list as it stands, split when checked
    std::vector<Part> memo;      // parts of the memo, joined by an empty line
    // The column each single field came from (index into the header), for messages.
    std::array<std::size_t, targetCount> column{};
    std::string_view& field(Target t);
};

class Importer {
  public:
    virtual ~Importer() = default;
    // The name for --format.
    virtual std::string_view name() const = 0;
    // The name the dry run shows ("Tellico (CSV-Export)").
    virtual std::string_view title() const = 0;
    // Whether a header row is one of this format's.
    virtual bool recognises(const std::vector<std::string_view>& header) const = 0;
    // What each column of the header holds.
    virtual std::vector<ColumnUse> columns(const std::vector<std::string_view>& header) const = 0;
    // This program's own CSV: the values are taken as they were exported, so that
    // the round trip gives the same bytes.
    virtual bool ownFormat() const { return false; }
    // One row as the catalogue's named fields.
    virtual void named(const std::vector<ColumnUse>& uses,
                       const std::vector<std::string_view>& fields, NamedRow& row) const;
};

// The formats in the order in which they are tried.
const std::vector<std::unique_ptr<Importer>>& importers();
// The one of that --format name, or nullptr.
const Importer* importerNamed(std::string_view name);
// The first that recognises the header, or nullptr.
const Importer* recognise(const std::vector<std::string_view>& header);

// A table whose columns are named as `--map 'Titel=Title,Name=Autor,…'` says: the
// catalogue's field, '=', the column of the file. Field names: Titel, Name, Vorname,
// Verlag, Diskriptor 1 to Diskriptor 5, Diskriptor (a list for the free ones), ISBN,
// Abgabedatum, Signatur, Memo.
class MappedImporter : public Importer {
  public:
    struct Entry {
        Target target;
        std::string column;
    };
    // The mapping of a --map text, or the reason it is none (UTF-8, German).
    static std::optional<MappedImporter> parse(std::string_view pairs, std::string& why);

    std::string_view name() const override { return "tabelle"; }
    std::string_view title() const override { return "Tabelle mit Spalten nach --map"; }
    bool recognises(const std::vector<std::string_view>& header) const override;
    std::vector<ColumnUse> columns(const std::vector<std::string_view>& header) const override;
    // The columns the mapping names that the header lacks.
    std::vector<std::string> missing(const std::vector<std::string_view>& header) const;

  private:
    std::vector<Entry> entries_;
};

// A header's column name as the formats compare it: without blanks and quotes
// around it, A to Z in lower case.
std::string plainColumn(std::string_view column);

}  // namespace tool
