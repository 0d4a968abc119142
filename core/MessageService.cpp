/*
 * Maps each message type and button to the fixed Japanese text every box shows, so the real dialog
 * and ScriptedMessageService read the same words.
 */
#include "core/MessageService.h"

QString MessageService::caption(MessageType type)
{
    switch (type) {
    case MessageType::Warning:
        return QStringLiteral("警告");
    case MessageType::Information:
        return QStringLiteral("情報");
    case MessageType::Confirmation:
        return QStringLiteral("確認");
    case MessageType::Error:
        return QStringLiteral("エラー");
    }
    // Reached only for a value outside the enum, such as one cast from an int, and gives an empty
    // caption.
    return {};
}

QString MessageService::buttonText(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QStringLiteral("OK");
    case MessageButton::Cancel:
        return QStringLiteral("キャンセル");
    case MessageButton::Yes:
        return QStringLiteral("はい(&Y)");
    case MessageButton::No:
        return QStringLiteral("いいえ(&N)");
    case MessageButton::None:
        break;
    }
    return {};
}
