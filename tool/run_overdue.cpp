// SPDX-License-Identifier: GPL-3.0-or-later
// overdue: the program's overdue search on a given day, for a person or a script.

#include <QDate>
#include <QString>

#include "model/litrec.h"
#include "search/suchen.h"
#include "storage/messages.h"
#include "storage/record_file.h"
#include "tool/cli.h"
#include "tool/output.h"
#include "tool/reports.h"

namespace cli {

namespace {

// overdue's answer when nothing is due, for a daily job that mails only on 0.
constexpr int noneOverdue = 1;

}  // namespace

int runOverdue(const Args& a) {
    QDate day = QDate::currentDate();
    if (const std::optional<std::string> date = a.value("date")) {
        day = QDate::fromString(QString::fromStdString(*date), "dd.MM.yyyy");
        if (!day.isValid())
            return usageError(
                a, "--date erwartet ein Datum TT.MM.JJJJ, etwa 05.03.1996, nicht „" + *date + "“.");
    }
    const bool csv = a.isSet("csv");
    if (!csv)
        for (const char* o : {"separator", "bom", "crlf", "with-memos", "output"})
            if (a.isSet(o)) return usageError(a, "--" + std::string(o) + " gilt nur mit --csv.");
    int status = success;
    const std::optional<tool::CsvFormat> format = csvFormat(a, status);
    if (!format) return status;
    if (status = refuseOutputOverCatalogue(a); status != success) return status;
    if (status = openCatalogue(a); status != success) return status;

    model::Namearray name{};
    model::Titelarray titel{};
    search::suchdiskriptorarray disk;
    search::Suchen(name, titel, disk, search::dayNumber(day.year(), day.month(), day.day()),
                   search::overdue);
    auto hits = [](const auto& row) {
        for (model::psuchrec h = model::sanfang; h != nullptr; h = h->next)
            if (!row(*h->pElement)) return;
    };
    if (csv) {
        status = writeCsv(a, *format, hits);
    } else {
        tool::Output out;
        out.open({});
        hits([&](const model::tlitrec& r) { return out.write(tool::overdueLine(r)); });
        if (const storage::Code code = out.finish(); code != storage::ok)
            status = fail(fileError, storage::Fehlerauswertung(code));
    }
    if (status != success) return status;
    return model::sanfang != nullptr ? success : noneOverdue;
}

}  // namespace cli
