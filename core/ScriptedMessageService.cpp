/*
 * Answers message boxes without showing anything.
 */
#include "core/ScriptedMessageService.h"

MessageButton ScriptedMessageService::show(MessageType type, const QString& text, MessageButtons buttons)
{
    m_boxes.append({type, text, buttons});
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    // With nothing queued, a はい/いいえ confirm() gets はい, so it returns true.
    for (MessageButton b : {MessageButton::Ok, MessageButton::Yes, MessageButton::No, MessageButton::Cancel})
        if (buttons.testFlag(b))
            return b;
    return MessageButton::None;
}
