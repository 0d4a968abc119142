#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QStackedWidget;

// Pages with tabs above them, the tabs wrapping onto further lines when one
// line is too narrow for them (a tab is never cut off or scrolled away).
//
// A change of page the user asks for (a click on a tab, Ctrl+Tab and
// Ctrl+Shift+Tab) is put to the change guard first, which may refuse it;
// setCurrentIndex() from code changes the page without asking.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    // Adds a page with its tab; the first page added is the current one.
    int addPage(QWidget* page, const QString& caption);
    int count() const { return int(m_pages.size()); }
    QWidget* page(int index) const { return m_pages.value(index); }
    QAbstractButton* tab(int index) const { return m_tabs.value(index); }
    int indexOf(QWidget* page) const { return int(m_pages.indexOf(page)); }

    int currentIndex() const;
    QWidget* currentPage() const { return page(currentIndex()); }
    void setCurrentIndex(int index);
    void setCurrentPage(QWidget* page) { setCurrentIndex(indexOf(page)); }

    // Returns true when the page may change to the given index.
    using ChangeGuard = std::function<bool(int)>;
    void setChangeGuard(ChangeGuard guard) { m_guard = std::move(guard); }

    // Asks the guard, then changes the page; false when refused.
    bool requestIndex(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the tabs in lines for the width; returns the height they take.
    int placeTabs(int width, bool move) const;

    QList<QWidget*> m_pages;
    QList<QAbstractButton*> m_tabs;
    QButtonGroup* m_group;
    QStackedWidget* m_stack;
    ChangeGuard m_guard;
};
