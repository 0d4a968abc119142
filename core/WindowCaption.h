#pragma once

#include <QString>

// The main window's caption: "クイルムーア - ", the program file's name
// without folder and extension, " : " and the data folder. The window sets it
// at start-up, and again wherever the data folder changes.
QString mainWindowCaption(const QString& dataFolder);
