// Quillmoor: program entry. The start-up order lives in StartUp; this file
// reads the command line, gives the database engine a lock folder of the
// user's and chooses the real services and the main window.

#include "app/StartUp.h"
#include "core/ProgramCommandLine.h"
#include "db/EngineLockFolder.h"
#include "widgets/DialogMessageService.h"
#include "widgets/ErrorGuard.h"
#include "widgets/DialogFileService.h"
#include "widgets/QuillmoorApplication.h"
#include "widgets/ShellOpenService.h"
#include "window/FormTavolin.h"

#include <exception>

namespace {

QStringList rawArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    // --help and --version need no display, so they are answered before the
    // application exists; anything else is read again from the application's
    // arguments, from which Qt has taken its own options (-platform, -style).
    CommandLineRequest request = parseProgramCommandLine(rawArguments(argc, argv));
    if (request.action == CommandLineRequest::Action::ShowHelp
        || request.action == CommandLineRequest::Action::ShowVersion)
        return reportCommandLine(request);
    // Before anything can load the database engine.
    db::useOwnEngineLockFolder();
    QuillmoorApplication app(argc, argv);
    DialogMessageService messages;
    app.setMessageService(&messages);
    request = parseProgramCommandLine(app.arguments());
    if (request.action != CommandLineRequest::Action::Run)
        return reportCommandLine(request);
    DialogFileService fileDialogs;
    DesktopShellOpenService shell;
    try {
        StartUp startUp(request.positional, messages, [&](const StartUpContext& c) {
            return std::make_unique<TFormTavolin>(c.dataModule, c.values, c.messages, fileDialogs, shell, &c.help);
        });
        return startUp.run();
    } catch (...) {
        // Start-up itself failed (not a handler): say why, then end.
        reportError(messages, std::current_exception());
        return 1;
    }
}
