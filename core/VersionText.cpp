/*
 * One literal holding the version button's text, with CRLF line ends.
 */
#include "core/VersionText.h"

QString versionText()
{
    return QStringLiteral("目印つければ、すぐに探せる！\r\n"
                          "“クイルムーアV3”\r\n"
                          "デジタル写真のカタログ管理ソフト\r\n"
                          "Version 3.0.1.1 20221202\r\n"
                          "Copyright (C) 2022 Velmont");
}
