#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

// The command line of the program and its tools: every argument that begins
// with "-" is an option, and what follows "--" is positional whatever it
// looks like (so a data folder named "-x" is given as "-- -x"). Each program
// has --help and --version besides its own options; texts are Japanese.

// What a program accepts, for parsing and for its help text.
struct CommandLineSpec
{
    QString program;                   // the command's name, e.g. "quillmoor"
    QString usage;                     // what follows the name in the usage line, e.g. "[--json] FILE..."
    QString description;               // one paragraph for --help
    QList<QCommandLineOption> options; // the program's own, besides --help and --version
};

struct CommandLineRequest
{
    enum class Action {
        Run,         // go on with positional and the options given
        ShowHelp,    // print message on stdout and end with 0
        ShowVersion, // likewise
        Refuse,      // print message on stderr and end with kUsageExitCode
    };
    Action action = Action::Run;
    QString message;
    QStringList positional;
    QStringList optionsGiven; // the first name of each own option given

    bool isSet(const QString& name) const { return optionsGiven.contains(name); }
};

// The exit code of a command line that cannot be used.
inline constexpr int kUsageExitCode = 2;

// arguments include the program's name first, as QCoreApplication::arguments().
CommandLineRequest parseCommandLine(const CommandLineSpec& spec, const QStringList& arguments);

// The refusal a program gives for positional arguments it cannot use: the
// reason, the usage line and where to read more.
CommandLineRequest refuseCommandLine(const CommandLineSpec& spec, const QString& reason);

// "使い方: <program> <usage>"
QString usageLine(const CommandLineSpec& spec);

// Prints a help, version or refusal and gives the exit code to end with.
int reportCommandLine(const CommandLineRequest& request);
