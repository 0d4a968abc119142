#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class MessageService;
class QToolButton;
namespace db {
class Dataset;
}

// A record navigator with a caption under each button: moves through the
// rows of one dataset and starts, posts or cancels an edit. Each of the ten
// buttons has a fixed caption and hint; a window shows only the ones it
// wants (by default all ten).
//
// Buttons are enabled the way a navigator's are: the moves where the row
// can move (also while editing: the dataset posts first), insert on an open
// dataset, delete with a current row, edit and refresh while browsing, post
// and cancel while editing. Deleting asks "レコードを削除しますか？"
// (OK / キャンセル) first. Every action runs under guarded(), so a database
// error is shown through the MessageService and the navigator goes on.
//
// The dataset may end before the navigator; the MessageService must outlive
// it.
class RecordNavigator : public QWidget
{
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int kButtonCount = 10;

    explicit RecordNavigator(MessageService& messages, QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const;

    // Shows exactly these buttons, in the navigator's own order.
    void setVisibleButtons(std::initializer_list<Button> buttons);

    QToolButton* button(Button which) const { return m_buttons[static_cast<int>(which)]; }
    static QString caption(Button which);
    static QString hint(Button which);

    // What a click on the button does, also when the button is hidden.
    void click(Button which);

private:
    void act(Button which);
    void updateButtons();

    MessageService& m_messages;
    QPointer<db::Dataset> m_dataset;
    std::array<QToolButton*, kButtonCount> m_buttons{};
    QList<QMetaObject::Connection> m_connections;
};
