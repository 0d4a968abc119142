#pragma once

#include <QByteArray>
#include <QString>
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

// ISC_USER and ISC_PASSWORD as a test wants them (a null text unsets one),
// put back afterwards.
struct LoginEnvironment
{
    QByteArray oldUser = qgetenv("ISC_USER");
    QByteArray oldPassword = qgetenv("ISC_PASSWORD");
    bool hadUser = qEnvironmentVariableIsSet("ISC_USER");
    bool hadPassword = qEnvironmentVariableIsSet("ISC_PASSWORD");

    LoginEnvironment(const QString& user, const QString& password)
    {
        set("ISC_USER", user);
        set("ISC_PASSWORD", password);
    }
    ~LoginEnvironment()
    {
        hadUser ? qputenv("ISC_USER", oldUser) : qunsetenv("ISC_USER");
        hadPassword ? qputenv("ISC_PASSWORD", oldPassword) : qunsetenv("ISC_PASSWORD");
    }
    LoginEnvironment(const LoginEnvironment&) = delete;
    LoginEnvironment& operator=(const LoginEnvironment&) = delete;

    static void set(const char* name, const QString& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
};
