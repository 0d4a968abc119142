#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// Makes a widget and everything in it take files dropped from the file
// manager: a drag that carries only local files is accepted anywhere over
// the widget (also over its text boxes, which would otherwise paste the
// files' addresses as text), and its drop reports the files' paths. Other
// drags are left to the widgets as they are. Children added later are not
// covered.
class FileDropTarget : public QObject
{
    Q_OBJECT
public:
    FileDropTarget(QWidget* area, const QString& objectName);

    QWidget* area() const { return m_area; }

signals:
    // The full paths of the dropped files, in the order of the drag.
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_area;
};
