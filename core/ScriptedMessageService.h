#pragma once

#include "core/MessageService.h"

#include <QList>
#include <QQueue>

// A MessageService for tests: records every box and answers it without
// showing anything. Answers are taken from the queue in order; when the
// queue is empty a box is answered with its first button in the order
// OK, はい, いいえ, キャンセル.
class ScriptedMessageService : public MessageService
{
public:
    struct Box
    {
        MessageType type;
        QString text;
        MessageButtons buttons;
    };

    MessageButton show(MessageType type, const QString& text, MessageButtons buttons) override;

    void queueAnswer(MessageButton answer) { m_answers.enqueue(answer); }
    const QList<Box>& boxes() const { return m_boxes; }
    void clear()
    {
        m_boxes.clear();
        m_answers.clear();
    }

private:
    QList<Box> m_boxes;
    QQueue<MessageButton> m_answers;
};
