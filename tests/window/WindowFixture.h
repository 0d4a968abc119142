#pragma once

#include "CatalogueFixture.h"
#include "TestEnvironment.h"
#include "app/ProgramValues.h"
#include "app/SettingsStore.h"
#include "catalogue/DTMTavolin.h"
#include "db/Statement.h"
#include "widgets/FileDialogService.h"
#include "widgets/HelpService.h"
#include "widgets/ScriptedMessageService.h"
#include "widgets/ShellOpenService.h"
#include "window/FormTavolin.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>


// The catalogue window as start-up creates it: a catalogue file filled by
// the given statements, the settings naming it, the data module and the
// window on top. With openCatalogue false the settings name a file that does
// not exist, so the data module starts without data.
struct WindowFixture
{
    TestEnvironment env;
    CatalogueFixture catalogue;
    ScriptedMessageService messages;
    ScriptedFileService files;
    RecordingShellOpenService shell;
    ScriptedHelpService help;
    ProgramValues values;
    std::unique_ptr<TDTMTavolin> dataModule;
    std::unique_ptr<TFormTavolin> window;

    // beforeStart runs in the test's environment before the data module is
    // made, e.g. to write settings.
    explicit WindowFixture(const QStringList& statements = {}, bool openCatalogue = true,
                           const std::function<void()>& beforeStart = {})
    {
        for (const QString& sql : statements) {
            db::Statement s(*catalogue.transaction);
            s.setSql(sql);
            s.execute();
        }
        catalogue.connection->close();
        SettingsStore().writeText("Database", "Databasename",
                                  openCatalogue ? catalogue.path : catalogue.dir.filePath("missing.fdb"));
        if (beforeStart)
            beforeStart();
        dataModule = std::make_unique<TDTMTavolin>(values, QStringList(), messages);
        window = std::make_unique<TFormTavolin>(*dataModule, values, messages, files, shell, &help);
    }

    db::Dataset& photo() const { return *dataModule->IBTableTavolin; }

    // Shows the window and waits until it can take the focus.
    bool show()
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
};
