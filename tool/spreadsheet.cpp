// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/spreadsheet.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tool {

namespace {

// ---- writing ---------------------------------------------------------------------------

// Text as a spreadsheet's XML must hold it to read it back as it was: a CR as a
// character reference (a raw one would become a line feed), and for OpenDocument
// tabs and runs of blanks as their elements and each line as a paragraph of the
// text:p element the text is written in.
void writeText(QXmlStreamWriter& xml, const QString& text, bool odf) {
    // Plain characters gather here and go out in one piece. Each branch that writes an element or
    // a reference flushes first, or the text before it would land behind it.
    QString run;
    auto flush = [&] {
        if (!run.isEmpty()) xml.writeCharacters(run);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\r') {
            flush();
            xml.writeEntityReference("#13");
        } else if (odf && c == '\t') {
            flush();
            xml.writeEmptyElement("text:tab");
        } else if (odf && c == '\n') {
            // A line of a cell is a paragraph of its own, as Calc writes it.
            flush();
            // Closes the paragraph the caller or an earlier line opened and opens the next, so
            // that one text:p is open at any time and the caller's single writeEndElement closes
            // the last: "a\nb" gives two paragraphs.
            xml.writeEndElement();
            xml.writeStartElement("text:p");
        } else if (odf && c == ' ' && (i == 0 || text[i - 1] == ' ' || i + 1 == text.size())) {
            // A blank at either end or after another would be taken as layout.
            flush();
            // Counts the blanks from here on. In "a   b" the first blank follows a letter and goes
            // out as a plain character; the second starts this count, n becomes 2, and one text:s
            // with text:c="2" stands for the rest.
            qsizetype n = 1;
            while (i + n < text.size() && text[i + n] == ' ') ++n;
            xml.writeEmptyElement("text:s");
            // Without text:c the element means one blank, and odfParagraph reads it that way too.
            if (n > 1) xml.writeAttribute("text:c", QString::number(n));
            // The loop's own ++i steps over the last blank of the run.
            i += n - 1;
        } else {
            run += c;
        }
    }
    // Text after the last special character is still waiting in run.
    flush();
}

using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

// Opens an element and leaves it open: the caller owes one end for it. The attributes have to be
// written before any content, because the writer closes the start tag as soon as content follows.
void start(QXmlStreamWriter& x, const char* name, Attributes attributes = {}) {
    x.writeStartElement(name);
    for (const auto& [key, value] : attributes) x.writeAttribute(key, value);
}

// Closes the innermost open elements, as many as elements says. The count has to match the starts
// still open at that point, so an element added or removed above a call with a number changes that
// number.
void end(QXmlStreamWriter& x, int elements = 1) {
    for (int i = 0; i < elements; ++i) x.writeEndElement();
}

// The worksheet and the shared strings take the namespace from here; the constant workbook and
// styles parts spell it out themselves and have to agree with it.
constexpr const char* spreadsheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* officeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

// Runs body at once on a writer that fills a byte array, between the XML declaration and the end
// of the document. body may therefore capture local variables by reference, and has to write
// exactly one root element.
QByteArray xmlOf(const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.writeStartDocument();
    body(xml);
    xml.writeEndDocument();
    return bytes;
}

