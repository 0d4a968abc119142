#pragma once

#include <QString>

// text without the leading and trailing characters up to U+0020 (control
// characters and the blank); the ideographic space U+3000 stays, unlike
// QString::trimmed().
QString trimControls(const QString& text);
