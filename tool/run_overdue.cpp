// SPDX-License-Identifier: GPL-3.0-or-later
// overdue: the program's overdue search on a given day, for a person or a script.
// Its status says what a daily job needs to know: 0 books are due, 1 none is, 2 the
// call or a file was at fault.

#include <algorithm>
#include <vector>

#include "model/litrec.h"
#include "search/suchen.h"
#include "storage/messages.h"
#include "storage/record_file.h"
#include "tool/calendar_day.h"
#include "tool/cli.h"
#include "tool/output.h"
#include "tool/reports.h"

namespace cli {

namespace {

constexpr int noneOverdue = 1;

// The day asked for with --date, or today; nothing (after a message) for a date
// that is none.
std::optional<tool::CalendarDay> dayAskedFor(const Args& a, int& status) {
    const std::optional<std::string> date = a.value("date");
    if (!date) return tool::today();
    const std::optional<tool::CalendarDay> day = tool::dayFromText(*date);
    if (!day) {
        status = usageError(
            a, "--date erwartet ein Datum TT.MM.JJJJ, etwa 05.03.1996, nicht „" + *date + "“.");
        return std::nullopt;
    }
    return day;
}

// 0 when the options go together; the CSV options ask for --csv.
int checkOptions(const Args& a) {
    if (const std::optional<std::string> sort = a.value("sort"); sort && *sort != "date")
        return usageError(a, "--sort kennt nur date, nicht „" + *sort + "“.");
    if (!a.isSet("csv"))
        for (const char* o : {"separator", "bom", "crlf", "quote-all", "output"})
            if (a.isSet(o)) return usageError(a, "--" + std::string(o) + " gilt nur mit --csv.");
    return success;
}

// The hits of the overdue search on day, in the order the program shows them, or
// with --sort date by return date, the earliest first (equal dates in that order).
std::vector<const model::tlitrec*> overdueOn(model::Catalogue& catalogue,
                                             const tool::CalendarDay& day, bool byDate) {
    search::findOverdue(catalogue, search::dayNumber(day.year, day.month, day.day));
    std::vector<const model::tlitrec*> hits;
    for (model::psuchrec h = catalogue.sanfang; h != nullptr; h = h->next)
        hits.push_back(h->pElement);
    if (byDate) {
        const int year = day.year;
        std::stable_sort(hits.begin(), hits.end(), [year](const auto* x, const auto* y) {
            return search::dueDay(x->Abgdatum, year) < search::dueDay(y->Abgdatum, year);
        });
    }
    return hits;
}

// The list for a person: the day first, then a line per book, each followed by its
// memo's lines, indented, with --with-memos.
int writePlain(const Args& a, memo::MemoFiles& memos, const tool::CalendarDay& day,
               const std::vector<const model::tlitrec*>& hits) {
    tool::Output out;
    out.open({});
    out.write("Bücher mit Abgabedatum bis zum " + tool::dayText(day) + ":\n");
    const bool withMemos = a.isSet("with-memos");
    for (const model::tlitrec* r : hits) {
        if (!out.write(tool::overdueLine(*r))) break;
        if (withMemos) out.write(tool::indented(memoText(memos, *r, "die Liste zeigt es nicht")));
    }
    if (const storage::Code code = out.finish(); code != storage::ok)
        return fail(fileError, storage::Fehlerauswertung(code));
    return success;
}

}  // namespace

int runOverdue(const Args& a) {
    int status = checkOptions(a);
    if (status != success) return status;
    const std::optional<tool::CalendarDay> day = dayAskedFor(a, status);
    if (!day) return status;
    const std::optional<tool::CsvFormat> format = csvFormat(a, status);
    if (!format) return status;
    if (status = refuseOutputOverCatalogue(a); status != success) return status;
    Workspace w;
    if (status = openCatalogue(a, w); status != success) return status;

    const std::vector<const model::tlitrec*> hits =
        overdueOn(w.catalogue, *day, a.value("sort").has_value());
    if (a.isSet("csv"))
        status = writeCsv(a, w.memos, *format, [&](const auto& row) {
            for (const model::tlitrec* r : hits)
                if (!row(*r)) break;
            return storage::ok;
        });
    else
        status = writePlain(a, w.memos, *day, hits);
    if (status != success) return status;
    return hits.empty() ? noneOverdue : success;
}

}  // namespace cli
