#pragma once

#include "CatalogueFixture.h"
#include "TestEnvironment.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "db/Statement.h"
#include "core/FileDialogService.h"
#include "help/HelpService.h"
#include "widgets/NullableDateEdit.h"
#include "core/ScriptedMessageService.h"
#include "widgets/ShellOpenService.h"
#include "window/FormTavolin.h"
#include "window/FormTavolinUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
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
    explicit WindowFixture(
        const QStringList& statements = {}, bool openCatalogue = true, const std::function<void()>& beforeStart = {})
    {
        for (const QString& sql : statements) {
            db::Statement s(*catalogue.transaction);
            s.setSql(sql);
            s.execute();
        }
        catalogue.connection->close();
        SettingsStore().writeText(
            "Database", "Databasename", openCatalogue ? catalogue.path : catalogue.dir.filePath("missing.fdb"));
        if (beforeStart)
            beforeStart();
        determineDataFolder(values, {}, qEnvironmentVariable("HOME"), messages);
        dataModule = std::make_unique<TDTMTavolin>(values, messages);
        dataModule->DataModuleCreate();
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

// True when the focus is on target or inside it.
inline bool focusIn(QWidget* target)
{
    QWidget* w = QApplication::focusWidget();
    return w && (w == target || target->isAncestorOf(w));
}

// Puts the focus on the first of the named children of window, presses Tab
// after each, and returns the names in the order the focus met them; a
// control met out of turn shows as "<its name>".
inline QStringList tabWalk(QWidget* window, const QStringList& names)
{
    QStringList visited;
    if (names.isEmpty())
        return visited;
    QWidget* first = window->findChild<QWidget*>(names.first());
    if (!first)
        return {QStringLiteral("<no %1>").arg(names.first())};
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return focusIn(first); }))
        return {QStringLiteral("<%1 takes no focus>").arg(names.first())};
    for (const QString& name : names) {
        QWidget* target = window->findChild<QWidget*>(name);
        if (!target)
            return visited << QStringLiteral("<no %1>").arg(name);
        QWidget* focused = QApplication::focusWidget();
        visited << (focusIn(target) ? name : QStringLiteral("<%1>").arg(focused ? focused->objectName() : QString()));
        if (focused)
            QTest::keyClick(focused, Qt::Key_Tab);
    }
    return visited;
}

// Presses key with modifiers in the named control of window (in a date
// box, in its text part) and returns the name of the control that has the
// focus afterwards (the named target when the focus is inside it).
inline QString focusAfterKey(QWidget* window, const QString& from, int key, int modifiers, const QString& target)
{
    QWidget* source = window->findChild<QWidget*>(from);
    QWidget* expected = window->findChild<QWidget*>(target);
    if (!source || !expected)
        return QStringLiteral("<no such control>");
    auto* date = qobject_cast<NullableDateEdit*>(source);
    QWidget* keys = date ? date->lineEdit() : source;
    keys->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return keys->hasFocus(); }))
        return QStringLiteral("<%1 takes no focus>").arg(from);
    QTest::keyClick(keys, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (focusIn(expected))
        return target;
    QWidget* focused = QApplication::focusWidget();
    return QStringLiteral("<%1>").arg(focused ? focused->objectName() : QStringLiteral("none"));
}
