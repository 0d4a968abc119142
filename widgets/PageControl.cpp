/*
 * Lays out wrapping tab buttons above a QStackedWidget and routes the page changes a user asks for
 * through the guard. A tab click, Ctrl+Tab and Ctrl+Shift+Tab call requestIndex, which asks
 * m_guard and then calls setCurrentIndex. placeTabs works out the wrapped tab lines and serves
 * both measuring (heightForWidth, minimumSizeHint) and placing (addPage, resizeEvent). The stack
 * fills what lies below the tabs and kTabGap.
 */
#include "widgets/PageControl.h"

#include <QButtonGroup>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

namespace {

constexpr int kTabGap = 2;

} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
    , m_stack(new QStackedWidget(this))
{
    m_group->setExclusive(true);
    m_stack->setFrameShape(QFrame::StyledPanel);
    // The clicked tab has taken the check already; it goes back to the
    // current page's tab while the guard is asked (which may show a box),
    // and to the clicked one only when the page changes.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (currentIndex() >= 0)
            m_tabs[currentIndex()]->setChecked(true);
        requestIndex(id);
    });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] {
        // The modulo wraps around: with 3 pages, Ctrl+Tab from index 2 goes to (2+1)%3 = 0.
        if (count() > 0)
            requestIndex((currentIndex() + 1) % count());
    });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] {
        // Adding count() keeps the operand non-negative: from index 0 of 3 pages, (0+3-1)%3 = 2.
        if (count() > 0)
            requestIndex((currentIndex() + count() - 1) % count());
    });
}

int PageControl::addPage(QWidget* page, const QString& caption)
{
    auto* tab = new QToolButton(this);
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setFocusPolicy(Qt::TabFocus);
    tab->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const int index = int(m_pages.size());
    m_pages.append(page);
    m_tabs.append(tab);
    m_group->addButton(tab, index);
    m_stack->addWidget(page);
    if (index == 0)
        tab->setChecked(true);
    tab->show();
    updateGeometry();
    placeTabs(width(), true);
    return index;
}

int PageControl::currentIndex() const
{
    return m_stack->currentIndex();
}

void PageControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    // The tab is checked before the early return, so it stays in step even when the page is
    // already current; no currentChanged is emitted then.
    m_tabs[index]->setChecked(true);
    if (index == currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    emit currentChanged(index);
}

bool PageControl::requestIndex(int index)
{
    if (index == currentIndex())
        return true;
    // With no guard every change is allowed; a refusal leaves the page and its checked tab as they
    // were.
    if (m_guard && !m_guard(index))
        return false;
    setCurrentIndex(index);
    return true;
}

int PageControl::placeTabs(int width, bool move) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QAbstractButton* tab : m_tabs) {
        const QSize size = tab->sizeHint();
        // A tab wraps only when it is not first on its line, so a tab wider than the width still
        // gets a line of its own. With width 100 and tabs 60 wide, the first tab sits at x 0, x
        // becomes 62, and the second wraps since 62+60 > 100.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + kTabGap;
            lineHeight = 0;
        }
        if (move)
            tab->setGeometry(x, y, size.width(), size.height());
        x += size.width() + kTabGap;
        lineHeight = qMax(lineHeight, size.height());
    }
    return m_tabs.isEmpty() ? 0 : y + lineHeight;
}

int PageControl::heightForWidth(int width) const
{
    return placeTabs(width, false) + kTabGap + m_stack->minimumSizeHint().height();
}

QSize PageControl::minimumSizeHint() const
{
    const QSize pages = m_stack->minimumSizeHint();
    return {pages.width(), placeTabs(qMax(width(), pages.width()), false) + kTabGap + pages.height()};
}

void PageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int tabs = placeTabs(event->size().width(), true) + kTabGap;
    m_stack->setGeometry(0, tabs, event->size().width(), event->size().height() - tabs);
}
