#pragma once

#include "core/ProgramValues.h"
#include "app/SplashAwareMessages.h"
#include "widgets/DialogLoginService.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class HelpService;
class MessageService;
class SignalEnd;
class TDTMTavolin;
class TFormSplash;

// What the main window is made from.
struct StartUpContext
{
    ProgramValues& values;
    TDTMTavolin& dataModule;
    MessageService& messages;
    HelpService& help;
};

// Makes the main window. It is called once, after the data module exists and
// while the splash is still shown; it also tells the data module about the
// window (setRecordPositionView) when the window shows the record position.
using MainWindowFactory = std::function<std::unique_ptr<QWidget>(const StartUpContext&)>;

// The program's start, in this order:
//   createSplash        the splash window, shown and painted at once
//   setHelpFile         the help the program's windows use
//   setTitle            the application title "クイルムーア", the program's
//                       icon and the menu entry's id
//   createDataModule    fixes the data folder, then TDTMTavolin opens the
//                       catalogue the settings name
//   endOnSignals        SIGTERM and SIGINT end the program in order
//                       (SignalEnd); after the engine has attached, whose
//                       own handler would otherwise take SIGTERM
//   createMainWindow    through the factory
//   createHiddenDialogs the dialogs the main window shows later, none shown
//   destroySplash
//   showMainWindow
// run() takes these steps and then runs the message loop; when the data
// folder named on the command line could not be made, the loop ends as soon
// as it starts. The steps are public so that a test can take them one by one.
//
// StartUp owns everything it creates for the whole run; the main window goes
// before the data module.
class StartUp
{
public:
    // messages is where the boxes go (the application's own service);
    // arguments are the program's arguments without the program name.
    StartUp(const QStringList& arguments, MessageService& messages, MainWindowFactory makeMainWindow);
    ~StartUp();

    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // Uses help instead of the help window; before setHelpFile. help must
    // outlive this object.
    void useHelpService(HelpService& help) { m_help = &help; }

    int run();

    void createSplash();
    void setHelpFile();
    void setTitle();
    void createDataModule();
    void endOnSignals();
    void createMainWindow();
    void createHiddenDialogs();
    void destroySplash();
    void showMainWindow();
    // The message loop; returns at once (with 0) when the program was asked
    // to end during start-up.
    int exec();

    ProgramValues& values() { return m_values; }
    TFormSplash* splash() const { return m_splash.get(); }
    HelpService* help() const { return m_help; }
    TDTMTavolin* dataModule() const { return m_dataModule.get(); }
    QWidget* mainWindow() const { return m_mainWindow.get(); }

private:
    QStringList m_arguments;
    SplashAwareMessages m_messages;
    DialogLoginService m_dialogLogin;
    SplashAwareLogin m_login{m_dialogLogin, m_messages};
    MainWindowFactory m_makeMainWindow;
    ProgramValues m_values;
    std::unique_ptr<TFormSplash> m_splash;
    std::unique_ptr<HelpService> m_ownHelp;
    HelpService* m_help = nullptr;
    std::unique_ptr<TDTMTavolin> m_dataModule;
    std::unique_ptr<QWidget> m_mainWindow;
    // Declared last so that it goes first: no orderly end once the window
    // and the data module are being destroyed.
    std::unique_ptr<SignalEnd> m_signalEnd;
};