// Builds content.xml: the bold style first, then a single table with one row element per entry of
// rows. Rows may differ in length, since each writes just the cells it has. With no rows the table
// is still written, only empty.
QByteArray odsContent(const SheetRows& rows) {
    return xmlOf([&](QXmlStreamWriter& x) {
        x.writeStartElement("office:document-content");
        x.writeAttribute("xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0");
        x.writeAttribute("xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0");
        x.writeAttribute("xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0");
        x.writeAttribute("xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0");
        x.writeAttribute("xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
        x.writeAttribute("office:version", "1.2");
        x.writeStartElement("office:automatic-styles");
        x.writeStartElement("style:style");
        // The header cells below refer to this style by its name, so the two strings have to stay
        // the same.
        x.writeAttribute("style:name", "kopf");
        x.writeAttribute("style:family", "table-cell");
        // An empty element takes the attributes written after it but needs no end of its own; the
        // two ends that follow belong to style:style and office:automatic-styles.
        x.writeEmptyElement("style:text-properties");
        x.writeAttribute("fo:font-weight", "bold");
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement("office:body");
        x.writeStartElement("office:spreadsheet");
        x.writeStartElement("table:table");
        x.writeAttribute("table:name", "Katalog");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            x.writeStartElement("table:table-row");
            for (const QString& cell : rows[r]) {
                x.writeStartElement("table:table-cell");
                if (r == 0) x.writeAttribute("table:style-name", "kopf");
                x.writeAttribute("office:value-type", "string");
                // writeText relies on this open paragraph: at a line feed it closes it and opens
                // another. An empty cell keeps one empty paragraph.
                x.writeStartElement("text:p");
                writeText(x, cell, true);
                x.writeEndElement();
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        // Closes table:table, office:spreadsheet, office:body and the root.
        end(x, 4);
    });
}

// The view settings that freeze the first row.
QByteArray odsSettings() {
    return xmlOf([](QXmlStreamWriter& x) {
        start(x, "office:document-settings",
              {{"xmlns:office", officeNs},
               {"xmlns:config", "urn:oasis:names:tc:opendocument:xmlns:config:1.0"},
               {"office:version", "1.2"}});
        start(x, "office:settings");
        start(x, "config:config-item-set", {{"config:name", "ooo:view-settings"}});
        start(x, "config:config-item-map-indexed", {{"config:name", "Views"}});
        start(x, "config:config-item-map-entry");
        start(x, "config:config-item-map-named", {{"config:name", "Tables"}});
        // The settings apply to the table of this name, so it has to equal the table:name written
        // in odsContent.
        start(x, "config:config-item-map-entry", {{"config:name", "Katalog"}});
        const struct {
            const char* name;
            const char* type;
            const char* value;
        } items[] = {{"VerticalSplitMode", "short", "2"},
                     {"VerticalSplitPosition", "int", "1"},
                     {"ActiveSplitRange", "short", "2"},
                     {"PositionTop", "int", "0"},
                     {"PositionBottom", "int", "1"}};
        for (const auto& item : items) {
            start(x, "config:config-item",
                  {{"config:name", item.name}, {"config:type", item.type}});
            x.writeCharacters(item.value);
            end(x);
        }
        // The seven elements opened before the loop: the root, the settings, the item set, the
        // indexed map, its entry, the named map and its entry.
        end(x, 7);
    });
}

// Lists the members of the .ods archive with their media types. A member that sheetFile adds for
// OpenDocument needs its line here too, apart from mimetype and the manifest itself.
QByteArray odsManifest() {
    return xmlOf([](QXmlStreamWriter& x) {
        start(x, "manifest:manifest",
              {{"xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"},
               {"manifest:version", "1.2"}});
        const struct {
            const char* path;
            const char* type;
        } entries[] = {{"/", "application/vnd.oasis.opendocument.spreadsheet"},
                       {"content.xml", "text/xml"},
                       {"settings.xml", "text/xml"}};
        for (const auto& e : entries) {
            x.writeEmptyElement("manifest:file-entry");
            x.writeAttribute("manifest:full-path", e.path);
            x.writeAttribute("manifest:media-type", e.type);
        }
        x.writeEndElement();
    });
}

// The name of a column as Excel counts them: A … Z, AA …
QString columnName(std::size_t i) {
    QString name;
    // Letters are digits from 1 to 26 without a zero, hence the shift by one before each division.
    // For i = 27 the loop starts at 28: 27 % 26 = 1 gives B, 27 / 26 = 1 goes round again and
    // gives A in front, so AB. columnOf is the way back.
    for (++i; i > 0; i = (i - 1) / 26) name.prepend(QChar('A' + static_cast<int>((i - 1) % 26)));
    return name;
}

// Fills two parts that belong together: strings holds the text of each cell, sheet holds only
// indexes into it. Both passes walk the rows in the same order, row by row and left to right, and
// that order alone ties an index to its text.
void xlsxSheetAndStrings(const SheetRows& rows, QByteArray& sheet, QByteArray& strings) {
    std::size_t count = 0;
    strings = xmlOf([&](QXmlStreamWriter& x) {
        start(x, "sst", {{"xmlns", spreadsheetNs}});
        for (const auto& row : rows)
            for (const QString& cell : row) {
                // Each cell gets an entry of its own, equal or empty texts included. Leaving out a
                // duplicate here would shift the index of every later cell.
                x.writeStartElement("si");
                x.writeStartElement("t");
                // Without this, blanks at the ends of a text could be dropped by the program that
                // opens the file.
                x.writeAttribute("xml:space", "preserve");
                writeText(x, cell, false);
                x.writeEndElement();
                x.writeEndElement();
                ++count;
            }
        x.writeEndElement();
    });
    // Counts cells as the string pass did. With a header of three cells, the first cell of the
    // second row refers to string 3.
    std::size_t next = 0;
    sheet = xmlOf([&](QXmlStreamWriter& x) {
        start(x, "worksheet", {{"xmlns", spreadsheetNs}});
        // The view has to come before sheetData, as the schema fixes the order of a worksheet's
        // children. One row is split off and A2 is the first cell of the part that scrolls.
        start(x, "sheetViews");
        start(x, "sheetView", {{"workbookViewId", "0"}});
        x.writeEmptyElement("pane");
        x.writeAttribute("ySplit", "1");
        x.writeAttribute("topLeftCell", "A2");
        x.writeAttribute("activePane", "bottomLeft");
        x.writeAttribute("state", "frozen");
        x.writeEndElement();
        x.writeEndElement();
        x.writeStartElement("sheetData");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            x.writeStartElement("row");
            // Rows are counted from 1 in the file and from 0 here, so the header is row 1 and its
            // first cell A1.
            x.writeAttribute("r", QString::number(r + 1));
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                x.writeStartElement("c");
                x.writeAttribute("r", columnName(c) + QString::number(r + 1));
                // Type s makes the content of v an index into the shared strings, not a number to
                // show.
                x.writeAttribute("t", "s");
                // Index 1 is the bold format in the cellXfs of xlsxStyles. The other cells name no
                // format and so get index 0, the plain one.
                if (r == 0) x.writeAttribute("s", "1");
                x.writeTextElement("v", QString::number(next++));
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
    });
}

// Gives the type of each part of the package: .rels and .xml by extension, the four parts under xl
// by name. These names have to match the member names sheetFile uses, with a slash in front.
const char xlsxTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/sharedStrings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/"
    ">"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";
// Where a reader enters the package: the relation of type officeDocument leads to the workbook.
const char xlsxRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
// Names the one sheet and points to its part through rId1, which xlsxWorkbookRels resolves. The
// two ids have to agree.
const char xlsxWorkbook[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"Katalog\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// Targets count from the folder of the workbook, so worksheets/sheet1.xml means
// xl/worksheets/sheet1.xml in the archive.
const char xlsxWorkbookRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";
// Two cell formats, both text ("@", number format 49): plain and bold for the header.
const char xlsxStyles[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
    "<borders count=\"1\"><border/></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs count=\"2\">"
    "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"49\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
    "applyNumberFormat=\"1\" applyFont=\"1\"/></cellXfs></styleSheet>";

// Adds one member to the open archive, deflated unless stored is set. The members are written one
// after another, so each is closed before the next begins. False when the member could not be
// opened, written in full or closed.
bool addFile(QuaZip& zip, const QString& name, const QByteArray& bytes, bool stored = false) {
    QuaZipFile file(&zip);
    QuaZipNewInfo info(name);
    info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, stored ? 0 : Z_DEFLATED,
                   stored ? 0 : Z_DEFAULT_COMPRESSION))
        return false;
    // A short write counts as a failure, since the member would be cut off.
    const bool whole = file.write(bytes) == bytes.size();
    file.close();
    // The error is asked after close, because closing finishes the member and can fail as well.
    return whole && file.getZipError() == ZIP_OK;
}

}  // namespace

// Builds the archive in memory and gives its bytes, or none at all when a step fails, so callers
// test for an empty result. The order of members matters only for OpenDocument.
QByteArray sheetFile(SheetKind kind, const SheetRows& rows) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    // The archive grows inside bytes by way of the buffer, so no file is touched here.
    if (!zip.open(QuaZip::mdCreate)) return {};
    bool ok = true;
    if (kind == SheetKind::ods) {
        // The mimetype comes first and uncompressed, so that the file tells its kind.
        ok = addFile(zip, "mimetype", "application/vnd.oasis.opendocument.spreadsheet", true) &&
             addFile(zip, "META-INF/manifest.xml", odsManifest()) &&
             addFile(zip, "content.xml", odsContent(rows)) &&
             addFile(zip, "settings.xml", odsSettings());
    } else {
        QByteArray sheet, strings;
        xlsxSheetAndStrings(rows, sheet, strings);
        // The chain ends at the first member that fails. The texts and the sheet that refers to
        // them come from the same call and have to be stored together.
        ok = addFile(zip, "[Content_Types].xml", xlsxTypes) &&
             addFile(zip, "_rels/.rels", xlsxRels) &&
             addFile(zip, "xl/workbook.xml", xlsxWorkbook) &&
             addFile(zip, "xl/_rels/workbook.xml.rels", xlsxWorkbookRels) &&
             addFile(zip, "xl/styles.xml", xlsxStyles) &&
             addFile(zip, "xl/sharedStrings.xml", strings) &&
             addFile(zip, "xl/worksheets/sheet1.xml", sheet);
    }
    // Closing writes the directory of the archive, without which the bytes are no readable ZIP. It
    // therefore comes before the last error check and before bytes is returned.
    zip.close();
    if (!ok || zip.getZipError() != ZIP_OK) return {};
    return bytes;
}

