// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/corpus.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "model/litrec.h"
#include "storage/password.h"
#include "storage/speicherrec.h"

namespace bench {
namespace {

// Windows-1252: \xE4 ä, \xF6 ö, \xFC ü, \xC4 Ä, \xD6 Ö, \xDC Ü, \xDF ß.
constexpr std::string_view artikel[] = {"Der", "Die", "Das", "Ein", "Eine", ""};
// Some words are split in two literals because a hex escape takes every hex digit after it:
// "gro\xDFe" would read DFe as one number too large for a char. Before a letter outside a to f, as
// in "gr\xFCne", no split is needed.
constexpr std::string_view adjektive[] = {"alte",
                                          "gro\xDF"
                                          "e",
                                          "kleine",
                                          "dunkle",
                                          "verlorene",
                                          "stille",
                                          "letzte",
                                          "neue",
                                          "ferne",
                                          "gr\xFCne",
                                          "zerbrochene",
                                          "geheime",
                                          "wei\xDF"
                                          "e",
                                          "b\xF6se",
                                          "fr\xF6hliche"};
// Each title takes exactly one word from here. Garten is the word that bench/filter.cpp types, and
// no other list feeding the title, surname or publisher contains it, so about one record in 24 is
// a hit. Removing it or lengthening the list changes what that benchmark measures.
constexpr std::string_view nomen[] = {"Haus",
                                      "Stadt",
                                      "Zeit",
                                      "Reise",
                                      "Geschichte",
                                      "Welt",
                                      "Garten",
                                      "Schlo\xDF",
                                      "Insel",
                                      "Stra\xDF"
                                      "e",
                                      "Nacht",
                                      "Spur",
                                      "Br\xFC"
                                      "cke",
                                      "Sommer",
                                      "Winter",
                                      "Fluss",
                                      "K\xF6nigin",
                                      "Apotheke",
                                      "Bibliothek",
                                      "Erbe",
                                      "Kinder",
                                      "Lehrjahre",
                                      "Zauberberg",
                                      "Verwandlung"};
// An entry carries no leading space, since titel() puts one in front. The first literal of "über
// Ägypten" ends after its escape because b is a hex digit, while the g after \xC4 is not.
constexpr std::string_view genitive[] = {"der Liebe",
                                         "des Meeres",
                                         "der Erinnerung",
                                         "des Todes",
                                         "der Familie",
                                         "des Nordens",
                                         "der Wahrheit",
                                         "des Wandels",
                                         "der Freiheit",
                                         "\xFC"
                                         "ber \xC4gypten",
                                         "im Schnee"};
// The 58 surnames are drawn independently of the 16 first names, giving 928 possible authors. In a
// catalogue of 1,000,000 records each surname therefore comes up about 17,000 times, so sorts and
// searches meet long runs of equal names.
constexpr std::string_view namen[] = {"M\xFCller",
                                      "Schmidt",
                                      "Schneider",
                                      "Fischer",
                                      "Weber",
                                      "Meyer",
                                      "Wagner",
                                      "Becker",
                                      "Schulz",
                                      "Hoffmann",
                                      "Sch\xE4"
                                      "fer",
                                      "Koch",
                                      "Bauer",
                                      "Richter",
                                      "Klein",
                                      "Wolf",
                                      "Schr\xF6"
                                      "der",
                                      "Neumann",
                                      "Schwarz",
                                      "Zimmermann",
                                      "Braun",
                                      "Kr\xFCger",
                                      "Hartmann",
                                      "Lange",
                                      "Werner",
                                      "Krause",
                                      "Meier",
                                      "Lehmann",
                                      "K\xF6hler",
                                      "Herrmann",
                                      "K\xF6nig",
                                      "Walter",
                                      "Huber",
                                      "Kaiser",
                                      "Fuchs",
                                      "Peters",
                                      "Scholz",
                                      "M\xF6ller",
                                      "Wei\xDF",
                                      "Jung",
                                      "Hahn",
                                      "Vogel",
                                      "Keller",
                                      "G\xFCnther",
                                      "Berger",
                                      "Winkler",
                                      "Roth",
                                      "Lorenz",
                                      "Mann",
                                      "Grass",
                                      "B\xF6ll",
                                      "Fontane",
                                      "Goethe",
                                      "Schiller",
                                      "Kafka",
                                      "Hesse",
                                      "Zweig",
                                      "Storm"};
constexpr std::string_view vornamen[] = {
    "Thomas",   "Heinrich", "Anna",    "Maria",  "G\xFCnter", "J\xFCrgen", "Ursula",    "Sabine",
    "Wolfgang", "Theodor",  "Hermann", "Stefan", "Christa",   "Ingeborg",  "Siegfried", "Erich"};
// Insel is also a title noun, and Fischer and Hoffmann are also surnames, so one search word can
// match in different fields of different records.
constexpr std::string_view verlage[] = {"Suhrkamp",
                                        "Rowohlt",
                                        "S. Fischer",
                                        "dtv",
                                        "Hanser",
                                        "Reclam",
                                        "Kiepenheuer & Witsch",
                                        "Diogenes",
                                        "Ullstein",
                                        "Piper",
                                        "Klett-Cotta",
                                        "Aufbau",
                                        "C.H. Beck",
                                        "Goldmann",
                                        "Insel",
                                        "Wagenbach",
                                        "Hoffmann und Campe",
                                        "Droemer Knaur",
                                        "Carl Hanser M\xFCnchen"};
// "Roman" is the keyword bench/busy.cpp searches for. With one to five draws from 28 words, about
// one record in ten carries it, so the length of this list sets how many hits that step has.
constexpr std::string_view stichworte[] = {
    "Roman",       "Erz\xE4hlung", "Lyrik",      "Drama",      "Geschichte",
    "Philosophie", "Biographie",   "Kinderbuch", "Jugendbuch", "Naturwissenschaft",
    "Kochen",      "Reisen",       "Kunst",      "Musik",      "Politik",
    "Religion",    "Technik",      "Medizin",    "Recht",      "Wirtschaft",
    "Sprache",     "Mathematik",   "Erdkunde",   "Krimi",      "M\xE4rchen",
    "Sachbuch",    "Schule",       "Heimat"};
constexpr std::string_view signaturen[] = {"Rom", "Lyr", "Dra", "Ges", "Phi", "Bio", "Kin",
                                           "Nat", "Koc", "Rei", "Kun", "Mus", "Pol", "Sach"};

// Picks one entry with exactly one draw from rng. The view points into a string literal and stays
// valid after the call. N comes from the array's type, so a list can grow without a count to
// update, but a new entry changes the data that the fixed seed produces.
template <std::size_t N>
std::string_view eins(const std::string_view (&liste)[N], std::mt19937& rng) {
    return liste[rng() % N];
}

// Builds a title from an optional article and adjective, a noun, and optional additions, for
// example "Der alte Garten im Schnee - Band 3". The noun is always there, so a title is never
// empty. It begins with an article or a noun, none of which starts with ß; the type-ahead step in
// bench/busy.cpp relies on that.
std::string titel(std::mt19937& rng) {
    std::string t;
    const std::string_view a = eins(artikel, rng);
    // The empty article, one in six, also rules out an adjective and skips its draws. Titles thus
    // use differing numbers of draws, and a change here shifts all data generated afterwards.
    if (!a.empty()) {
        t += a;
        t += ' ';
        if (rng() % 2 == 0) {
            t += eins(adjektive, rng);
            t += ' ';
        }
    }
    t += eins(nomen, rng);
    if (rng() % 3 == 0) {
        t += ' ';
        t += eins(genitive, rng);
    }
    if (rng() % 5 == 0) t += " - Band " + std::to_string(1 + rng() % 12);
    return t;
}

// Gives day, month and a two-digit year: 5, 3, 2027 becomes "05.03.27". The century is lost, but
// the two year ranges used below stay apart: 1990 to 2019 gives 90 to 99 and 00 to 19, 2027 to
// 2044 gives 27 to 44.
std::string datum(int tag, int monat, int jahr) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d.%02d.%02d", tag, monat, jahr % 100);
    return b;
}

void check(bool ok, const std::string& path) {
    if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Writes one header record and then n book records, replacing a file already at path. With n = 0
// only the header is written. A failed open, write or close ends in the exception from check().
void writeCatalogue(const std::string& path, std::size_t n) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr, path);
    // The stream writes through this megabyte until fclose, so the vector must not be resized or
    // destroyed before then.
    std::vector<char> buffer(1 << 20);
    // setvbuf has to come after the open and before any other operation on the stream.
    std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
    storage::PasswordRecord pw;
    storage::passwort_verschluesseln(&pw.Passwort);
    // The header's count has 16 bits, so it stops at 65535: 1000 stays 1000, while 100000 is
    // stored as 65535 instead of wrapping to 34464. All n records are still written, so for large
    // catalogues this field is not the number of records in the file.
    pw.datensatzzahl = static_cast<std::uint16_t>(n > 65535 ? 65535 : n);
    pw.MaxMemoZahl = 0;
    pw.sortkriterium = 1;
    pw.sortabwaerts = true;
    storage::Record rec = storage::toRecord(pw);
    // The record is written as one item, so fwrite returns 1 only if all its bytes were accepted.
    check(std::fwrite(rec.data(), rec.size(), 1, f) == 1, path);

