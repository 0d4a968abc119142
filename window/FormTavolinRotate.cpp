// Quarter turns of the card's picture.
#include "window/FormTavolin.h"

#include "catalogue/DTMTavolin.h"
#include "db/Dataset.h"
#include "imaging/JpegCodec.h"
#include "window/JpegPictureView.h"
#include "catalogue/ReencodeGazou.h"
#include "widgets/ErrorGuard.h"
#include "core/MessageService.h"
#include "widgets/WaitCursor.h"

#include <QPushButton>

void TFormTavolin::cxButtonRotateClick(QObject* sender)
{
    guarded(m_messages, [&] {
        db::Dataset& photos = *m_dataModule.IBTableTavolin;
        // Nothing to turn unless the card shows the stored picture.
        const QByteArray stored = photos.isActive() ? photos.value(QStringLiteral("GAZOU")).toByteArray() : QByteArray();
        if (stored.isEmpty() || !cxDBImagePhoto->hasPicture())
            return;

        const bool wasEditing = photos.isEditing();
        if (!wasEditing)
            photos.edit();
        WaitCursor wait;
        imaging::Raster picture = imaging::decodeJpeg(stored);
        const imaging::QuarterTurn turn =
            sender == cxButtonRotate270 ? imaging::QuarterTurn::CounterClockwise : imaging::QuarterTurn::Clockwise;
        // Turned before anything is stored: a turn that fails stores
        // nothing, rather than the same picture compressed once more.
        if (!imaging::rotateBitmap(picture, turn)) {
            if (!wasEditing)
                photos.cancel();
            m_messages.warning(QStringLiteral("画像を回転できませんでした。画像は変更していません。"));
            return;
        }
        const int width = picture.width;
        const int height = picture.height;
        ReencodeGazou(photos, std::move(picture), width, height, imaging::QuarterTurn::None);
    });
}
