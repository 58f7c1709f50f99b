/*
 * Renders the catalogue held in memory as UTF-8 text, either as CSV or as a short German summary.
 * Records come from the list that starts at model::anfang and runs along next, the settings from
 * model::flag, which has to point to a record before infoText is called. Field bytes are decoded
 * first and quoted afterwards, so the quoting works on UTF-8.
 */
#include "tool/catalogue_text.h"

#include "model/cp1252.h"
#include "model/litrec.h"

namespace tool {

namespace {

template <std::size_t N>
std::string decoded(const std::array<char, N>& field) {
    return model::cp1252ToUtf8(model::text(field));
}

std::size_t recordCount() {
    std::size_t n = 0;
    for (model::plitrec p = model::anfang; p != nullptr; p = p->next) ++n;
    return n;
}

}  // namespace

std::string csvField(std::string_view utf8) {
    // A field without any of these goes out bare, so an empty one adds nothing between its commas.
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
    std::string q = "\"";
    for (char c : utf8) {
        // The text a"b becomes "a""b".
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}

std::string csvExport() {
    std::string out =
        "Titel,Name,Vorname,Verlag,Diskriptor 1,Diskriptor 2,Diskriptor 3,Diskriptor 4,"
        "Diskriptor 5,ISBN,Abgabedatum,Signatur,Memo-Nr\n";
    for (model::plitrec p = model::anfang; p != nullptr; p = p->next) {
        const std::string fields[] = {
            decoded(p->Titel),         decoded(p->Name),          decoded(p->Vorname),
            decoded(p->Verlag),        decoded(p->diskriptor[1]), decoded(p->diskriptor[2]),
            decoded(p->diskriptor[3]), decoded(p->diskriptor[4]), decoded(p->diskriptor[5]),
            decoded(p->ISBN),          decoded(p->Abgdatum),      decoded(p->signatur),
        };
        // The comma can follow every text field because the memo number always closes the line.
        for (const std::string& f : fields) out += csvField(f) + ',';
        out += std::to_string(p->nummer) + '\n';
    }
    return out;
}

std::string infoText() {
    const model::flagrec& s = *model::flag;
    // A sort key other than 1 or 2 is shown by its number, so 7 gives "unbekannt (7)".
    std::string key = s.sortkriterium == 1 ? "Titel"
                      : s.sortkriterium == 2
                          ? "Autor"
                          : "unbekannt (" + std::to_string(s.sortkriterium) + ")";
    const std::string dir = decoded(model::memodir);
    return "Datensätze: " + std::to_string(recordCount()) + "\n" +
           "Memo-Zähler: " + std::to_string(s.MaxMemoZahl) + "\n" + "Sortiert nach: " + key + "\n" +
           "Sortierrichtung: " + (s.sortabwaerts ? "absteigend" : "aufsteigend") + "\n" +
           "Memo-Verzeichnis: " + (dir.empty() ? "(keins)" : dir) + "\n";
}

}  // namespace tool
