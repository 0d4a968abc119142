/*
 * Describes the program's own command line and hands the arguments to the shared parser.
 */
#include "core/ProgramCommandLine.h"

CommandLineSpec programCommandLine()
{
    return {
        QStringLiteral("quillmoor"),
        QStringLiteral("[オプション] [--] [データフォルダ]"),
        QStringLiteral("クイルムーアV3: デジタル写真のカタログ管理ソフト。\n"
                       "データフォルダを指定すると、そのフォルダを保存先として起動します"
                       "（ないときは作成します）。\n"
                       "「-」で始まる名前のフォルダは「--」の後に指定してください。"),
        {},
    };
}

CommandLineRequest parseProgramCommandLine(const QStringList& arguments)
{
    // A fresh spec is built on every call; nothing is kept between parses.
    return parseCommandLine(programCommandLine(), arguments);
}
