/*
 * Toolbar of ten captioned buttons that drive one dataset. A click goes through click() to act()
 * under guarded(), then updateButtons(), which enables each button from the dataset's current
 * state. The dataset's scroll, state, reset, delete and destroyed signals also call
 * updateButtons(). setDataset() swaps these connections, so only the current dataset's signals
 * reach the navigator.
 */
#include "widgets/RecordNavigator.h"
#include "widgets/ErrorGuard.h"

#include "db/Dataset.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

using Button = RecordNavigator::Button;

struct ButtonText
{
    const char* objectName;
    const char* caption;
    const char* hint;
    QStyle::StandardPixmap icon;
};

const ButtonText& textOf(Button which)
{
    // Indexed by the Button value, so the rows must follow the enum's order one for one.
    static const ButtonText texts[RecordNavigator::kButtonCount] = {
        {"First", "先頭", "最初の写真", QStyle::SP_MediaSkipBackward},
        {"Prior", "前へ", "前の写真", QStyle::SP_MediaSeekBackward},
        {"Next", "次へ", "次の写真", QStyle::SP_MediaSeekForward},
        {"Last", "最後", "最後の写真", QStyle::SP_MediaSkipForward},
        {"Insert", "追加", "写真の挿入", QStyle::SP_FileDialogNewFolder},
        {"Delete", "削除", "写真の削除", QStyle::SP_TrashIcon},
        {"Edit", "編集", "写真の編集", QStyle::SP_FileDialogDetailedView},
        {"Post", "登録", "写真の登録", QStyle::SP_DialogApplyButton},
        {"Cancel", "取消", "編集の取り消し", QStyle::SP_DialogCancelButton},
        {"Refresh", "更新", "データ更新", QStyle::SP_BrowserReload},
    };
    return texts[static_cast<int>(which)];
}

} // namespace

RecordNavigator::RecordNavigator(MessageService& messages, QWidget* parent)
    : QWidget(parent)
    , m_messages(messages)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < kButtonCount; ++i) {
        const auto which = static_cast<Button>(i);
        auto* b = new QToolButton(this);
        // Object names come from the Latin-1 column, while captions and hints are read as UTF-8 in
        // caption() and hint().
        b->setObjectName(QString::fromLatin1(textOf(which).objectName));
        b->setText(caption(which));
        b->setToolTip(hint(which));
        b->setIcon(style()->standardIcon(textOf(which).icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(false);
        // NoFocus keeps the keyboard focus on the widget that had it, such as a field being
        // edited, when a button is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(44);
        // which is captured by value, so each button's lambda keeps its own Button after the loop
        // moves on.
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    // No dataset is set yet, so this disables every button.
    updateButtons();
}

QString RecordNavigator::caption(Button which)
{
    return QString::fromUtf8(textOf(which).caption);
}

QString RecordNavigator::hint(Button which)
{
    return QString::fromUtf8(textOf(which).hint);
}

db::Dataset* RecordNavigator::dataset() const
{
    return m_dataset;
}

void RecordNavigator::setDataset(db::Dataset* dataset)
{
    // The old dataset's connections go first, so its signals stop updating this navigator.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        auto update = [this] { updateButtons(); };
        // destroyed is among these, so the buttons are brought up to date when the dataset ends;
        // m_dataset is a QPointer and then reads null.
        m_connections << connect(dataset, &db::Dataset::afterScroll, this, update)
                      << connect(dataset, &db::Dataset::stateChanged, this, update)
                      << connect(dataset, &db::Dataset::dataReset, this, update)
                      << connect(dataset, &db::Dataset::afterDelete, this, update)
                      << connect(dataset, &QObject::destroyed, this, update);
    }
    // Also runs for a null dataset, which disables every button.
    updateButtons();
}

void RecordNavigator::setVisibleButtons(std::initializer_list<Button> buttons)
{
    // Only visibility changes; a hidden button keeps its enabled state, and click() still acts for
    // it. For example {Button::Next, Button::First} shows First, then Next, because the loop walks
    // the enum's order.
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[i]->setVisible(std::find(buttons.begin(), buttons.end(), static_cast<Button>(i)) != buttons.end());
}

void RecordNavigator::click(Button which)
{
    // Any exception from the dataset or the message box is reported through m_messages by
    // guarded() and does not leave click().
    guarded(m_messages, [&] { act(which); });
    // A failed action may have left the dataset anywhere.
    updateButtons();
}

void RecordNavigator::act(Button which)
{
    db::Dataset* ds = m_dataset;
    // click() can be called for a hidden or disabled button, so act() checks the dataset itself
    // and does nothing without an open one.
    if (!ds || !ds->isActive())
        return;
    switch (which) {
    case Button::First:
        ds->first();
        break;
    case Button::Prior:
        ds->prior();
        break;
    case Button::Next:
        ds->next();
        break;
    case Button::Last:
        ds->last();
        break;
    case Button::Insert:
        ds->insert();
        break;
    case Button::Delete:
        // An empty dataset has no row to delete, so no question is asked.
        if (ds->isEmpty())
            return;
        // Only Cancel stops the delete; any other answer goes on to remove().
        if (m_messages.show(MessageType::Confirmation, QStringLiteral("レコードを削除しますか？"),
                MessageButton::Ok | MessageButton::Cancel)
            == MessageButton::Cancel)
            return;
        ds->remove();
        break;
    case Button::Edit:
        ds->edit();
        break;
    case Button::Post:
        // Post and Cancel check the editing state themselves, because click() may arrive while the
        // button is disabled.
        if (ds->isEditing())
            ds->post();
        break;
    case Button::Cancel:
        if (ds->isEditing())
            ds->cancel();
        break;
    case Button::Refresh:
        ds->refresh();
        break;
    }
}

void RecordNavigator::updateButtons()
{
    const db::Dataset* ds = m_dataset;
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool browsing = active && !editing;
    // Example: an open dataset with three rows, browsing the second. Then rows, canBack and
    // canForward are true, so the four moves, Insert, Delete, Edit and Refresh are on, and Post
    // and Cancel are off.
    const bool rows = active && !ds->isEmpty();
    // A move while editing is allowed: the dataset posts the row first.
    const bool canBack = rows && !ds->isFirst();
    const bool canForward = rows && !ds->isLast();
    auto enable = [this](Button b, bool on) { button(b)->setEnabled(on); };
    enable(Button::First, canBack);
    enable(Button::Prior, canBack);
    enable(Button::Next, canForward);
    enable(Button::Last, canForward);
    enable(Button::Insert, active);
    enable(Button::Delete, rows);
    enable(Button::Edit, browsing && rows);
    enable(Button::Post, editing);
    enable(Button::Cancel, editing);
    // Refresh is off while editing, like Edit, so an unsaved row is never reloaded from here.
    enable(Button::Refresh, browsing);
}
