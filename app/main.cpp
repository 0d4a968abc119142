// Quillmoor: program entry. The start-up order lives in StartUp; this file
// gives the database engine a lock folder of the user's and chooses the
// real services and the main window.

#include "app/StartUp.h"
#include "db/EngineLockFolder.h"
#include "widgets/DialogMessageService.h"
#include "widgets/ErrorGuard.h"
#include "widgets/DialogFileService.h"
#include "widgets/QuillmoorApplication.h"
#include "widgets/ShellOpenService.h"
#include "window/FormTavolin.h"

#include <exception>

int main(int argc, char* argv[])
{
    // Before anything can load the database engine.
    db::useOwnEngineLockFolder();
    QuillmoorApplication app(argc, argv);
    DialogMessageService messages;
    app.setMessageService(&messages);
    DialogFileService fileDialogs;
    DesktopShellOpenService shell;
    try {
        StartUp startUp(app.arguments().mid(1), messages, [&](const StartUpContext& c) {
            return std::make_unique<TFormTavolin>(c.dataModule, c.values, c.messages, fileDialogs, shell, &c.help);
        });
        return startUp.run();
    } catch (...) {
        // Start-up itself failed (not a handler): say why, then end.
        reportError(messages, std::current_exception());
        return 1;
    }
}
