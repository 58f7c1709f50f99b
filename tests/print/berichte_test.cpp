#include "print/berichte.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/names.h"
#include "tests/print/fixture.h"

using namespace printtest;
using print::Outcome;
using Zeilen = std::vector<std::string>;

namespace {

const std::string kopf = "Titel, Autor & Verlag";

// ---- the two lists ---------------------------------------------------------------------

struct ListenFall {
    const char* was;
    std::vector<Buch> buecher;
    std::vector<int> treffer;  // entries that are hits, in the order the search found them
    bool suchliste;
    const char* titel;
    Zeilen zeilen;
    friend void PrintTo(const ListenFall& f, std::ostream* os) { *os << f.was; }
};

class ReportLists : public Report, public ::testing::WithParamInterface<ListenFall> {};

TEST_P(ReportLists, PrintTheHeaderAndOneLinePerEntry) {
    const ListenFall& f = GetParam();
    std::vector<model::plitrec> r;
    for (const Buch& b : f.buecher) r.push_back(eintrag(b));
    for (int i : f.treffer) treffer(r[static_cast<std::size_t>(i)]);
    const Outcome e = f.suchliste ? print::Suchliste_drucken() : print::Gesamtliste_drucken();
    EXPECT_EQ(e, Outcome::printed);
    ASSERT_EQ(drucker.jobs().size(), 1u);
    const auto& job = drucker.lastJob();
    EXPECT_EQ(job.title, f.titel);
    EXPECT_TRUE(job.closed);
    EXPECT_EQ(job.lines(), f.zeilen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportLists,
    ::testing::Values(
        ListenFall{"two entries, the second without publisher",
                   {{.Titel = "Alpha", .Name = "Meier", .Vorname = "Max", .Verlag = "Nord"},
                    {.Titel = "Beta", .Name = "Schulz"}},
                   {},
                   false,
                   "Gesamt",
                   {kopf, "Alpha  Meier  Nord", "Beta  Schulz  "}},
        ListenFall{"an empty catalogue", {}, {}, false, "Gesamt", {kopf}},
        ListenFall{"Windows-1252 as stored",
                   {{.Titel = "Erz\xE4hlungen",
                     .Name = "M\xFCller",
                     .Verlag = "Stra\xDF"
                               "e"}},
                   {},
                   false,
                   "Gesamt",
                   {kopf,
                    "Erz\xE4hlungen  M\xFCller  Stra\xDF"
                    "e"}},
        ListenFall{"no hits: the heading alone",
                   {{.Titel = "Alpha", .Name = "Meier"}},
                   {},
                   true,
                   "Suchlis",
                   {kopf}},
        ListenFall{"hits in hit-list order",
                   {{.Titel = "A", .Name = "a", .Verlag = "x"},
                    {.Titel = "B", .Name = "b"},
                    {.Titel = "C", .Name = "c", .Verlag = "z"}},
                   {0, 2},
                   true,
                   "Suchlis",
                   {kopf, "C  c  z", "A  a  x"}}),
    testnames::by(&ListenFall::was));

TEST_F(Report, ALongListGoesOnOnFurtherPagesOfTheSameJob) {
    platform::CapturedPrinter klein(80, 10);
    platform::setPrinter(&klein);
    for (int i = 0; i < 25; ++i) eintrag({.Titel = "Buch " + std::to_string(i), .Name = "N"});
    EXPECT_EQ(print::Gesamtliste_drucken(), Outcome::printed);
    ASSERT_EQ(klein.jobs().size(), 1u);
    const auto& job = klein.lastJob();
    ASSERT_EQ(job.pages.size(), 3u);
    Zeilen gesetzt;
    for (const auto& seite : job.pages) gesetzt.insert(gesetzt.end(), seite.begin(), seite.end());
    EXPECT_EQ(gesetzt, job.lines());
    EXPECT_EQ(job.pages[2].front(), "Buch 19  N  ");
}

// ---- the entry report ------------------------------------------------------------------

struct EintragFall {
    const char* was;
    Buch buch;
    Zeilen zeilen;
    friend void PrintTo(const EintragFall& f, std::ostream* os) { *os << f.was; }
};

class ReportEntry : public Report, public ::testing::WithParamInterface<EintragFall> {};

TEST_P(ReportEntry, PrintsEveryFieldUnderItsLabel) {
    const EintragFall& f = GetParam();
    model::plitrec r = eintrag(f.buch);
    for (bool withMemo : {false, true}) {
        EXPECT_EQ(print::Datensatz_drucken(r, withMemo), Outcome::printed);
        EXPECT_EQ(drucker.lastJob().title, "Derizir");
        EXPECT_TRUE(drucker.lastJob().closed);
        EXPECT_EQ(drucker.lastJob().lines(), f.zeilen) << "mitMemo " << withMemo;
    }
}

const std::string leer16(16, ' ');

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportEntry,
    ::testing::Values(EintragFall{"only a title",
                                  {.Titel = "Alpha"},
                                  {"Titel         : Alpha", "Name          :   ",
                                   "Verlag        : ", "Diskriptoren  : ", leer16, leer16, leer16,
                                   leer16,
                                   "ISBN - Nummer : ", "Abgabedatum   : ", "Signatur      : "}},
                      EintragFall{"every field",
                                  {.Titel = "Der Prozess",
                                   .Name = "Kafka",
                                   .Vorname = "Franz",
                                   .Verlag = "Fischer",
                                   .diskriptor = {"Roman", "Prag", "Gericht", "Schuld", "1925"},
                                   .ISBN = "3-596-29437-3",
                                   .Abgdatum = "31.12.26",
                                   .signatur = "K 12/3"},
                                  {"Titel         : Der Prozess", "Name          : Kafka  Franz",
                                   "Verlag        : Fischer", "Diskriptoren  : Roman",
                                   leer16 + "Prag", leer16 + "Gericht", leer16 + "Schuld",
                                   leer16 + "1925", "ISBN - Nummer : 3-596-29437-3",
                                   "Abgabedatum   : 31.12.26", "Signatur      : K 12/3"}}),
    testnames::by(&EintragFall::was));

// ---- the entry report with its memo ------------------------------------------------------

const Zeilen elf = {"Titel         : Alpha",
                    "Name          : Meier  ",
                    "Verlag        : ",
                    "Diskriptoren  : ",
                    leer16,
                    leer16,
                    leer16,
                    leer16,
                    "ISBN - Nummer : ",
                    "Abgabedatum   : ",
                    "Signatur      : "};

Zeilen withMemo(Zeilen memo) {
    Zeilen z = elf;
    z.push_back("Memo :        :");
    z.insert(z.end(), memo.begin(), memo.end());
    return z;
}

struct MemoFall {
    const char* was;
    std::uint16_t nummer;
    std::optional<std::string> datei;  // the bytes of memo file nummer; none: there is none
    bool withMemo;                     // the entry is printed with its memo
    Zeilen zeilen;
    friend void PrintTo(const MemoFall& f, std::ostream* os) { *os << f.was; }
};

class ReportMemo : public Report, public ::testing::WithParamInterface<MemoFall> {};

TEST_P(ReportMemo, FollowsTheEntryAsStored) {
    const MemoFall& f = GetParam();
    if (f.datei) memodatei(f.nummer, *f.datei);
    model::plitrec r = eintrag({.Titel = "Alpha", .Name = "Meier", .nummer = f.nummer});
    EXPECT_EQ(print::Datensatz_drucken(r, f.withMemo), Outcome::printed);
    EXPECT_EQ(drucker.lastJob().lines(), f.zeilen);
}

const std::string abcdef = memotest::zeilen({"abc", "def"});
const std::string ohneNul = std::string(151, 'x') + memotest::zeile("def");
const std::string mitTab = memotest::zeile("a\tb");

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportMemo,
    ::testing::Values(
        MemoFall{"two lines", 3, abcdef, true, withMemo({"abc", "def"})},
        MemoFall{"the entry alone", 3, abcdef, false, elf},
        MemoFall{"a memo without lines: the heading alone", 3, "", true, withMemo({})},
        MemoFall{"a removed memo file: no memo, no message", 7, std::nullopt, true, elf},
        MemoFall{"number 0 has no memo, even with a file 0.lit", 0, abcdef, true, elf},
        MemoFall{"a record without NUL ends with the record", 3, ohneNul, true,
                 withMemo({std::string(151, 'x') + "def"})},
        MemoFall{"a tab is printed as stored", 3, mitTab, true, withMemo({"a\tb"})}),
    testnames::by(&MemoFall::was));

