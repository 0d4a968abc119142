/*
 * Reads and writes report templates as XML. Writing walks the template in order (the page with its
 * columns and font, then each band and its objects) and puts nearly every field into an attribute.
 * Reading walks the same elements through TemplateReader, which starts from the structs' defaults,
 * so missing attributes and elements keep them and unknown elements are skipped. Both directions
 * share the root name and the tables of object element names and band kind names, and every
 * refusal, of a file or of a value, throws ReportError.
 */
#include "report/TemplateFile.h"
#include "report/ReportError.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

// The root element's name; read refuses a file whose first element has any other name.
const QString kRoot = QStringLiteral("quillmoorReport");

struct Names
{
    ObjectKind kind;
    QLatin1StringView element;
};
// Looked up both ways: readBand finds the kind from an element name, writeObject finds the element
// name from the kind, so every ObjectKind needs one entry here.
constexpr Names kObjectElements[] = {
    {ObjectKind::Text, QLatin1StringView("text")},
    {ObjectKind::DataField, QLatin1StringView("field")},
    {ObjectKind::Picture, QLatin1StringView("picture")},
    {ObjectKind::Line, QLatin1StringView("line")},
    {ObjectKind::Frame, QLatin1StringView("frame")},
};

struct BandNames
{
    BandKind kind;
    QLatin1StringView name;
};
// Band kind names for the kind attribute, used by readBand and writeTemplate alike.
constexpr BandNames kBandKinds[] = {
    {BandKind::PageHeader, QLatin1StringView("pageHeader")},
    {BandKind::MasterData, QLatin1StringView("masterData")},
    {BandKind::PageFooter, QLatin1StringView("pageFooter")},
};

// Ten significant digits, with trailing zeros dropped: 210 gives "210" and 190.0/3 gives
// "63.33333333", so a value reads back rounded to that precision.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// Reads one template; every refusal names the file and the line.
class TemplateReader
{
public:
    TemplateReader(QIODevice& device, const QString& name)
        : m_xml(&device)
        , m_name(name)
    { }

    // Reads the root's direct children in document order: bands keep their file order, a later
    // page element overrides an earlier one's given attributes, and anything else is skipped with
    // its contents.
    ReportTemplate read()
    {
        // No start element at all is either malformed XML, reported with the parser's reason, or a
        // document with no element.
        if (!m_xml.readNextStartElement())
            fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("要素がありません"));
        // A well-formed file with another root is refused with the root found and the one
        // expected, rather than read as an empty template.
        if (m_xml.name() != kRoot)
            throw ReportError(
                QStringLiteral("%1 は帳票テンプレートではありません（%2 行目: ルート要素 <%3>、<%4> のはず）")
                    .arg(m_name)
                    .arg(m_xml.lineNumber())
                    .arg(m_xml.name().toString(), kRoot));
        ReportTemplate report;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1StringView("page"))
                readPage(report);
            else if (m_xml.name() == QLatin1StringView("band"))
                report.bands.append(readBand());
            else
                m_xml.skipCurrentElement();
        }
        // readNextStartElement also stops at a parse error, so the loop ending does not mean the
        // file was complete; this check turns that into a refusal with the line.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        return report;
    }

