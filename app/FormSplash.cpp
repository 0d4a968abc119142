/*
 * Builds the start-up splash window. The constructor reads the JPEG from the program's resources,
 * decodes it and shows it in one centred label that fills the margin-free window. It then centres
 * the window on the primary screen's available area. showPainted displays the window at once,
 * before the message loop is running.
 */
#include "app/FormSplash.h"

#include "imaging/JpegCodec.h"
#include "imaging/RasterQImage.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

// Q_INIT_RESOURCE must stand outside any namespace; the picture sits in a
// static library, so its resource is registered by name.
static void initAppResource()
{
    Q_INIT_RESOURCE(app);
}

namespace {

QImage loadSplashPicture()
{
    // Registration comes before the open on every load; a missing resource throws runtime_error
    // here, while an undecodable picture throws from decodeJpeg.
    initAppResource();
    QFile file(QStringLiteral(":/app/splash.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The splash picture is missing from the program's resources.");
    return imaging::toQImage(imaging::decodeJpeg(file.readAll()));
}

} // namespace

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , Image1(new QLabel(this))
    , m_picture(loadSplashPicture())
{
    setObjectName(QStringLiteral("FormSplash"));
    setWindowTitle(QStringLiteral("クイルムーア"));
    // The size matches the 278 by 250 the drawing tool paints the picture at.
    setFixedSize(kWidth, kHeight);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap::fromImage(m_picture));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);

    // With no primary screen the window keeps its default position. Example: an available area of
    // 1920 by 1040 at the origin has centre (959, 519); moving the 278 by 250 frame there puts its
    // top-left at (821, 395).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormSplash::showPainted()
{
    show();
    // repaint() paints at once instead of queueing a paint event; processEvents() then lets the
    // window system put it on screen, since start-up goes on in this thread.
    repaint();
    QCoreApplication::processEvents();
}
