/*
 * Paints prepared report pages with QPainter, mapping each item's millimetre box to device units,
 * to an image, a printer or a PDF file. paintPage() serves all three: renderPage() gives it an
 * image at a chosen dpi. printReport() and exportPdf() set the device to the report's paper with
 * zero margins, and paintPages() starts a new device page before each page after the first. A
 * failure to start a device or a page throws ReportError.
 */
#include "report/PagePainter.h"
#include "report/ReportError.h"
#include "report/ReportFonts.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace report {

namespace {

class MmToDevice
{
public:
    // Device units per millimetre on each axis: 300 dpi gives 11.81, so a 10 mm box is 118.1 units
    // wide. Line widths use the horizontal scale only.
    MmToDevice(double dpiX, double dpiY)
        : m_x(dpiX / 25.4)
        , m_y(dpiY / 25.4)
    { }
    QRectF rect(const QRectF& mm) const { return {mm.x() * m_x, mm.y() * m_y, mm.width() * m_x, mm.height() * m_y}; }
    QPointF point(const QPointF& mm) const { return {mm.x() * m_x, mm.y() * m_y}; }
    double width(double mm) const { return mm * m_x; }

private:
    double m_x;
    double m_y;
};

QImage decodePicture(const QByteArray& jpeg, const QSize& shown)
{
    if (jpeg.isEmpty() || shown.isEmpty())
        return {};
    try {
        const imaging::JpegInfo info = imaging::readJpegInfo(jpeg);
        const int scale = imaging::coveringScale({info.width, info.height}, shown);
        // The scale passed to decodeJpeg comes from coveringScale, given the picture's size and
        // the shown size. A JpegError gives a null image, which paintPicture skips, leaving only
        // the item's fill.
        return imaging::toQImage(imaging::decodeJpeg(jpeg, scale));
    } catch (const imaging::JpegError&) {
        return {};
    }
}

void paintPicture(QPainter& painter, const PreparedReport& report, const PreparedItem& item, const QRectF& box)
{
    const QImage decoded = decodePicture(report.pictureOf(item), box.size().toSize());
    if (decoded.isNull())
        return;
    QRectF target = box;
    if (item.keepAspect) {
        const QSizeF size = QSizeF(decoded.size()).scaled(box.size(), Qt::KeepAspectRatio);
        // Example: a 400 × 200 image in a 100 × 100 box fits at 100 × 50, centred with its top 25
        // down.
        target = QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    // Scaled here to the pixels it covers, so that a PDF does not carry the
    // larger decode and every device gets the same scaling.
    const QSize pixels = target.size().toSize().expandedTo({1, 1});
    const QImage shown = decoded.scaled(
        pixels, Qt::IgnoreAspectRatio, item.smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    painter.drawImage(target, shown);
}

QPageLayout pageLayout(const PageSetup& page)
{
    // Zero margins put the device's origin at the paper's corner, which paintPage takes as its
    // origin.
    return QPageLayout(QPageSize(QSizeF(page.paperWidth, page.paperHeight), QPageSize::Millimeter),
        page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void paintPages(const PreparedReport& report, QPagedPaintDevice& device, QPainter& painter, int first, int last)
{
    for (int page = first; page <= last; ++page) {
        // The device opens on its first page, so only later pages need newPage(); the message
        // counts pages from 1.
        if (page > first && !device.newPage())
            throw ReportError(QStringLiteral("帳票の %1 ページ目を始められません。").arg(page + 1));
        paintPage(painter, report, page, device.logicalDpiX(), device.logicalDpiY());
    }
}

} // namespace

void paintPage(QPainter& painter, const PreparedReport& report, int page, double dpiX, double dpiY)
{
    const MmToDevice map(dpiX, dpiY);
    painter.save();
    for (const PreparedItem& item : report.pages.at(page).items) {
        const QRectF box = map.rect(item.rect);
        if (item.fill.isValid())
            painter.fillRect(box, item.fill);
        QPen pen(item.lineColour);
        pen.setWidthF(map.width(item.lineWidth));
        switch (item.kind) {
        case PreparedItem::Kind::Text: {
            painter.save();
            // Cut at the sides only: a line a little taller than its box
            // keeps its descenders.
            if (item.clip)
                painter.setClipRect(QRectF(box.left(), box.top() - box.height(), box.width(), 3 * box.height()));
            painter.setFont(qtFont(item.font));
            painter.setPen(item.font.colour);
            // TextDontClip leaves the clip rectangle as the only cut, so text without clip may run
            // past its box.
            int flags = int(item.alignment) | Qt::TextDontClip;
            if (item.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(box, flags, item.text);
            painter.restore();
            break;
        }
        case PreparedItem::Kind::Picture:
            painter.setRenderHint(QPainter::SmoothPixmapTransform, item.smooth);
            paintPicture(painter, report, item, box);
            break;
        case PreparedItem::Kind::Line:
            painter.setPen(pen);
            // A line runs from corner to corner of its box, so a horizontal line has a box of zero
            // height.
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case PreparedItem::Kind::Frame:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            break;
        }
    }
    painter.restore();
}

QImage renderPage(const PreparedReport& report, int page, double dpi)
{
    const QSizeF mm(report.page.pageWidth(), report.page.pageHeight());
    // Example: a 210 × 297 mm page at 96 dpi is 793.7 × 1122.5, rounded to 794 × 1123 pixels; 3780
    // dots per metre record the dpi in the image.
    QImage image((mm * dpi / 25.4).toSize(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, report, page, dpi, dpi);
    return image;
}

void printReport(const PreparedReport& report, QPrinter& printer, int first, int last)
{
    // A negative or too large last means the last page.
    if (last < 0 || last >= report.pages.size())
        last = int(report.pages.size()) - 1;
    // The painter's origin is then the paper's corner rather than the printable area's.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report.page));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("プリンター %1 に印刷を始められません。").arg(printer.printerName()));
    paintPages(report, printer, painter, first, last);
    painter.end();
}

void exportPdf(const PreparedReport& report, const QString& path, const QString& title)
{
    // Written beside the target and renamed at the end: a failed export
    // leaves an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("PDF ファイル %1 を書けません: %2").arg(path, file.errorString()));
    {
        // The inner scope ends the painter and writer before commit(), so the PDF is complete when
        // it replaces the target.
        QPdfWriter writer(&file);
        // paintPages passes the writer's logical dpi on, so the boxes are mapped at 11.81 units
        // per millimetre.
        writer.setResolution(300);
        writer.setPageLayout(pageLayout(report.page));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quillmoor"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("PDF ファイル %1 を書けません。").arg(path));
        paintPages(report, writer, painter, 0, int(report.pages.size()) - 1);
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("PDF ファイル %1 を書けません: %2").arg(path, file.errorString()));
}

} // namespace report
