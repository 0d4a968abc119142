#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>

// The keyword page's theme box: a drop-down list that tells when the focus
// enters it and when its list closes.
class ThemeBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Also called when the box is hidden with its dialog; only a list that
    // was open closes up.
    void hidePopup() override
    {
        const bool open = view()->isVisible();
        QComboBox::hidePopup();
        if (open)
            emit closedUp();
    }

signals:
    void entered();
    void closedUp();

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // The page's pending keywords are saved before the list opens or
        // the wheel turns the box to another theme.
        emit entered();
        QComboBox::focusInEvent(event);
    }
};
