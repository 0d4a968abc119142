#include "app/StartUp.h"

#include "app/FormSplash.h"
#include "app/ProgramIcon.h"
#include "app/SignalEnd.h"
#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "help/HelpWindowService.h"
#include "widgets/HiddenDialogs.h"

#include <QApplication>
#include <QTimer>

#include <iostream>
#include <stdexcept>

StartUp::StartUp(const QStringList& arguments, MessageService& messages, MainWindowFactory makeMainWindow)
    : m_arguments(arguments)
    , m_messages(messages)
    , m_makeMainWindow(std::move(makeMainWindow))
{ }

StartUp::~StartUp()
{
    m_signalEnd.reset();
    // The data module outlives the window; it must not report to it any more.
    if (m_dataModule)
        m_dataModule->setRecordPositionView(nullptr);
    m_mainWindow.reset();
}

int StartUp::run()
{
    createSplash();
    setHelpFile();
    setTitle();
    createDataModule();
    endOnSignals();
    createMainWindow();
    createHiddenDialogs();
    destroySplash();
    showMainWindow();
    return exec();
}

void StartUp::createSplash()
{
    m_splash = std::make_unique<TFormSplash>();
    m_messages.setSplash(m_splash.get());
    m_splash->showPainted();
}

void StartUp::setHelpFile()
{
    // The pages are compiled into the program, so there is no file to look
    // for beside the executable.
    if (!m_help) {
        m_ownHelp = std::make_unique<HelpWindowService>();
        m_help = m_ownHelp.get();
    }
}

void StartUp::setTitle()
{
    // The application name, not a display name: Qt appends a display name to
    // every window title, which would change the captions of the boxes.
    QCoreApplication::setApplicationName(QStringLiteral("クイルムーア"));
    // Every window shows the menu entry's icon, and the desktop finds that
    // entry by its id rather than by the program's file name.
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(desktopEntryId());
}

void StartUp::createDataModule()
{
    determineDataFolder(m_values, m_arguments, qEnvironmentVariable("HOME"), m_messages);
    m_dataModule = std::make_unique<TDTMTavolin>(m_values, m_messages);
    m_dataModule->setLoginService(&m_login);
    m_dataModule->DataModuleCreate();
}

void StartUp::endOnSignals()
{
    if (!m_dataModule)
        throw std::logic_error("StartUp: the end on signals needs the data module first");
    m_signalEnd = std::make_unique<SignalEnd>(*m_dataModule, std::cerr);
    // exit(), not quit(): a window that would refuse to close is not asked.
    QObject::connect(m_signalEnd.get(), &SignalEnd::ended, qApp, [] { QCoreApplication::exit(0); });
}

void StartUp::createMainWindow()
{
    if (!m_dataModule || !m_help)
        throw std::logic_error("StartUp: the main window needs the data module and the help first");
    m_mainWindow = m_makeMainWindow(StartUpContext{m_values, *m_dataModule, m_messages, *m_help});
    if (!m_mainWindow)
        throw std::logic_error("StartUp: the main window factory made no window");
}

void StartUp::createHiddenDialogs()
{
    // The image-size dialog, the settings dialog and the Exif text dialog,
    // hidden; the main window owns them.
    if (auto* owner = dynamic_cast<HiddenDialogs*>(m_mainWindow.get()))
        owner->createHiddenDialogs();
}

void StartUp::destroySplash()
{
    m_messages.setSplash(nullptr);
    m_splash.reset();
}

void StartUp::showMainWindow()
{
    m_mainWindow->show();
}

int StartUp::exec()
{
    // exit(), not quit(): quit() first asks every window to close, and a
    // window may refuse; the program is to end whatever its windows think.
    if (m_values.quitRequested)
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