// ---- reading ---------------------------------------------------------------------------

namespace {

// Reads a whole member into memory, unpacked. No value means it is absent or cannot be opened; an
// empty member gives empty bytes instead. The call moves the archive's current file, and the bytes
// stay usable after that.
std::optional<QByteArray> member(QuaZip& zip, const QString& name) {
    if (!zip.setCurrentFile(name)) return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    file.close();
    return bytes;
}

// Rows that end with their last cell that holds something; cells and rows that are
// empty are added only once something follows them, so that the thousands of empty
// columns a sheet may declare cost nothing.
class RowBuilder {
  public:
    // Takes the next cell of the current row, repeat times over. Empty cells are only counted; the
    // first cell with text writes them out before itself. After an empty cell with repeat 3, "x"
    // makes the row "", "", "", "x".
    void cell(const QString& text, qsizetype repeat = 1) {
        if (text.isEmpty()) {
            pendingCells_ += repeat;
            return;
        }
        // Has to run before rows_.back(): it puts the skipped rows in place and opens the row this
        // cell belongs to.
        flushRows();
        auto& row = rows_.back();
        row.insert(row.end(), static_cast<std::size_t>(pendingCells_), QString());
        pendingCells_ = 0;
        // The repeat count comes from the file, so the copies of a filled cell stop at 16384.
        row.insert(row.end(), static_cast<std::size_t>(std::min<qsizetype>(repeat, 1 << 14)), text);
    }
    // Ends the current row, which stands repeat times in the sheet. It has to be called for empty
    // rows too, as they keep the rows after them in their place.
    void endRow(qsizetype repeat = 1) {
        // Empty cells still waiting are those after the last filled one, and they are dropped
        // here.
        pendingCells_ = 0;
        if (open_) {
            open_ = false;
            // The row itself is already in rows_, so one less is left to add: a repeat of 3 adds
            // two copies.
            if (--repeat <= 0) return;
            // A repeated row with content: the same row again.
            for (qsizetype i = 0; i < std::min<qsizetype>(repeat, 1 << 14); ++i)
                rows_.push_back(rows_.back());
            return;
        }
        // No cell with text came, so the row is only counted; flushRows adds it if a filled one
        // follows.
        pendingRows_ += repeat;
    }
    // Hands the rows over and leaves the builder without them, so it is the last call. Empty rows
    // still counted at that point are lost on purpose: they are the end of the sheet.
    SheetRows take() { return std::move(rows_); }

