/*
 * Turns a drag of local files over a widget, or over any child it had when this object was built,
 * into one filesDropped signal. The constructor installs this object as the event filter on all of
 * them. eventFilter then accepts enter, move and drop only when localFiles finds nothing but local
 * files.
 */
#include "widgets/FileDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

// The local paths a drag carries; empty unless it carries files only.
QStringList localFiles(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    // A single URL that is not a local file empties the whole result, so a drag mixing a file and
    // a web link is refused rather than half taken.
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

FileDropTarget::FileDropTarget(QWidget* area, const QString& objectName)
    : QObject(area)
    , m_area(area)
{
    setObjectName(objectName);
    area->setAcceptDrops(true);
    area->installEventFilter(this);
    for (QWidget* child : area->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Returning false leaves a drag without files to the watched widget's own handling.
        if (localFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = localFiles(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->acceptProposedAction();
        emit filesDropped(paths);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