private:
    // Throws, so callers need no return after it; the line is where the parser stands, which is
    // the element being read.
    [[noreturn]] void fail(const QString& reason)
    {
        throw ReportError(QStringLiteral("帳票テンプレート %1 の %2 行目を読めません: %3")
                              .arg(m_name)
                              .arg(m_xml.lineNumber())
                              .arg(reason));
    }

    // def only for an absent attribute; a present but empty one gives an empty text.
    QString text(const char* attribute, const QString& def) const
    {
        const auto attrs = m_xml.attributes();
        const QLatin1StringView name(attribute);
        return attrs.hasAttribute(name) ? attrs.value(name).toString() : def;
    }

    double real(const char* attribute, double def)
    {
        const QString value = text(attribute, {});
        if (value.isEmpty())
            return def;
        bool ok = false;
        const double result = value.trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1=\"%2\" は数値ではありません").arg(QLatin1StringView(attribute), value));
        return result;
    }

    // Rounded to the nearest: count="2.6" gives 3, and def passes through real unchanged.
    int integer(const char* attribute, int def) { return qRound(real(attribute, def)); }

    // Only 1, true, 0 and false, exactly as written after trimming; "True" or "yes" is refused.
    bool flag(const char* attribute, bool def)
    {
        const QString value = text(attribute, {}).trimmed();
        if (value.isEmpty())
            return def;
        if (value == QLatin1StringView("1") || value == QLatin1StringView("true"))
            return true;
        if (value == QLatin1StringView("0") || value == QLatin1StringView("false"))
            return false;
        fail(QStringLiteral("%1=\"%2\" は 1 か 0 のはずです").arg(QLatin1StringView(attribute), value));
    }

    // "none" gives an invalid colour, which the template takes as no colour; other values go
    // through QColor::fromString, so #rrggbb, #aarrggbb and colour names are accepted.
    QColor colour(const char* attribute, const QColor& def)
    {
        const QString value = text(attribute, {}).trimmed();
        if (value.isEmpty())
            return def;
        if (value == QLatin1StringView("none"))
            return {};
        const QColor result = QColor::fromString(value);
        if (!result.isValid())
            fail(QStringLiteral("%1=\"%2\" は色ではありません").arg(QLatin1StringView(attribute), value));
        return result;
    }

    // The horizontal and vertical parts start from def and are replaced separately: with def
    // left|top, align="right" and no valign gives right|top.
    Qt::Alignment alignment(Qt::Alignment def)
    {
        Qt::Alignment horizontal = def & Qt::AlignHorizontal_Mask;
        Qt::Alignment vertical = def & Qt::AlignVertical_Mask;
        const QString h = text("align", {}).trimmed();
        if (h == QLatin1StringView("left"))
            horizontal = Qt::AlignLeft;
        else if (h == QLatin1StringView("center"))
            horizontal = Qt::AlignHCenter;
        else if (h == QLatin1StringView("right"))
            horizontal = Qt::AlignRight;
        else if (!h.isEmpty())
            fail(QStringLiteral("align=\"%1\" は left、center、right のどれかのはずです").arg(h));
        const QString v = text("valign", {}).trimmed();
        if (v == QLatin1StringView("top"))
            vertical = Qt::AlignTop;
        else if (v == QLatin1StringView("center"))
            vertical = Qt::AlignVCenter;
        else if (v == QLatin1StringView("bottom"))
            vertical = Qt::AlignBottom;
        else if (!v.isEmpty())
            fail(QStringLiteral("valign=\"%1\" は top、center、bottom のどれかのはずです").arg(v));
        return horizontal | vertical;
    }

    // Every attribute falls back to def; skipCurrentElement then moves past the font's end, so the
    // caller's loop goes on with the next sibling.
    ReportFont readFont(const ReportFont& def)
    {
        ReportFont font;
        font.family = text("family", def.family);
        font.pixelSize = real("size", def.pixelSize);
        font.colour = colour("colour", def.colour);
        font.bold = flag("bold", def.bold);
        font.italic = flag("italic", def.italic);
        m_xml.skipCurrentElement();
        return font;
    }

    // Defaults are the template's current values, so a second page element changes only what it
    // names, except orientation, which falls back to portrait when absent.
    void readPage(ReportTemplate& report)
    {
        PageSetup& page = report.page;
        page.paperWidth = real("width", page.paperWidth);
        page.paperHeight = real("height", page.paperHeight);
        const QString orientation = text("orientation", QStringLiteral("portrait"));
        if (orientation != QLatin1StringView("portrait") && orientation != QLatin1StringView("landscape"))
            fail(QStringLiteral("orientation=\"%1\" は portrait か landscape のはずです").arg(orientation));
        page.landscape = orientation == QLatin1StringView("landscape");
        page.leftMargin = real("left", page.leftMargin);
        page.topMargin = real("top", page.topMargin);
        page.rightMargin = real("right", page.rightMargin);
        page.bottomMargin = real("bottom", page.bottomMargin);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1StringView("columns"))
                readColumns(page);
            else if (m_xml.name() == QLatin1StringView("font"))
                report.font = readFont(report.font);
            else
                m_xml.skipCurrentElement();
        }
    }

    // count defaults to 1 and width to 0, the width then derived from the printable width;
    // positions is a space-separated list, and an absent attribute clears earlier positions.
    void readColumns(PageSetup& page)
    {
        page.columns = integer("count", 1);
        page.columnWidth = real("width", 0);
        page.columnPositions.clear();
        const QStringList positions = text("positions", {}).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& position : positions) {
            bool ok = false;
            page.columnPositions.append(position.toDouble(&ok));
            if (!ok)
                fail(QStringLiteral("positions の \"%1\" は数値ではありません").arg(position));
        }
        m_xml.skipCurrentElement();
    }

    // An absent kind means masterData, and only master data bands default their dataset to the
    // catalogue's name; child elements are matched against kObjectElements, and others are
    // skipped.
    Band readBand()
    {
        Band band;
        const QString kind = text("kind", QStringLiteral("masterData"));
        bool known = false;
        for (const BandNames& names : kBandKinds) {
            if (kind == names.name) {
                band.kind = names.kind;
                known = true;
            }
        }
        if (!known)
            fail(QStringLiteral("kind=\"%1\" は pageHeader、masterData、pageFooter のどれかのはずです").arg(kind));
        band.height = real("height", 0);
        band.dataset = text("dataset", band.kind == BandKind::MasterData ? catalogueDatasetName() : QString());
        while (m_xml.readNextStartElement()) {
            bool object = false;
            for (const Names& names : kObjectElements) {
                if (m_xml.name() == names.element) {
                    band.objects.append(readObject(names.kind));
                    object = true;
                    break;
                }
            }
            if (!object)
                m_xml.skipCurrentElement();
        }
        return band;
    }

    // Every attribute is read whatever the kind, each defaulting to the ReportObject default;
    // dataset defaults to the catalogue's name only for data fields and pictures.
    ReportObject readObject(ObjectKind kind)
    {
        ReportObject object;
        object.kind = kind;
        object.name = text("name", {});
        object.rect = QRectF(real("x", 0), real("y", 0), real("width", 0), real("height", 0));
        object.dataset = text("dataset",
            kind == ObjectKind::DataField || kind == ObjectKind::Picture ? catalogueDatasetName() : QString());
        object.field = text("fieldName", {});
        object.alignment = alignment(object.alignment);
        object.wordWrap = flag("wrap", object.wordWrap);
        object.growWithText = flag("grow", object.growWithText);
        object.clip = flag("clip", object.clip);
        object.fill = colour("fill", object.fill);
        object.keepAspect = flag("keepAspect", object.keepAspect);
        object.smooth = flag("smooth", object.smooth);
        object.lineWidth = real("lineWidth", object.lineWidth);
        object.lineColour = colour("lineColour", object.lineColour);
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1StringView("font"))
                object.font = readFont(ReportFont());
            else if (m_xml.name() == QLatin1StringView("content"))
                object.text = m_xml.readElementText();
            else
                m_xml.skipCurrentElement();
        }
        return object;
    }

    QXmlStreamReader m_xml;
    QString m_name;
};

