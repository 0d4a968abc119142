/*
 * Application object that installs Qt's Japanese texts at start and, in notify(), turns any
 * exception escaping an event handler into a shown or logged message so the program keeps running.
 */
#include "widgets/QuillmoorApplication.h"
#include "widgets/ErrorGuard.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

QuillmoorApplication::QuillmoorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_qtTexts(new QTranslator(this))
{
    // The translator is installed only when the qtbase Japanese file loads; otherwise Qt's dialogs
    // keep their built-in texts.
    if (m_qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(m_qtTexts);
}

bool QuillmoorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (m_messages) {
            reportError(*m_messages, std::current_exception());
        } else {
            try {
                // Rethrown only to tell a std::exception, whose what() goes to the log, from any
                // other thrown value.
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
