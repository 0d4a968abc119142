#pragma once

#include <QString>

// The text of the version button: five lines separated by "\r\n" — the
// slogan, the product name “クイルムーアV3”, a description, the version
// number with its release date, and the maker.
QString versionText();
