// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/import.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <charconv>
#include <new>
#include <optional>

#include "model/cp1252.h"
#include "model/litrec.h"
#include "search/date_form.h"
#include "tool/csv_format.h"
#include "tool/csv_reader.h"
#include "tool/memo_text.h"

namespace tool {

namespace {

// The most characters each column's field holds in the file.
constexpr std::array<int, 12> capacity = {
    model::maxTitel,      model::maxName,       model::maxVorname,     model::maxVerlag,
    model::maxDiskriptor, model::maxDiskriptor, model::maxDiskriptor,  model::maxDiskriptor,
    model::maxDiskriptor, model::maxISBN,       model::maxAbgabeDatum, model::maxSignatur};
constexpr std::size_t titel = 0, name = 1, abgdatum = 10;

std::string where(std::size_t line, std::string_view column) {
    std::string w = "Zeile " + std::to_string(line);
    if (!column.empty()) w.append(", Spalte ").append(column);
    return w + ": ";
}

struct Columns {
    char separator = ',';
    std::size_t count = 12;
    std::optional<std::size_t> memoNr, memo;
};

// The columns of a header row, when it is the export's: the twelve fields, then
// Memo-Nr and Memo, each of them optional.
std::optional<Columns> columnsOf(const CsvRow& row, char separator) {
    const auto& f = row.fields;
    if (!row.error.empty() || f.size() < fieldColumns.size() || f.size() > fieldColumns.size() + 2)
        return std::nullopt;
    for (std::size_t i = 0; i < fieldColumns.size(); ++i)
        if (f[i] != fieldColumns[i]) return std::nullopt;
    Columns c{separator, f.size(), {}, {}};
    std::size_t i = fieldColumns.size();
    if (i < f.size() && f[i] == memoNrColumn) c.memoNr = i++;
    if (i < f.size() && f[i] == memoColumn) c.memo = i++;
    if (i != f.size()) return std::nullopt;
    return c;
}

// The Windows-1252 bytes of a field, or why it has none.
std::optional<std::string> windows1252(const std::string& utf8, std::string& why) {
    if (std::optional<std::string> bytes = model::utf8ToCp1252(utf8)) {
        if (bytes->find('\0') != std::string::npos) {
            why = "Ein NUL-Zeichen kann kein Feld halten.";
            return std::nullopt;
        }
        return bytes;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (decode.hasError()) {
        why = "Der Text ist kein gültiges UTF-8; die Datei muss in UTF-8 gespeichert sein.";
        return std::nullopt;
    }
    for (const uint u : text.toUcs4()) {
        const char32_t c = u;
        if (model::unicodeToCp1252(c)) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        why = "Das Zeichen „" + QString::fromUcs4(&c, 1).toStdString() + "“ (" + code +
              ") gibt es in Windows-1252 nicht.";
        return std::nullopt;
    }
    why = "Der Text lässt sich nicht in Windows-1252 schreiben.";
    return std::nullopt;
}

std::optional<std::uint16_t> memoNumber(std::string_view text) {
    if (text.empty()) return 0;
    unsigned value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (err != std::errc() || end != text.data() + text.size() || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

template <std::size_t N>
void put(std::array<char, N>& field, const std::string& bytes) {
    model::setText(field, bytes);
}

}  // namespace

ImportPlan planImport(std::string_view csv, bool numberMemos) {
    ImportPlan plan;
    csv = withoutBom(csv);

    std::optional<Columns> cols;
    for (char sep : {',', ';'}) {
        CsvReader header(csv, sep);
        CsvRow row;
        if (header.next(row) && row.line == 1) cols = columnsOf(row, sep);
        if (cols) break;
    }
    if (!cols) {
        std::string h;
        for (std::string_view c : fieldColumns) h.append(c).append(",");
        plan.errors.push_back(
            where(1, {}) + "Die erste Zeile ist nicht die Kopfzeile des Exports. Erwartet wird " +
            h + std::string(memoNrColumn) + "," + std::string(memoColumn) +
            " (Memo-Nr und Memo dürfen fehlen; Trennzeichen Komma oder "
            "Semikolon).");
        return plan;
    }
    plan.hasMemoColumn = cols->memo.has_value();

    CsvReader reader(csv, cols->separator);
    CsvRow row;
    reader.next(row);  // the header
    std::uint16_t nextMemo = 0;
    while (reader.next(row)) {
        auto columnName = [&](std::size_t i) -> std::string_view {
            if (i < fieldColumns.size()) return fieldColumns[i];
            if (i == cols->memoNr) return memoNrColumn;
            if (i == cols->memo) return memoColumn;
            return {};
        };
        if (!row.error.empty()) {
            plan.errors.push_back(where(row.line, columnName(row.errorField)) + row.error);
            continue;
        }
        if (row.fields.size() != cols->count) {
            plan.errors.push_back(where(row.line, {}) + std::to_string(row.fields.size()) +
                                  " Felder statt " + std::to_string(cols->count) + ".");
            continue;
        }

        std::array<std::string, 12> bytes;
        for (std::size_t i = 0; i < fieldColumns.size(); ++i) {
            std::string why;
            std::optional<std::string> b = windows1252(row.fields[i], why);
            if (!b) {
                plan.errors.push_back(where(row.line, fieldColumns[i]) + why);
                continue;
            }
            const std::size_t most = static_cast<std::size_t>(capacity[i]);
            if (b->size() > most) {
                plan.errors.push_back(where(row.line, fieldColumns[i]) + std::to_string(b->size()) +
                                      " Zeichen; das Feld hält höchstens " + std::to_string(most) +
                                      ".");
                continue;
            }
            if ((i == titel || i == name) && b->empty())
                plan.errors.push_back(where(row.line, fieldColumns[i]) +
                                      "Das Feld ist leer; Titel und Name müssen angegeben sein.");
            bytes[i] = std::move(*b);
        }
        const std::string& datum = bytes[abgdatum];
        if (!datum.empty() && !(datum.size() == 8 && search::hasDateForm(datum)))
            plan.warnings.push_back(
                where(row.line, fieldColumns[abgdatum]) + "„" + row.fields[abgdatum] +
                "“ hat nicht die Form TT.MM.JJ und wird so übernommen; die Suche nach "
                "überfälligen Büchern liest es nicht als dieses Datum.");

        std::uint16_t nummer = 0;
        if (cols->memoNr && !numberMemos) {
            const std::string& t = row.fields[*cols->memoNr];
            if (std::optional<std::uint16_t> n = memoNumber(t))
                nummer = *n;
            else
                plan.errors.push_back(where(row.line, memoNrColumn) + "„" + t +
                                      "“ ist keine Zahl von 0 bis 65535.");
        }
        std::string memoText;
        if (cols->memo && numberMemos && !row.fields[*cols->memo].empty()) {
            std::string why;
            if (std::optional<std::string> b = windows1252(row.fields[*cols->memo], why)) {
                // A text of nothing but line breaks is no memo: it would read back empty.
                memoText = storedMemoText(*b);
                if (hasLongLine(memoText))
                    plan.warnings.push_back(where(row.line, memoColumn) +
                                            "Eine Zeile ist länger als " +
                                            std::to_string(memo::maxLineText) +
                                            " Zeichen; sie wird wie im Memo-Editor auf mehrere "
                                            "Zeilen verteilt.");
            } else {
                plan.errors.push_back(where(row.line, memoColumn) + why);
            }
        }
        if (!memoText.empty()) {
            if (nextMemo == UINT16_MAX)
                plan.errors.push_back(where(row.line, memoColumn) +
                                      "Mehr als 65535 Memos haben keine Nummern.");
            else
                nummer = ++nextMemo;
        }

        // Once a row is at fault nothing is made, but every further row is checked.
        if (!plan.errors.empty()) continue;
        auto* r = new (std::nothrow) model::tlitrec;
        if (r == nullptr) {
            plan.errors.push_back(where(row.line, {}) + "Kein Speicher für den Datensatz.");
            continue;
        }
        put(r->Titel, bytes[0]);
        put(r->Name, bytes[1]);
        put(r->Vorname, bytes[2]);
        put(r->Verlag, bytes[3]);
        for (int d = 1; d <= 5; ++d) put(r->diskriptor[d], bytes[3 + static_cast<std::size_t>(d)]);
        put(r->ISBN, bytes[9]);
        put(r->Abgdatum, bytes[10]);
        put(r->signatur, bytes[11]);
        r->nummer = nummer;
        model::appendRecord(r);
        ++plan.records;
        if (!numberMemos && nummer > plan.maxMemoZahl) plan.maxMemoZahl = nummer;
        if (!memoText.empty()) plan.memos.emplace_back(nummer, std::move(memoText));
    }
    if (numberMemos) plan.maxMemoZahl = nextMemo;
    return plan;
}

}  // namespace tool
