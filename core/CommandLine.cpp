/*
 * Parses a command line with QCommandLineParser into run, help, version or refuse, and prints that
 * outcome. Each program's own options are parsed alongside two shared built-in options. Refusals
 * rebuild the unknown options as the user typed them and add the usage line.
 */
#include "core/CommandLine.h"
#include "core/VersionText.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <algorithm>

namespace {

const QCommandLineOption& helpOption()
{
    // One shared instance serves both parseCommandLine and helpText.
    static const QCommandLineOption option(
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("この説明を表示して終了する"));
    return option;
}

const QCommandLineOption& versionOption()
{
    static const QCommandLineOption option(
        {QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("バージョンを表示して終了する"));
    return option;
}

QString optionNames(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += u' ' + option.valueName();
    return text;
}

QString helpText(const CommandLineSpec& spec)
{
    QList<QCommandLineOption> options = spec.options;
    options << helpOption() << versionOption();
    // The widest names text sets one column, so every description starts two blanks past it.
    qsizetype width = 0;
    for (const QCommandLineOption& option : options)
        width = std::max(width, optionNames(option).size());

    QString text = usageLine(spec) + QStringLiteral("\n\n") + spec.description + QStringLiteral("\n\nオプション:\n");
    for (const QCommandLineOption& option : options)
        text += QStringLiteral("  ") + optionNames(option).leftJustified(width + 2) + option.description() + u'\n';
    return text;
}

// The version box's text is "slogan, “product”, description, Version n date,
// maker"; the command line shows the product, the version and the maker.
QString versionMessage(const CommandLineSpec& spec)
{
    // Lines are split on CRLF, and lines.value gives an empty text for a missing line instead of
    // failing.
    const QStringList lines = versionText().split(QStringLiteral("\r\n"));
    QString product = lines.value(1);
    product.remove(u'“').remove(u'”');
    // Gives "program (product) version-line", then the maker line, each ending with a newline.
    return spec.program + QStringLiteral(" (") + product + QStringLiteral(") ") + lines.value(3) + u'\n'
        + lines.value(4) + u'\n';
}

// The unknown options as the user typed them: "--colour", or "-folder"
// rather than the letters the parser split it into.
QString refusalReason(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    // A value given to an option that takes none: Qt words this in English.
    if (unknown.isEmpty())
        return QStringLiteral("オプションの指定が正しくありません（%1）").arg(parser.errorText());
    QStringList typed;
    // mid(1) skips the program's name. Scanning stops at "--" because what follows is positional.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.size() < 2 || !argument.startsWith(u'-'))
            continue;
        // A long option is matched by its name before any "=value". A short group such as
        // "-folder" counts when any of its letters is unknown, and the whole group is reported.
        const bool isUnknown = argument.startsWith(QLatin1String("--"))
            ? unknown.contains(argument.mid(2).section(u'=', 0, 0))
            : std::any_of(
                argument.cbegin() + 1, argument.cend(), [&](QChar c) { return unknown.contains(QString(c)); });
        if (isUnknown && !typed.contains(argument))
            typed << argument;
    }
    // When no typed argument could be matched, the parser's own names are listed instead.
    return QStringLiteral("不明なオプションです: ") + (typed.isEmpty() ? unknown : typed).join(QStringLiteral(" "));
}

} // namespace

QString usageLine(const CommandLineSpec& spec)
{
    return QStringLiteral("使い方: ") + spec.program + u' ' + spec.usage;
}

CommandLineRequest refuseCommandLine(const CommandLineSpec& spec, const QString& reason)
{
    CommandLineRequest request;
    request.action = CommandLineRequest::Action::Refuse;
    // Example for program quillmoor and reason R: "quillmoor: R", then the usage line, then the
    // line pointing to --help.
    request.message = spec.program + QStringLiteral(": ") + reason + u'\n' + usageLine(spec) + u'\n' + spec.program
        + QStringLiteral(" --help で説明を表示します。\n");
    return request;
}

CommandLineRequest parseCommandLine(const CommandLineSpec& spec, const QStringList& arguments)
{
    QCommandLineParser parser;
    // Compacted mode splits "-abc" into -a -b -c, which is why refusalReason maps the letters back
    // to the typed group.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOptions(spec.options);
    parser.addOption(helpOption());
    parser.addOption(versionOption());
    // A parse failure returns before help or version are checked, so "--help --bogus" is refused.
    if (!parser.parse(arguments))
        return refuseCommandLine(spec, refusalReason(parser, arguments));

    CommandLineRequest request;
    // Help takes precedence over version when both are given.
    if (parser.isSet(helpOption())) {
        request.action = CommandLineRequest::Action::ShowHelp;
        request.message = helpText(spec);
        return request;
    }
    if (parser.isSet(versionOption())) {
        request.action = CommandLineRequest::Action::ShowVersion;
        request.message = versionMessage(spec);
        return request;
    }
    request.positional = parser.positionalArguments();
    for (const QCommandLineOption& option : spec.options) {
        if (parser.isSet(option))
            request.optionsGiven << option.names().first();
    }
    return request;
}

int reportCommandLine(const CommandLineRequest& request)
{
    const bool refused = request.action == CommandLineRequest::Action::Refuse;
    QTextStream(refused ? stderr : stdout) << request.message;
    return refused ? kUsageExitCode : 0;
}
