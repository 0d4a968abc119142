/*
 * Writes a prepared report to an XML file and reads it back. The file has a root with a version,
 * one page element for the paper, then one sheet per page holding item elements. An item's box,
 * colours and kind-specific settings are attributes, and its text, or its picture's JPEG bytes in
 * Base64, is the element's content. Saving asks the report's picture source for each picture once;
 * loading keeps the decoded pictures in one shared list and installs a picture function that finds
 * them by the number stored in each item's row. Errors throw ReportError with the path, and when
 * loading also with the line.
 */
#include "report/PreparedReportFile.h"
#include "report/ReportError.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>

namespace report {

namespace {

const QString kRoot = QStringLiteral("quillmoorPrepared");

// Maps each item kind to the name stored in the kind attribute; writing and reading both search
// this table, so a kind listed here is known to both.
constexpr struct
{
    PreparedItem::Kind kind;
    QLatin1StringView name;
} kKinds[] = {
    {PreparedItem::Kind::Text, QLatin1StringView("text")},
    {PreparedItem::Kind::Picture, QLatin1StringView("picture")},
    {PreparedItem::Kind::Line, QLatin1StringView("line")},
    {PreparedItem::Kind::Frame, QLatin1StringView("frame")},
};

// Ten significant digits in the shortest form, so 210.0 is written as "210" and 0.2 as "0.2", and
// millimetre values keep their precision.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// An invalid colour, such as an unset fill, is written as "none"; a valid one as #AARRGGBB, so
// opaque black becomes "#ff000000" and the alpha survives the round trip.
QString colourName(const QColor& colour)
{
    return colour.isValid() ? colour.name(QColor::HexArgb) : QStringLiteral("none");
}

// The inverse of colourName: "none" or a missing attribute gives an invalid QColor, and anything
// else is parsed by QColor.
QColor colourOf(const QString& text)
{
    return text == QLatin1StringView("none") || text.isEmpty() ? QColor() : QColor::fromString(text);
}

void writeItem(QXmlStreamWriter& xml, const PreparedReport& report, const PreparedItem& item)
{
    xml.writeStartElement(QStringLiteral("item"));
    // A kind missing from kKinds gets no kind attribute, and loadPreparedReport refuses an item
    // without a known kind.
    for (const auto& k : kKinds) {
        if (k.kind == item.kind)
            xml.writeAttribute(QStringLiteral("kind"), k.name);
    }
    xml.writeAttribute(QStringLiteral("x"), number(item.rect.x()));
    xml.writeAttribute(QStringLiteral("y"), number(item.rect.y()));
    xml.writeAttribute(QStringLiteral("width"), number(item.rect.width()));
    xml.writeAttribute(QStringLiteral("height"), number(item.rect.height()));
    xml.writeAttribute(QStringLiteral("fill"), colourName(item.fill));
    switch (item.kind) {
    case PreparedItem::Kind::Text:
        xml.writeAttribute(QStringLiteral("alignment"), QString::number(int(item.alignment)));
        xml.writeAttribute(QStringLiteral("wrap"), QString::number(int(item.wordWrap)));
        xml.writeAttribute(QStringLiteral("clip"), QString::number(int(item.clip)));
        xml.writeAttribute(QStringLiteral("family"), item.font.family);
        xml.writeAttribute(QStringLiteral("size"), number(item.font.pixelSize));
        xml.writeAttribute(QStringLiteral("colour"), colourName(item.font.colour));
        xml.writeAttribute(QStringLiteral("bold"), QString::number(int(item.font.bold)));
        xml.writeAttribute(QStringLiteral("italic"), QString::number(int(item.font.italic)));
        xml.writeCharacters(item.text);
        break;
    case PreparedItem::Kind::Picture:
        xml.writeAttribute(QStringLiteral("keepAspect"), QString::number(int(item.keepAspect)));
        xml.writeAttribute(QStringLiteral("smooth"), QString::number(int(item.smooth)));
        // The picture source is asked here, once per picture item; a picture without bytes is
        // written with empty content.
        xml.writeCharacters(QString::fromLatin1(report.pictureOf(item).toBase64()));
        break;
    case PreparedItem::Kind::Line:
    case PreparedItem::Kind::Frame:
        xml.writeAttribute(QStringLiteral("lineWidth"), number(item.lineWidth));
        xml.writeAttribute(QStringLiteral("lineColour"), colourName(item.lineColour));
        break;
    }
    xml.writeEndElement();
}

} // namespace

void savePreparedReport(const PreparedReport& report, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("帳票ファイル %1 を書けません: %2").arg(path, file.errorString()));
    QXmlStreamWriter xml(&file);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeEmptyElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("width"), number(report.page.paperWidth));
    xml.writeAttribute(QStringLiteral("height"), number(report.page.paperHeight));
    xml.writeAttribute(QStringLiteral("orientation"),
        report.page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    for (const PreparedPage& page : report.pages) {
        xml.writeStartElement(QStringLiteral("sheet"));
        for (const PreparedItem& item : page.items)
            writeItem(xml, report, item);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // A writer error or a failed commit both throw; until commit succeeds, QSaveFile leaves any
    // existing file at path as it was and drops its temporary file when file goes out of scope.
    if (xml.hasError() || !file.commit())
        throw ReportError(QStringLiteral("帳票ファイル %1 を書けません: %2").arg(path, file.errorString()));
}

PreparedReport loadPreparedReport(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("帳票ファイル %1 を開けません: %2").arg(path, file.errorString()));
    QXmlStreamReader xml(&file);
    // Builds, but does not throw, an error naming the path, the line the reader has reached and
    // the reason, so each use reads throw fail(...).
    const auto fail = [&](const QString& reason) {
        return ReportError(
            QStringLiteral("帳票ファイル %1 の %2 行目を読めません: %3").arg(path).arg(xml.lineNumber()).arg(reason));
    };
    if (!xml.readNextStartElement())
        throw fail(xml.hasError() ? xml.errorString() : QStringLiteral("要素がありません"));
    if (xml.name() != kRoot)
        throw fail(QStringLiteral("ルート要素 <%1> は帳票ファイルのものではありません").arg(xml.name().toString()));

    PreparedReport report;
    // Pictures are numbered in the order they appear; the number stands
    // where a prepared report holds the record.
    auto pictures = std::make_shared<QList<QByteArray>>();
    const auto attribute = [&](const char* name) { return xml.attributes().value(QLatin1StringView(name)).toString(); };
    // Reads a number attribute: missing or empty gives def, and text that is not a number throws.
    // So wrap="1" gives 1.0, and a flag read this way is true when nonzero.
    const auto real = [&](const char* name, double def) {
        const QString value = attribute(name);
        if (value.isEmpty())
            return def;
        bool ok = false;
        const double result = value.toDouble(&ok);
        if (!ok)
            throw fail(QStringLiteral("%1=\"%2\" は数値ではありません").arg(QLatin1StringView(name), value));
        return result;
    };
    // Children of the root other than page and sheet are skipped whole, as are non-item children
    // of a sheet, so they do not stop the load.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1StringView("page")) {
            report.page.paperWidth = real("width", 210);
            report.page.paperHeight = real("height", 297);
            report.page.landscape = attribute("orientation") == QLatin1StringView("landscape");
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1StringView("sheet")) {
            PreparedPage page;
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1StringView("item")) {
                    xml.skipCurrentElement();
                    continue;
                }
                PreparedItem item;
                const QString kind = attribute("kind");
                bool known = false;
                for (const auto& k : kKinds) {
                    if (kind == k.name) {
                        item.kind = k.kind;
                        known = true;
                    }
                }
                if (!known)
                    throw fail(QStringLiteral("kind=\"%1\" は項目の種類ではありません").arg(kind));
                // Every attribute is read whatever the kind, and the defaults here fill in those
                // the writer left out for that kind.
                item.rect = QRectF(real("x", 0), real("y", 0), real("width", 0), real("height", 0));
                item.fill = colourOf(attribute("fill"));
                item.alignment = Qt::Alignment(int(real("alignment", int(Qt::AlignLeft | Qt::AlignTop))));
                item.wordWrap = real("wrap", 0) != 0;
                item.clip = real("clip", 0) != 0;
                item.font.family = attribute("family");
                item.font.pixelSize = real("size", 13);
                item.font.colour = colourOf(attribute("colour"));
                item.font.bold = real("bold", 0) != 0;
                item.font.italic = real("italic", 0) != 0;
                item.keepAspect = real("keepAspect", 1) != 0;
                item.smooth = real("smooth", 0) != 0;
                item.lineWidth = real("lineWidth", 0.2);
                item.lineColour = colourOf(attribute("lineColour"));
                // All attributes must be read before this call: readElementText moves the reader
                // to the item's end element, after which attributes() no longer holds them.
                const QString content = xml.readElementText();
                if (item.kind == PreparedItem::Kind::Picture) {
                    // The row becomes the picture's place in the shared list, so the first picture
                    // in the file gets row 0 and the second row 1, whatever records they came
                    // from.
                    item.row = int(pictures->size());
                    pictures->append(QByteArray::fromBase64(content.toLatin1()));
                } else {
                    item.text = content;
                }
                page.items.append(item);
            }
            report.pages.append(page);
        } else {
            xml.skipCurrentElement();
        }
    }
    // readNextStartElement also returns false on a parse error, so the loop ending does not by
    // itself mean the whole file was read.
    if (xml.hasError())
        throw fail(xml.errorString());
    if (report.pages.isEmpty())
        throw fail(QStringLiteral("ページがありません"));
    // The lambda shares the list through the shared_ptr, so every copy of the report reads the
    // same bytes and the list lives as long as any of them. The field is ignored, and a row
    // outside the list gives empty bytes.
    report.picture = [pictures](int row, const QString&) {
        return row >= 0 && row < pictures->size() ? pictures->at(row) : QByteArray();
    };
    return report;
}

} // namespace report