  private:
    // Makes sure a row is open to take cells. The first filled cell of a row adds the empty rows
    // counted before it and then the row itself; later cells of that row find it open and change
    // nothing.
    void flushRows() {
        if (open_) return;
        rows_.insert(rows_.end(), static_cast<std::size_t>(pendingRows_), {});
        pendingRows_ = 0;
        rows_.emplace_back();
        open_ = true;
    }
    SheetRows rows_;
    // Empty cells of the current row and empty rows of the sheet that were seen but are not yet in
    // rows_.
    qsizetype pendingCells_ = 0, pendingRows_ = 0;
    // True from the first filled cell of a row to its endRow; rows_.back() is the current row only
    // in that time.
    bool open_ = false;
};

// The text of an OpenDocument paragraph, its tab, line break and blank elements
// turned back into characters.
QString odfParagraph(QXmlStreamReader& xml) {
    QString text;
    // The start of the paragraph has been read already, so it counts as open. Nested elements such
    // as spans raise the depth and their text is kept; the loop ends at the paragraph's own end,
    // or at the end or an error of the document.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                if (xml.name() == u"tab") text += '\t';
                if (xml.name() == u"line-break") text += '\n';
                if (xml.name() == u"s") {
                    // A missing count stands for a single blank.
                    const auto c = xml.attributes().value("text:c");
                    text += QString(c.isEmpty() ? 1 : c.toInt(), ' ');
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
                text += xml.text();
                break;
            default:
                break;
        }
    }
    return text;
}

