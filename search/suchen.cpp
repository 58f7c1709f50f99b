#include "search/suchen.h"

#include <cstddef>
#include <string_view>

#include "search/fold.h"

namespace search {
namespace {

using model::text;

// A text criterion: the folded query occurs in the field, folded; an empty query never
// matches. The field is read up to its NUL or the end of its array.
template <std::size_t F>
bool containsFolded(const std::array<char, F>& feld, std::string_view anfrage) {
    if (anfrage.empty()) return false;
    char buffer[F];
    std::size_t n = 0;
    for (; n < F && feld[n] != '\0'; ++n) buffer[n] = folded(feld[n]);
    return std::string_view(buffer, n).find(anfrage) != std::string_view::npos;
}

bool inAnyDescriptor(const model::diskriptorarray& d, std::string_view anfrage) {
    for (int i = 1; i <= 5; ++i)
        if (containsFolded(d[i], anfrage)) return true;
    return false;
}

std::int32_t asNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negativ = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativ = s[i++] == '-';
    if (i == s.size()) return 0;
    std::int64_t wert = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        wert = wert * 10 + (s[i] - '0');
    }
    return static_cast<std::int32_t>(negativ ? -wert : wert);
}

// A record's date number with its year widened to four digits around today's year.
std::int64_t fourDigitYear(std::int32_t zahl, int heutigesJahr) {
    if (zahl <= 0) return zahl;  // a date that does not convert counts as overdue
    int yy = zahl / 10000;
    int erstes = heutigesJahr - 80;
    int jahr = erstes + (((yy - erstes) % 100) + 100) % 100;
    return static_cast<std::int64_t>(jahr) * 10000 + zahl % 10000;
}

}  // namespace

std::int32_t dateNumber(std::string_view d) {
    char zahl[6];
    const int stellen[6] = {6, 7, 3, 4, 0, 1};
    std::size_t n = 0;
    for (int p : stellen) {
        char c = static_cast<std::size_t>(p) < d.size() ? d[static_cast<std::size_t>(p)] : '\0';
        if (c == '\0') break;  // the text ends here for the conversion
        zahl[n++] = c;
    }
    return asNumber(std::string_view(zahl, n));
}

std::int32_t dateNumber(const model::Abgdatumarray& datum) {
    return dateNumber(text(datum));
}

void Suchen(model::Namearray Name, model::Titelarray Titel, suchdiskriptorarray Disk,
            std::int32_t abgdatum, std::uint16_t Schluessel) {
    model::releaseHits();
    fold(Name);
    fold(Titel);
    fold(Disk[1]);
    fold(Disk[2]);
    const bool titelGegeben = !text(Titel).empty();
    const bool autorGegeben = !text(Name).empty();
    const bool datumGegeben = abgdatum != 0;
    const bool disk1Gegeben = !text(Disk[1]).empty();
    const bool disk2Gegeben = !text(Disk[2]).empty();
    const bool irgendeins =
        titelGegeben || autorGegeben || datumGegeben || disk1Gegeben || disk2Gegeben;
    const int heutigesJahr = abgdatum / 10000;

    const std::string_view titelAnfrage = text(Titel);
    const std::string_view autorAnfrage = text(Name);
    const std::string_view disk1Anfrage = text(Disk[1]);
    const std::string_view disk2Anfrage = text(Disk[2]);
    for (model::plitrec p = model::anfang; p != nullptr; p = p->next) {
        const bool ohneDatum = text(p->Abgdatum).empty();
        // Each criterion is looked at only when given, and only as far as the
        // combination needs it: the answer is the same, the fields not asked about
        // are neither copied nor folded.
        const auto t = [&] { return containsFolded(p->Titel, titelAnfrage); };
        const auto a = [&] { return containsFolded(p->Name, autorAnfrage); };
        const auto d = [&] { return (ohneDatum ? noDate : dateNumber(p->Abgdatum)) == abgdatum; };
        const auto d1 = [&] { return inAnyDescriptor(p->diskriptor, disk1Anfrage); };
        const auto d2 = [&] { return inAnyDescriptor(p->diskriptor, disk2Anfrage); };
        bool treffer = false;
        if (Schluessel == allCriteria) {
            treffer = irgendeins && (!titelGegeben || t()) && (!autorGegeben || a()) &&
                      (!datumGegeben || d()) && (!disk1Gegeben || d1()) && (!disk2Gegeben || d2());
        } else if (Schluessel == anyCriterion) {
            treffer = (titelGegeben && t()) || (autorGegeben && a()) || (datumGegeben && d()) ||
                      (disk1Gegeben && d1()) || (disk2Gegeben && d2());
        } else if (Schluessel == overdue) {
            treffer =
                !ohneDatum && fourDigitYear(dateNumber(p->Abgdatum), heutigesJahr) <= abgdatum;
        }
        if (treffer) model::sanfang = new model::tsuchrec{model::sanfang, p};
    }
}

}  // namespace search
