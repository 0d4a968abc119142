#pragma once

#include "core/MessageService.h"

class QWidget;

// The real message boxes: modal QMessageBox with the caption, icon and
// button texts of the box's type.
class DialogMessageService : public MessageService
{
public:
    // parentProvider gives the window the boxes are modal to (may be null).
    explicit DialogMessageService(QWidget* (*parentProvider)() = nullptr);
    MessageButton show(MessageType type, const QString& text, MessageButtons buttons) override;

private:
    QWidget* (*m_parentProvider)();
};
