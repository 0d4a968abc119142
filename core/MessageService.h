#pragma once

#include <QFlags>
#include <QString>

// Every message box of the program goes through one MessageService, so that
// the captions, icons and button texts are the same everywhere and tests can
// answer the boxes themselves (see ScriptedMessageService).
//
// Captions by type: warning "警告", information "情報", confirmation "確認",
// error "エラー". Buttons read "OK", "キャンセル", "はい(&Y)", "いいえ(&N)".

enum class MessageType { Warning, Information, Confirmation, Error };

enum class MessageButton {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

class MessageService
{
public:
    virtual ~MessageService() = default;

    // Shows a modal box and returns the button the user chose.
    virtual MessageButton show(MessageType type, const QString& text, MessageButtons buttons) = 0;

    void warning(const QString& text) { show(MessageType::Warning, text, MessageButton::Ok); }
    void information(const QString& text) { show(MessageType::Information, text, MessageButton::Ok); }
    void error(const QString& text) { show(MessageType::Error, text, MessageButton::Ok); }
    // A confirmation with はい/いいえ; true for はい.
    bool confirm(const QString& text)
    {
        return show(MessageType::Confirmation, text, MessageButton::Yes | MessageButton::No) == MessageButton::Yes;
    }

    static QString caption(MessageType type);
    static QString buttonText(MessageButton button);
};
