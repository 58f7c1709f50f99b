// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reports under test: a catalogue in memory and a captured printer in place of the
// default one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memo/memofile.h"
#include "model/catalogue.h"
#include "print/berichte.h"
#include "printer/testing/capturedprinter.h"
#include "tests/memo/fixture.h"
#include "tests/storage/fixture.h"

namespace printtest {

// The fields of one entry, Windows-1252; descriptors 1 to 5.
struct Book {
    std::string Titel{}, Name{}, Vorname{}, Verlag{};
    std::vector<std::string> diskriptor{};
    std::string ISBN{}, Abgdatum{}, signatur{};
    std::uint16_t nummer = 0;
};

// A printer whose job cannot start, or cannot be finished.
class FailingPrinter : public platform::CapturedPrinter {
  public:
    bool failOpen = false;
    bool failClose = false;
    bool open() override { return !failOpen && CapturedPrinter::open(); }
    bool close() override { return CapturedPrinter::close() && !failClose; }
};

// The ways a printer fails, and what a report answers to each.
struct PrinterFault {
    const char* what;
    bool available, opens, closes;
    print::Outcome outcome;
    friend void PrintTo(const PrinterFault& d, std::ostream* os) { *os << d.what; }
};
inline const std::vector<PrinterFault> printerFaults = {
    {"no default printer", false, true, true, print::Outcome::noPrinter},
    {"the job does not start", true, false, true, print::Outcome::notStarted},
    {"the job does not finish", true, true, false, print::Outcome::notFinished},
};

class Report : public ::testing::Test {
  protected:
    void SetUp() override {
        model::setText(catalogue.memodir, dir.path().string());
        previous = platform::setPrinter(&printer);
    }
    void TearDown() override {
        platform::setPrinter(previous);
        // A report leaves no memo file open, whichever way it went.
        EXPECT_FALSE(files.fMemo.isOpen());
        files.Memo_schliessen();
    }

    // Writes memo file nummer into the memo directory, bytes as given.
    void writeMemo(int nummer, std::string_view bytes) const {
        fixture::writeFile(dir.file(std::to_string(nummer) + ".lit"), bytes);
    }

    void breakPrinter(const PrinterFault& d) {
        printer.setAvailable(d.available);
        printer.failOpen = !d.opens;
        printer.failClose = !d.closes;
    }

    // Appends an entry to the record list.
    model::plitrec addEntry(const Book& b) {
        auto* r = new model::tlitrec;
        model::setText(r->Titel, b.Titel);
        model::setText(r->Name, b.Name);
        model::setText(r->Vorname, b.Vorname);
        model::setText(r->Verlag, b.Verlag);
        for (std::size_t i = 0; i < b.diskriptor.size(); ++i)
            model::setText(r->diskriptor[static_cast<int>(i) + 1], b.diskriptor[i]);
        model::setText(r->ISBN, b.ISBN);
        model::setText(r->Abgdatum, b.Abgdatum);
        model::setText(r->signatur, b.signatur);
        r->nummer = b.nummer;
        catalogue.appendRecord(r);
        ++catalogue.flag.datensatzzahl;
        return r;
    }
    // Puts an entry at the head of the hit list, as the search does.
    void addHit(model::plitrec r) { catalogue.sanfang = catalogue.newHit(r, catalogue.sanfang); }

    model::Catalogue catalogue;
    memo::MemoFiles files{catalogue};
    fixture::TempDir dir;  // the memo directory
    FailingPrinter printer;
    platform::TextPrinter* previous = nullptr;  // put back after the test
};

}  // namespace printtest