// Writes one horizontal name; any alignment with neither centre nor right, AlignLeft included, is
// written as left.
QString alignName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// Any alignment with neither vertical centre nor bottom is written as top.
QString valignName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignVCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("top");
}

// Inverse of colour(): an invalid colour is "none", an opaque one "#rrggbb", and a translucent one
// keeps its alpha as "#aarrggbb", e.g. red at alpha 128 as "#80ff0000".
QString colourName(const QColor& colour)
{
    if (!colour.isValid())
        return QStringLiteral("none");
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QString flagName(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

void writeFont(QXmlStreamWriter& xml, const ReportFont& font)
{
    // QXmlStreamWriter adds the following attributes to the empty element just written.
    xml.writeEmptyElement(QStringLiteral("font"));
    xml.writeAttribute(QStringLiteral("family"), font.family);
    xml.writeAttribute(QStringLiteral("size"), number(font.pixelSize));
    xml.writeAttribute(QStringLiteral("colour"), colourName(font.colour));
    xml.writeAttribute(QStringLiteral("bold"), flagName(font.bold));
    xml.writeAttribute(QStringLiteral("italic"), flagName(font.italic));
}

// Attributes come before the font and content children because QXmlStreamWriter takes attributes
// only while the start tag is open; name, fieldName, font and content are left out when empty,
// which reads back as the same empty value.
void writeObject(QXmlStreamWriter& xml, const ReportObject& object)
{
    QLatin1StringView element;
    for (const Names& names : kObjectElements) {
        if (names.kind == object.kind)
            element = names.element;
    }
    xml.writeStartElement(element);
    if (!object.name.isEmpty())
        xml.writeAttribute(QStringLiteral("name"), object.name);
    xml.writeAttribute(QStringLiteral("x"), number(object.rect.x()));
    xml.writeAttribute(QStringLiteral("y"), number(object.rect.y()));
    xml.writeAttribute(QStringLiteral("width"), number(object.rect.width()));
    xml.writeAttribute(QStringLiteral("height"), number(object.rect.height()));
    // The dataset is always written: its default depends on the kind.
    xml.writeAttribute(QStringLiteral("dataset"), object.dataset);
    if (!object.field.isEmpty())
        xml.writeAttribute(QStringLiteral("fieldName"), object.field);
    xml.writeAttribute(QStringLiteral("align"), alignName(object.alignment));
    xml.writeAttribute(QStringLiteral("valign"), valignName(object.alignment));
    xml.writeAttribute(QStringLiteral("wrap"), flagName(object.wordWrap));
    xml.writeAttribute(QStringLiteral("grow"), flagName(object.growWithText));
    xml.writeAttribute(QStringLiteral("clip"), flagName(object.clip));
    xml.writeAttribute(QStringLiteral("fill"), colourName(object.fill));
    xml.writeAttribute(QStringLiteral("keepAspect"), flagName(object.keepAspect));
    xml.writeAttribute(QStringLiteral("smooth"), flagName(object.smooth));
    xml.writeAttribute(QStringLiteral("lineWidth"), number(object.lineWidth));
    xml.writeAttribute(QStringLiteral("lineColour"), colourName(object.lineColour));
    if (object.font)
        writeFont(xml, *object.font);
    if (!object.text.isEmpty())
        xml.writeTextElement(QStringLiteral("content"), object.text);
    xml.writeEndElement();
}

} // namespace

ReportTemplate readTemplate(QIODevice& device, const QString& name)
{
    return TemplateReader(device, name).read();
}

// The path is the name in error messages; the QFile closes when it goes out of scope after
// reading.
ReportTemplate loadTemplate(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("帳票テンプレート %1 を開けません: %2").arg(path, file.errorString()));
    return readTemplate(file, path);
}

