#pragma once

#include <QComboBox>
#include <QFocusEvent>

// The keyword page's theme box: a drop-down list that tells when the focus
// enters it and when its list closes.
class ThemeBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void hidePopup() override
    {
        QComboBox::hidePopup();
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
