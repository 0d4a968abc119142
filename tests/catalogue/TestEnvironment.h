#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// HOME and XDG_CONFIG_HOME in a temporary folder for one test, so its
// settings and its data folder are its own; both are put back afterwards.
struct TestEnvironment
{
    QTemporaryDir root;
    QByteArray oldHome = qgetenv("HOME");
    QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");

    TestEnvironment()
    {
        qputenv("HOME", root.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
    }
    ~TestEnvironment()
    {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString dataFolder() const { return root.filePath("home/Documents/QuillmoorV3"); }
};