// Every page, column and band field is written, defaults included; read does not look at the
// version attribute.
void writeTemplate(const ReportTemplate& report, QIODevice& device)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));

    const PageSetup& page = report.page;
    xml.writeStartElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("width"), number(page.paperWidth));
    xml.writeAttribute(QStringLiteral("height"), number(page.paperHeight));
    xml.writeAttribute(
        QStringLiteral("orientation"), page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("left"), number(page.leftMargin));
    xml.writeAttribute(QStringLiteral("top"), number(page.topMargin));
    xml.writeAttribute(QStringLiteral("right"), number(page.rightMargin));
    xml.writeAttribute(QStringLiteral("bottom"), number(page.bottomMargin));
    xml.writeEmptyElement(QStringLiteral("columns"));
    xml.writeAttribute(QStringLiteral("count"), QString::number(page.columns));
    xml.writeAttribute(QStringLiteral("width"), number(page.columnWidth));
    QStringList positions;
    for (double position : page.columnPositions)
        positions << number(position);
    // Positions are joined by single spaces, the separator readColumns splits on; an empty list
    // writes an empty attribute, which reads back as no positions.
    xml.writeAttribute(QStringLiteral("positions"), positions.join(QLatin1Char(' ')));
    // The page font goes inside page, where readPage looks for it.
    writeFont(xml, report.font);
    xml.writeEndElement();

    for (const Band& band : report.bands) {
        xml.writeStartElement(QStringLiteral("band"));
        for (const BandNames& names : kBandKinds) {
            if (names.kind == band.kind)
                xml.writeAttribute(QStringLiteral("kind"), names.name);
        }
        xml.writeAttribute(QStringLiteral("height"), number(band.height));
        // Written even when empty: a present empty attribute reads back as empty, while an absent
        // one would turn a master data band's dataset into the catalogue's name.
        xml.writeAttribute(QStringLiteral("dataset"), band.dataset);
        for (const ReportObject& object : band.objects)
            writeObject(xml, object);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

// QSaveFile writes to a temporary file and replaces path only on commit; commit also reports write
// errors, and a QSaveFile destroyed without commit leaves the old file.
void saveTemplate(const ReportTemplate& report, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("帳票テンプレート %1 を書けません: %2").arg(path, file.errorString()));
    writeTemplate(report, file);
    if (!file.commit())
        throw ReportError(QStringLiteral("帳票テンプレート %1 を書けません: %2").arg(path, file.errorString()));
}

} // namespace report
