#include "widgets/RefusedEntry.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

QString refusedDateEntryText(const QString& fieldLabel, const QString& entry)
{
    return QStringLiteral("項目 '%1' の日付が正しくありません: %2").arg(fieldLabel, entry);
}

void revealAndFocus(QWidget* widget)
{
    if (!widget)
        return;
    for (QWidget* page = widget; QWidget* parent = page->parentWidget(); page = parent) {
        // A panel hidden since (the contest panel of an entry no longer
        // ticked) comes back while it holds the entry.
        if (page->isHidden() && !page->isWindow())
            page->show();
        auto* stack = qobject_cast<QStackedWidget*>(parent);
        if (!stack)
            continue;
        // A tab control keeps its pages in a stack of its own; its tab bar
        // must follow, so the page is chosen through the tab control.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
    widget->setFocus(Qt::OtherFocusReason);
}
