#include "search/sortieren.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/litrec.h"

using namespace model;

namespace {

// A record: its title, its surname, and a mark that tells ties apart.
struct Buch {
    const char* titel;
    const char* name;
    const char* marke;
};

class Liste : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        flag = new flagrec;
    }
    void TearDown() override { reset(); }

    static plitrec neu(const Buch& b) {
        auto* r = new tlitrec;
        setText(r->Titel, b.titel);
        setText(r->Name, b.name);
        setText(r->Verlag, b.marke);
        return r;
    }
    static void fuelle(const std::vector<Buch>& buecher) {
        for (const Buch& b : buecher) appendRecord(neu(b));
    }
    // The marks from anfang along next; checks on the way that the links agree in
    // both directions and the ends are right.
    static std::string marken() {
        std::string s;
        plitrec vorher = nullptr;
        for (plitrec p = anfang; p != nullptr; p = p->next) {
            EXPECT_EQ(p->prev, vorher) << text(p->Verlag);
            s += text(p->Verlag);
            vorher = p;
        }
        EXPECT_EQ(ende, vorher);
        return s;
    }
};

struct Sortierfall {
    const char* was;
    std::uint16_t kriterium;
    std::vector<Buch> buecher;
    const char* danach;   // marks after one full sort
    const char* nochmal;  // marks after a second one
};

class Sortieren : public Liste, public ::testing::WithParamInterface<Sortierfall> {};

TEST_P(Sortieren, OrdnetDieListeNachDemGefaltetenSchluessel) {
    const Sortierfall& f = GetParam();
    flag->sortkriterium = f.kriterium;
    fuelle(f.buecher);
    search::lstsortieren();
    EXPECT_EQ(marken(), f.danach);
    search::lstsortieren();
    EXPECT_EQ(marken(), f.nochmal);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Sortieren,
    ::testing::Values(
        Sortierfall{"leer", 1, {}, "", ""}, Sortierfall{"einer", 1, {{"A", "x", "a"}}, "a", "a"},
        Sortierfall{"PraefixZuerst", 1, {{"Mannheim", "", "2"}, {"Mann", "", "1"}}, "12", "12"},
        Sortierfall{"UmlautNachZ", 1, {{"\xC4rger", "", "2"}, {"zebra", "", "1"}}, "12", "12"},
        Sortierfall{
            "UmlauteNichtGefaltet", 1, {{"\xE4rger", "", "2"}, {"\xC4rger", "", "1"}}, "12", "12"},
        Sortierfall{"GrossKleinGleich", 1, {{"apfel", "", "1"}, {"Apfel", "", "2"}}, "21", "12"},
        Sortierfall{"MeierUndMeier", 2, {{"t", "Meier", "M"}, {"t", "meier", "m"}}, "mM", "Mm"},
        Sortierfall{"VornameZaehltNicht", 2, {{"", "Mann", "T"}, {"", "Mann", "H"}}, "HT", "TH"},
        Sortierfall{"NachAutor",
                    2,
                    {{"a", "Zweig", "z"}, {"b", "Boell", "b"}, {"c", "kafka", "k"}},
                    "bkz",
                    "bkz"},
        Sortierfall{"AndererSchluesselWieTitel",
                    7,
                    {{"c", "a", "3"}, {"a", "c", "1"}, {"b", "b", "2"}},
                    "123",
                    "123"},
        Sortierfall{
            "Gemischt",
            1,
            {{"cherry", "", "c"}, {"Banana", "", "b"}, {"apple", "", "a"}, {"Date", "", "d"}},
            "abcd",
            "abcd"}),
    [](const auto& info) { return std::string(info.param.was); });

struct Einfuegefall {
    const char* was;
    std::uint16_t kriterium;
    std::vector<Buch> buecher;
    Buch neu;
    const char* danach;
};

class Einsortieren : public Liste, public ::testing::WithParamInterface<Einfuegefall> {};

TEST_P(Einsortieren, SetztDenSatzVorDenErstenNichtKleineren) {
    const Einfuegefall& f = GetParam();
    flag->sortkriterium = f.kriterium;
    fuelle(f.buecher);
    search::elementeinsortieren(neu(f.neu));
    EXPECT_EQ(marken(), f.danach);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Einsortieren,
    ::testing::Values(
        Einfuegefall{"InDieLeereListe", 1, {}, {"a", "", "n"}, "n"},
        Einfuegefall{"GrossVorKlein",
                     1,
                     {{"Banana", "", "b"}, {"cherry", "", "c"}},
                     {"apple", "", "a"},
                     "bac"},
        Einfuegefall{"VorDenGleichen",
                     1,
                     {{"Faust", "", "1"}, {"Faust", "", "2"}},
                     {"Faust", "", "n"},
                     "n12"},
        Einfuegefall{"AmEnde", 1, {{"a", "", "1"}}, {"b", "", "n"}, "1n"},
        Einfuegefall{"NachAutor", 2, {{"z", "a", "1"}, {"a", "c", "2"}}, {"m", "b", "n"}, "1n2"},
        Einfuegefall{"AndererSchluesselWieTitel",
                     7,
                     {{"a", "c", "1"}, {"c", "a", "2"}},
                     {"b", "b", "n"},
                     "1n2"}),
    [](const auto& info) { return std::string(info.param.was); });

TEST_F(Liste, EinNeuSortierenNachDemEinfuegenHoltKleinbuchstabenNachOben) {
    fuelle({{"Banana", "", "b"}, {"cherry", "", "c"}});
    search::elementeinsortieren(neu({"apple", "", "a"}));
    search::lstsortieren();
    EXPECT_EQ(marken(), "abc");
}

}  // namespace
