// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/reports.h"

#include <sys/stat.h>

#include "model/cp1252.h"

namespace tool {

namespace {

// Turns catalogue data into UTF-8 text and returns it as strings, leaving the writing to the
// caller. Record fields pass through decoded, and those that must share a line also through
// onOneLine; infoText counts the records by walking the linked list.
template <std::size_t N>
std::string decoded(const std::array<char, N>& field) {
    return model::cp1252ToUtf8(model::text(field));
}

std::size_t recordCount(const model::Catalogue& catalogue) {
    std::size_t n = 0;
    for (model::plitrec p = catalogue.anfang; p != nullptr; p = p->next) ++n;
    return n;
}

template <std::size_t N>
std::string onOneLine(const std::array<char, N>& field) {
    std::string s = decoded(field);
    // Replacing byte by byte is safe after decoding, since UTF-8 uses no byte below 0x80 inside a
    // longer character. CR LF becomes two blanks.
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return s;
}

}  // namespace

std::string infoText(memo::MemoFiles& memos) {
    const model::Catalogue& catalogue = memos.catalogue();
    const model::flagrec& s = catalogue.flag;
    const auto stored = static_cast<unsigned>(s.sortkriterium);
    // A stored value other than the two known keys is shown with its number.
    std::string key = s.sortkriterium == model::Sortkriterium::Titel ? "Titel"
                      : s.sortkriterium == model::Sortkriterium::Name
                          ? "Autor"
                          : "unbekannt (" + std::to_string(stored) + ")";
    std::string dir = decoded(catalogue.memodir);
    // Where a catalogue from another machine really has its memos.
    const std::string found = memos.memoFolder();
    struct stat st {};
    // The found folder is added only when the catalogue names one, the two differ and it exists as
    // a directory.
    if (!dir.empty() && found != dir && ::stat(found.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        dir += " (gefunden: " + found + ")";
    // sortabwaerts set means the smallest key at the top, hence "aufsteigend".
    return "Datensätze: " + std::to_string(recordCount(catalogue)) + "\n" +
           "Memo-Zähler: " + std::to_string(s.MaxMemoZahl) + "\n" + "Sortiert nach: " + key + "\n" +
           "Sortierrichtung: " + (s.sortabwaerts ? "aufsteigend" : "absteigend") + "\n" +
           "Memo-Verzeichnis: " + (dir.empty() ? "(keins)" : dir) + "\n";
}

std::string overdueLine(const model::tlitrec& r) {
    return onOneLine(r.Titel) + " | " + onOneLine(r.Name) + " | " + onOneLine(r.Vorname) + " | " +
           onOneLine(r.Abgdatum) + " | " + onOneLine(r.signatur) + "\n";
}

std::string indented(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        // Without an LF, substr takes the whole rest. "a\n\nb" gives three lines, the middle one
        // four blanks; a final LF adds no further line.
        out.append("    ").append(text.substr(0, lf)).append("\n");
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return out;
}

}  // namespace tool