// A cell hidden under a merged one has an element name of its own but ends a cell just the same.
bool isCellEnd(const QXmlStreamReader& xml) {
    return xml.isEndElement() &&
           (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell");
}

// The value of an OpenDocument cell that has just started: the number or date it holds
// (a number keeps what Calc stored, not what it shows), otherwise its paragraphs, one
// line each. Reads up to the cell's end.
QString odsCell(QXmlStreamReader& xml) {
    // The attributes belong to the start element and have to be taken before the first readNext
    // moves on.
    const auto a = xml.attributes();
    const auto type = a.value("office:value-type");
    QString value;
    if (type == u"float" || type == u"percentage" || type == u"currency")
        value = a.value("office:value").toString();
    else if (type == u"date")
        value = a.value("office:date-value").left(10).toString();
    QString text;
    bool firstParagraph = true;
    while (!xml.atEnd()) {
        xml.readNext();
        if (isCellEnd(xml)) break;
        if (xml.isStartElement() && xml.name() == u"p") {
            if (!firstParagraph) text += '\n';
            firstParagraph = false;
            text += odfParagraph(xml);
        }
    }
    // A stored value wins over the shown text. Cells of other types, or typed ones without a
    // value, give their paragraphs.
    return value.isEmpty() ? text : value;
}

// The cells of an OpenDocument row that has just started, up to the row's end.
void odsRow(QXmlStreamReader& xml, RowBuilder& rows) {
    // A missing attribute converts to 0, which max turns into a single row.
    const qsizetype repeat =
        std::max(1, xml.attributes().value("table:number-rows-repeated").toInt());
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"table-row") break;
        if (!xml.isStartElement()) continue;
        if (xml.name() != u"table-cell" && xml.name() != u"covered-table-cell") continue;
        // Read before odsCell, which moves the reader to the end of the cell. Covered cells are
        // passed on as well, or the cells to their right would slip to the left.
        const qsizetype cells =
            std::max(1, xml.attributes().value("table:number-columns-repeated").toInt());
        rows.cell(odsCell(xml), cells);
    }
    rows.endRow(repeat);
}

