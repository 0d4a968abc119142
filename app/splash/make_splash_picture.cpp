// Draws the splash picture and writes it as JPEG to the path given as the
// only argument. The picture is committed as splash.jpg beside this file;
// run this again (with QT_QPA_PLATFORM=offscreen) only to change it.

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <QSaveFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// These match TFormSplash::kWidth and kHeight, the fixed size of the splash window.
constexpr int kWidth = 278;
constexpr int kHeight = 250;

QFont font(int pixelSize, bool bold)
{
    QFont f;
    // The families are tried in order, so the Japanese text still finds a CJK font on systems
    // without the first one.
    f.setFamilies({QStringLiteral("Meiryo UI"), QStringLiteral("メイリオ"), QStringLiteral("Noto Sans CJK JP")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// A compact camera: body, lens and viewfinder bump.
void drawCamera(QPainter& p, const QRectF& body)
{
    p.setPen(QPen(QColor(250, 246, 232), 3));
    p.setBrush(QColor(34, 58, 84));
    QPainterPath outline;
    outline.addRoundedRect(body, 8, 8);
    // The bump starts 18% in from the body's left and rises 10 px above it. For the body (89, 40,
    // 100, 64) it spans x 107 to 133 and y 30 to 42, so it overlaps the body by 2 px and
    // simplified() merges both into one stroked outline.
    const QRectF bump(body.left() + body.width() * 0.18, body.top() - 10, body.width() * 0.26, 12);
    outline.addRoundedRect(bump, 3, 3);
    p.drawPath(outline.simplified());
    // For that body the lens centre is (139, 72) + (0, 2) = (139, 74). The rings have radii 0.36 ×
    // 64 ≈ 23 and 0.2 × 64 = 12.8.
    const QPointF centre = body.center() + QPointF(0, 2);
    p.setBrush(QColor(20, 34, 52));
    p.drawEllipse(centre, body.height() * 0.36, body.height() * 0.36);
    p.setBrush(QColor(110, 170, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, body.height() * 0.2, body.height() * 0.2);
    p.setBrush(QColor(240, 248, 255, 200));
    p.drawEllipse(centre + QPointF(-6, -6), 4, 4);
}

// A quill laid across the camera's right shoulder.
void drawQuill(QPainter& p, QPointF tip, QPointF end)
{
    const QPointF along = end - tip;
    // The normal is the shaft turned a quarter turn and scaled to 16%. For tip (150, 118) and end
    // (222, 30), along is (72, −88) and normal is (14.08, 11.52).
    const QPointF normal(-along.y() * 0.16, along.x() * 0.16);
    QPainterPath vane;
    // The vane starts 18% along the shaft, leaving a bare point. It bulges out on the normal side
    // by up to 1.1 normals and comes back about half as far on the other side, so the feather is
    // lopsided.
    vane.moveTo(tip + along * 0.18);
    vane.cubicTo(tip + along * 0.45 + normal, tip + along * 0.85 + normal * 1.1, end);
    vane.cubicTo(tip + along * 0.8 - normal * 0.6, tip + along * 0.45 - normal * 0.5, tip + along * 0.18);
    p.setPen(QPen(QColor(200, 160, 60), 1.5));
    p.setBrush(QColor(248, 236, 200));
    p.drawPath(vane);
    p.setPen(QPen(QColor(120, 90, 40), 2));
    // The shaft is drawn after the vane so it lies on top.
    p.drawLine(tip, end);
}

QImage drawSplash()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(18, 44, 74));
    sky.setColorAt(1, QColor(28, 104, 118));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(250, 246, 232, 140), 1));
    p.setBrush(Qt::NoBrush);
    // The .5 offsets put the 1 px border on pixel centres so antialiasing keeps it sharp; it lies
    // 6 px inside every edge.
    p.drawRect(QRectF(6.5, 6.5, kWidth - 13, kHeight - 13));

    // 89 + 100 / 2 = 139, the horizontal centre of the 278 px picture.
    drawCamera(p, QRectF(89, 40, 100, 64));
    drawQuill(p, QPointF(150, 118), QPointF(222, 30));

    p.setPen(QColor(250, 246, 232));
    p.setFont(font(32, true));
    p.drawText(QRectF(0, 120, kWidth, 44), Qt::AlignCenter, QStringLiteral("クイルムーア"));
    p.setFont(font(15, false));
    p.drawText(QRectF(0, 162, kWidth, 22), Qt::AlignCenter, QStringLiteral("Quillmoor V3"));
    p.setPen(QColor(255, 214, 120));
    p.setFont(font(14, true));
    p.drawText(QRectF(0, 196, kWidth, 22), Qt::AlignCenter, QStringLiteral("目印つければ、すぐに探せる！"));
    p.end();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object comes before anything else because font and text drawing need it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-splash-picture OUTPUT.jpg\n");
        return 2;
    }
    // Quality 90 on the encoder's scale.
    const QByteArray jpeg = imaging::encodeJpeg(imaging::fromQImage(drawSplash()), 90);
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    // QSaveFile writes to a temporary file and commit() renames it into place, so a short or
    // failed write leaves any earlier picture untouched.
    if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size() || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
