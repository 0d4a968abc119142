#include "widgets/QuillmoorApplication.h"
#include "widgets/ErrorGuard.h"

#include <QtGlobal>

QuillmoorApplication::QuillmoorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool QuillmoorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_messages) {
            reportError(*m_messages, std::current_exception());
        } else {
            try {
                throw;
            } catch (const std::exception& e) {
                qCritical("%s", e.what());
            } catch (...) {
                qCritical("unknown exception in an event handler");
            }
        }
        return false;
    }
}