// The rows of the first table of an OpenDocument spreadsheet's content.xml.
SheetRows readOds(const QByteArray& content, std::string& error) {
    // Rows are found at whatever depth they stand in the table, so those inside a group of header
    // rows count too. On broken XML error is set, and the rows read up to there are still
    // returned.
    QXmlStreamReader xml(content);
    RowBuilder rows;
    bool inTable = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Ends at the close of the first table, or at a further table element met inside it.
        if (xml.name() == u"table" && (xml.isEndElement() || inTable)) break;
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"table")
            inTable = true;
        else if (inTable && xml.name() == u"table-row")
            odsRow(xml, rows);
    }
    if (xml.hasError())
        error = "content.xml ist kein lesbares XML: " + xml.errorString().toStdString();
    return rows.take();
}

// The index of a cell's column from its reference (B7 → 1); -1 without one.
qsizetype columnOf(QStringView ref) {
    // Reads the letters as a number to base 26 with digits from 1 to 26 and stops at the first
    // other character. For AA7 it goes 1, then 1 * 26 + 1 = 27, and 26 is returned, counted from
    // 0.
    qsizetype col = 0, letters = 0;
    for (QChar c : ref) {
        if (c < 'A' || c > 'Z') break;
        col = col * 26 + (c.unicode() - 'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : col - 1;
}

// The text of a shared string or an inline string: its t elements, runs included.
QString xlsxString(QXmlStreamReader& xml, QStringView end) {
    // end is the name of the element the caller has just entered, si or is, and the loop stops
    // where it closes. Formatted text is split into runs with a t each, which are joined here.
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == end) break;
        // rPh holds a phonetic reading of the text in t elements of its own; unless skipped, it
        // would be added to the text.
        if (xml.isStartElement() && xml.name() == u"rPh") xml.skipCurrentElement();
        if (xml.isStartElement() && xml.name() == u"t") text += xml.readElementText();
    }
    return text;
}

// The workbook's shared strings, in their order.
std::vector<QString> sharedStrings(QuaZip& zip) {
    // Cells refer to these by position, so each si gives one entry, even an empty one. Without the
    // member the list is empty.
    std::vector<QString> shared;
    if (const auto strings = member(zip, "xl/sharedStrings.xml")) {
        QXmlStreamReader xml(*strings);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                shared.push_back(xlsxString(xml, u"si"));
    }
    return shared;
}

// The member that holds the first sheet of the workbook, found by its relation.
QString firstSheet(QuaZip& zip) {
    // The usual place, kept when the workbook or its relations do not lead to another.
    QString target = "xl/worksheets/sheet1.xml";
    const auto book = member(zip, "xl/workbook.xml");
    if (!book) return target;
    QXmlStreamReader xml(*book);
    QString id;
    // Stops at the first sheet with an id. The attribute is matched by its local name, so the
    // prefix does not matter and sheetId is not taken for it.
    while (!xml.atEnd() && id.isEmpty())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            for (const auto& a : xml.attributes())
                if (a.name() == u"id") id = a.value().toString();
    const auto rels = member(zip, "xl/_rels/workbook.xml.rels");
    if (!rels || id.isEmpty()) return target;
    QXmlStreamReader r(*rels);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship" &&
            r.attributes().value("Id") == id) {
            const QString t = r.attributes().value("Target").toString();
            // A target with a leading slash counts from the root of the archive, others from xl:
            // worksheets/sheet2.xml becomes xl/worksheets/sheet2.xml.
            target = t.startsWith('/') ? t.mid(1) : "xl/" + t;
        }
    return target;
}

