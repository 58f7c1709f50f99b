// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/berichte.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "memo/memofile.h"
#include "printer/textprinter.h"

namespace print {

using model::plitrec;
using model::text;

namespace {

constexpr std::string_view heading = "Titel, Autor & Verlag";

// One print job on the default printer: bound, titled and opened when made; nothing
// is written to a job that did not start.
class Job {
  public:
    explicit Job(std::string_view jobTitle) : p_(platform::defaultPrinter()) {
        if (!p_.assign()) {
            state_ = Outcome::noPrinter;
            return;
        }
        p_.title(jobTitle);
        if (!p_.open()) state_ = Outcome::notStarted;
    }
    bool running() const { return state_ == Outcome::printed; }

    // Writes the parts one after the other and ends the line.
    void line(std::initializer_list<std::string_view> parts) {
        for (std::string_view t : parts) p_.write(t);
        p_.lineEnd();
    }
    void write(std::string_view s) { p_.write(s); }

    Outcome finish() {
        if (running() && !p_.close()) state_ = Outcome::notFinished;
        return state_;
    }

  private:
    platform::TextPrinter& p_;
    Outcome state_ = Outcome::printed;
};

// A line of the lists: title, surname and publisher, two blanks apart.
void listLine(Job& job, const model::tlitrec& r) {
    job.line({text(r.Titel), "  ", text(r.Name), "  ", text(r.Verlag)});
}

}  // namespace

Outcome Gesamtliste_drucken(const model::Catalogue& catalogue) {
    Job job("Gesamt");
    if (!job.running()) return job.finish();
    job.line({heading});
    for (plitrec p = catalogue.anfang; p != nullptr; p = p->next) listLine(job, *p);
    return job.finish();
}

Outcome Suchliste_drucken(const model::Catalogue& catalogue) {
    Job job("Suchlis");
    if (!job.running()) return job.finish();
    job.line({heading});
    for (model::psuchrec h = catalogue.sanfang; h != nullptr; h = h->next)
        listLine(job, *h->pElement);
    return job.finish();
}

Outcome Datensatz_drucken(memo::MemoFiles& memos, plitrec Element, bool withMemo) {
    // The memo file is opened before the printer; memo numbers start at 1, so an
    // entry with 0 has none.
    const std::uint16_t nummer = Element->nummer;
    const bool memoOpen = withMemo && nummer != 0 && memos.Memo_oeffnen(nummer) == 0;
    Job job("Derizir");
    if (!job.running()) {
        if (memoOpen) memos.Memo_schliessen();
        return job.finish();
    }
    const model::tlitrec& r = *Element;
    job.line({"Titel         : ", text(r.Titel)});
    job.line({"Name          : ", text(r.Name), "  ", text(r.Vorname)});
    job.line({"Verlag        : ", text(r.Verlag)});
    job.line({"Diskriptoren  : ", text(r.diskriptor[1])});
    for (int i = 2; i <= 5; ++i) job.line({"                ", text(r.diskriptor[i])});
    job.line({"ISBN - Nummer : ", text(r.ISBN)});
    job.line({"Abgabedatum   : ", text(r.Abgdatum)});
    job.line({"Signatur      : ", text(r.signatur)});
    if (memoOpen) {
        job.line({"Memo :        :"});
        // Each record as stored, up to its NUL (and never past the record): its own
        // CR LF ends the printed line.
        memo::MemoZeile zeile;
        memo::Code code;
        do {
            code = memos.lesen(zeile);
            if (code == 0 || code == memo::ende) job.write(memo::text(zeile));
        } while (code == 0);
        memos.Memo_schliessen();
    }
    return job.finish();
}

}  // namespace print
