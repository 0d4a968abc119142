#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

// The splash window shown during start-up: 278 by 250 pixels, no frame, on
// top of other windows, centred on the screen, filled by one centred JPEG
// picture (compiled into the program as :/app/splash.jpg). Its caption
// "クイルムーア" is shown nowhere.
class TFormSplash : public QWidget
{
public:
    static constexpr int kWidth = 278;
    static constexpr int kHeight = 250;

    // Decodes the picture; a picture that cannot be decoded throws
    // imaging::JpegError (it is part of the program, so that is a build fault).
    explicit TFormSplash(QWidget* parent = nullptr);

    // Shows the window and paints it at once, before start-up goes on
    // without returning to the message loop.
    void showPainted();

    // The decoded picture, as it is shown.
    const QImage& picture() const { return m_picture; }

    QLabel* Image1;

private:
    QImage m_picture;
};