// The text of a cell that has just started, a shared string looked up; reads up to the
// cell's end.
QString xlsxCell(QXmlStreamReader& xml, const std::vector<QString>& shared) {
    const QString type = xml.attributes().value("t").toString();
    QString value;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"c") break;
        if (xml.isStartElement() && xml.name() == u"v") value = xml.readElementText();
        if (xml.isStartElement() && xml.name() == u"is") value = xlsxString(xml, u"is");
    }
    // Numbers, inline strings and the results of formulas stand in the cell itself.
    if (type != "s") return value;
    const qsizetype i = value.toLongLong();
    // An index outside the list gives an empty cell.
    return i >= 0 && static_cast<std::size_t>(i) < shared.size()
               ? shared[static_cast<std::size_t>(i)]
               : QString();
}

// The cells of a sheet row that has just started, up to the row's end; a cell placed
// further right than the next column leaves empty cells before it.
void xlsxRow(QXmlStreamReader& xml, const std::vector<QString>& shared, RowBuilder& rows) {
    // The column the next cell has if it names none. After A1, a cell D1 finds column at 1 and
    // itself at 3: two empty cells go in before it, and column becomes 4.
    qsizetype column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"row") break;
        if (!xml.isStartElement() || xml.name() != u"c") continue;
        const qsizetype at = columnOf(xml.attributes().value("r"));
        if (at > column) rows.cell({}, at - column);
        column = (at >= 0 ? at : column) + 1;
        rows.cell(xlsxCell(xml, shared));
    }
    rows.endRow();
}

// The rows of the first sheet of an Office Open XML workbook.
SheetRows readXlsx(QuaZip& zip, std::string& error) {
    // The strings are read first, as the cells of the sheet hold only indexes into them.
    const std::vector<QString> shared = sharedStrings(zip);
    const QString target = firstSheet(zip);
    const auto sheet = member(zip, target);
    if (!sheet) {
        error = "Die Tabelle " + target.toStdString() + " fehlt in der Datei.";
        return {};
    }
    QXmlStreamReader xml(*sheet);
    RowBuilder rows;
    qsizetype rowNumber = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"row") continue;
        // Rows left out of the file are empty rows.
        const qsizetype r = xml.attributes().value("r").toLongLong();
        // After row 2, a row numbered 5 adds 5 - 2 - 1 = 2 empty rows. The row before is closed by
        // then, so this only counts them.
        if (r > rowNumber + 1) rows.endRow(r - rowNumber - 1);
        rowNumber = r > 0 ? r : rowNumber + 1;
        xlsxRow(xml, shared, rows);
    }
    if (xml.hasError())
        error = target.toStdString() + " ist kein lesbares XML: " + xml.errorString().toStdString();
    return rows.take();
}

}  // namespace

// Does not throw away rows when the XML breaks off: error is then set beside those read so far, so
// callers have to look at error first.
Sheet readSheet(const std::string& path) {
    Sheet sheet;
    QuaZip zip(QString::fromStdString(path));
    if (!zip.open(QuaZip::mdUnzip)) {
        sheet.error = "Die Datei ist keine Tabelle (.ods oder .xlsx): kein ZIP-Archiv.";
        return sheet;
    }
    // The kind is told by the members present, with OpenDocument tried first. For a workbook the
    // test only checks that a member exists; readXlsx looks up what it needs itself.
    if (const auto content = member(zip, "content.xml"))
        sheet.rows = readOds(*content, sheet.error);
    else if (zip.setCurrentFile("xl/workbook.xml") || zip.setCurrentFile("[Content_Types].xml"))
        sheet.rows = readXlsx(zip, sheet.error);
    else
        sheet.error =
            "Die Datei ist keine Tabelle (.ods oder .xlsx): sie hält weder "
            "content.xml noch xl/workbook.xml.";
    zip.close();
    return sheet;
}

}  // namespace tool
