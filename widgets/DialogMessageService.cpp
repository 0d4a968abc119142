/*
 * Shows each MessageService request as a modal QMessageBox. The type picks the icon, and caption()
 * picks the title. The requested buttons are added in a fixed order with their roles, and the
 * clicked one is mapped back to its MessageButton. The wait cursor is suspended while the box is
 * open.
 */
#include "widgets/DialogMessageService.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

DialogMessageService::DialogMessageService(QWidget* (*parentProvider)())
    : m_parentProvider(parentProvider)
{ }

MessageButton DialogMessageService::show(MessageType type, const QString& text, MessageButtons buttons)
{
    // The provider's window is used when a provider was given; otherwise the window active at this
    // moment is used, or null when there is none.
    QMessageBox box(m_parentProvider ? m_parentProvider() : QApplication::activeWindow());
    box.setWindowTitle(caption(type));
    box.setText(text);
    switch (type) {
    case MessageType::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageType::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageType::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageType::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    struct Choice
    {
        MessageButton button;
        QMessageBox::ButtonRole role;
    };
    // Buttons are added in the order Yes, No, Ok, Cancel, whatever the flags. The first one added
    // becomes the default, so Yes|No defaults to Yes and Ok|Cancel to Ok.
    const Choice order[] = {
        {MessageButton::Yes, QMessageBox::YesRole},
        {MessageButton::No, QMessageBox::NoRole},
        {MessageButton::Ok, QMessageBox::AcceptRole},
        {MessageButton::Cancel, QMessageBox::RejectRole},
    };
    QList<QPair<QAbstractButton*, MessageButton>> made;
    for (const Choice& c : order) {
        if (buttons.testFlag(c.button))
            made.append({box.addButton(buttonText(c.button), c.role), c.button});
    }
    if (!made.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(made.first().first));
    // A box shown during a long operation must not sit under the hourglass.
    WaitCursor::Suspend noHourglass;
    box.exec();
    for (const auto& [widget, button] : made)
        if (box.clickedButton() == widget)
            return button;
    // When the box closes without a click on an added button, the answer is Cancel if it was
    // requested, else No, else Ok; a Yes|No box closed this way gives No.
    return buttons.testFlag(MessageButton::Cancel) ? MessageButton::Cancel
        : buttons.testFlag(MessageButton::No)      ? MessageButton::No
                                                   : MessageButton::Ok;
}