    // The generator starts anew in each call and no draw depends on n. A smaller catalogue
    // therefore holds the same books as the beginning of a larger one.
    std::mt19937 rng(19960214u);
    for (std::size_t i = 0; i < n; ++i) {
        // A new record each round keeps the keywords and the return date of one book from carrying
        // over to the next, since not every round sets them all.
        model::tlitrec r;
        model::setText(r.Titel, titel(rng));
        model::setText(r.Name, eins(namen, rng));
        model::setText(r.Vorname, eins(vornamen, rng));
        model::setText(r.Verlag, eins(verlage, rng));
        // One to five keywords fill the slots from index 1 upwards. They are drawn independently,
        // so a book can have the same keyword twice.
        const int stichwortzahl = 1 + static_cast<int>(rng() % 5);
        for (int k = 1; k <= stichwortzahl; ++k)
            model::setText(r.diskriptor[k], eins(stichworte, rng));
        // Always 13 characters with ten digits, such as 3-417-52043-7. The last digit is drawn
        // like the others, not computed as a check digit.
        model::setText(r.ISBN, "3-" + std::to_string(100 + rng() % 900) + "-" +
                                   std::to_string(10000 + rng() % 90000) + "-" +
                                   std::to_string(rng() % 10));
        // Of the 30 values, 0 to 2 give a past return date, 3 to 12 a future one and the other 17
        // none. Days stop at 28 so that every month has them. The overdue search in bench/busy.cpp
        // asks as of 22.12.2026, which lies between the two year ranges.
        const unsigned art = rng() % 30;
        if (art < 3)
            model::setText(r.Abgdatum,
                           datum(1 + static_cast<int>(rng() % 28), 1 + static_cast<int>(rng() % 12),
                                 1990 + static_cast<int>(rng() % 30)));
        else if (art < 13)
            model::setText(r.Abgdatum,
                           datum(1 + static_cast<int>(rng() % 28), 1 + static_cast<int>(rng() % 12),
                                 2027 + static_cast<int>(rng() % 18)));
        model::setText(r.signatur, std::string(eins(signaturen, rng)) + " " +
                                       std::to_string(rng() % 1000) + "/" +
                                       std::to_string(rng() % 100));
        // About one record in eight gets a number, the others 0. The remainder keeps it within 1
        // to 65535: i = 65534 gives 65535 and i = 65535 starts again at 1, so a number is never 0
        // but can repeat in large catalogues.
        r.nummer = rng() % 8 == 0 ? static_cast<std::uint16_t>(1 + i % 65535) : 0;
        rec = storage::toRecord(r);
        check(std::fwrite(rec.data(), rec.size(), 1, f) == 1, path);
    }
    // Closing flushes what is still in the buffer, so a full disk may show up only here, after
    // every fwrite has reported success.
    check(std::fclose(f) == 0, path);
}

}  // namespace bench
