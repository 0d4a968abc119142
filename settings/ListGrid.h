#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

// The one-column text grid of a master-list page: no header, cells edited
// in place, a vertical scroll bar when the rows need it, grid lines two
// pixels wide. It never has fewer than one row.
//
// keyPressed() is sent for every key pressed in the grid or in its cell
// editor, navigation keys included; edited() when the user changed a
// cell's text by any other way (a paste with the mouse, say).
//
// With the always-show-editor option on, the current cell's editor is open
// whenever the grid has the focus, so that typing goes straight into it.
class ListGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Replaces every row: one per text, and one empty row for none.
    void setTexts(const QStringList& texts);
    // The text of every row, the one in an open cell editor included.
    QStringList texts();
    QString text(int row) const;

    // Stores what an open cell editor holds into its cell and closes it.
    void takeEntry();

    void setAlwaysShowEditor(bool on);
    bool alwaysShowEditor() const { return m_alwaysShowEditor; }

    // The row operations of the page's buttons; row is the current row.
    void appendRow();
    void deleteCurrentRow();
    void moveCurrentUp();
    void moveCurrentDown();

signals:
    void keyPressed();
    void edited();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListGridDelegate;
    void editorOpened(QWidget* editor);
    void setRowCountKeepingOne(int rows);
    void setText(int row, const QString& text);
    void swapWithCurrent(int other);
    void openEditorOnCurrent();

    QPointer<QWidget> m_editor;
    bool m_alwaysShowEditor = false;
    bool m_filling = false;
};