TEST_F(Report, NoMemoDirectoryMeansNoMemo) {
    memodatei(3, abcdef);
    model::memodir.fill('\0');
    model::plitrec r = eintrag({.Titel = "Alpha", .Name = "Meier", .nummer = 3});
    EXPECT_EQ(print::Datensatz_drucken(r, true), Outcome::printed);
    EXPECT_EQ(drucker.lastJob().lines(), elf);
}

// ---- a printer that cannot be used ------------------------------------------------------

class ReportFault : public Report, public ::testing::WithParamInterface<Defekt> {};

TEST_P(ReportFault, IsReportedAndPrintsNothingMore) {
    const Defekt& f = GetParam();
    stoere(f);
    memodatei(3, memotest::zeilen({"abc"}));
    model::plitrec r = eintrag({.Titel = "Alpha", .Name = "Meier", .nummer = 3});
    treffer(r);
    const std::vector<std::function<Outcome()>> berichte = {
        print::Gesamtliste_drucken, print::Suchliste_drucken,
        [r] { return print::Datensatz_drucken(r, false); },
        [r] { return print::Datensatz_drucken(r, true); }};
    for (const auto& bericht : berichte) EXPECT_EQ(bericht(), f.ergebnis);
    // Only a job that started holds the report's text.
    const bool gestartet = f.ergebnis == Outcome::notFinished;
    ASSERT_EQ(drucker.jobs().size(), gestartet ? berichte.size() : 0u);
    for (const auto& job : drucker.jobs()) EXPECT_FALSE(job.text.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportFault, ::testing::ValuesIn(defekte),
                         testnames::by(&Defekt::was));

}  // namespace
