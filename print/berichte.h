// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed reports: the whole list, the hit list and one entry, as plain text on
// the default printer (platform::defaultPrinter()), each as a print job of its own.
// No windows here; the print dialog shows what a failed job means to the user.

#include "memo/memofile.h"
#include "model/catalogue.h"

namespace print {

// How a report went. Anything but printed means the job did not come out whole.
enum class Outcome {
    printed,
    noPrinter,    // no default printer to bind to: nothing was printed
    notStarted,   // the job could not start: nothing was printed
    notFinished,  // the job was written but could not be finished
};

// Job "Gesamt": the heading, then title, surname and publisher of every entry from
// anfang on.
Outcome Gesamtliste_drucken(const model::Catalogue& catalogue);
// Job "Suchlis": the same for every hit from sanfang on; no hits, the heading alone.
Outcome Suchliste_drucken(const model::Catalogue& catalogue);
// Job "Derizir": every field of Element under its label and, when withMemo is set and
// the entry's memo file among memos opens, the memo's lines after the memo heading.
Outcome Datensatz_drucken(memo::MemoFiles& memos, model::plitrec Element, bool withMemo = true);

}  // namespace print
