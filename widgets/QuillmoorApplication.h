#pragma once

#include <QApplication>

class MessageService;
class QTranslator;

// The application object. Its notify() catches any exception that leaves an
// event handler and shows it through the same reportError() as guarded(),
// so an unwrapped handler still cannot end the program. It is the backstop:
// an exception that has already crossed Qt's own frames may have skipped
// their clean-up, so handlers wrap their bodies with guarded() first (see
// ErrorGuard.h).
//
// The program speaks Japanese whatever the desktop's language: Qt's own
// dialogs (file choosers, printer and page set-up dialogs) take Qt's
// Japanese translation where it is installed.
class QuillmoorApplication : public QApplication
{
    Q_OBJECT
public:
    QuillmoorApplication(int& argc, char** argv);

    // Where caught errors are shown; must outlive its use here. Without a
    // service the message goes to the Qt log.
    void setMessageService(MessageService* messages) { m_messages = messages; }
    MessageService* messageService() const { return m_messages; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageService* m_messages = nullptr;
    QTranslator* m_qtTexts;
};
