#pragma once

#include "core/ProgramValues.h"

#include <QStringList>

class MessageService;

// Fixes the data folder at start-up:
//  1. the per-user data folder is $HOME/Documents/QuillmoorV3, and the data
//     folder starts as the same path;
//  2. that folder is created when missing; failing that, the warning
//     "ディレクトリーを作成できませんでした。" and start-up goes on;
//  3. a non-empty first argument names the data folder; when it is missing
//     and cannot be created, a warning says the program will end and
//     quitRequested is set. The data folder becomes the argument either way.
// arguments are the program's arguments without the program name; home is
// the value of HOME (empty when unset).
void determineDataFolder(
    ProgramValues& values, const QStringList& arguments, const QString& home, MessageService& messages);

// The database path used when the settings name none.
QString defaultDatabasePath(const QString& dataFolder);

// The folder part of a database name (a path, or host:/path for a server),
// without a trailing separator; "/" for a file in the root folder, empty
// for a bare file name.
QString folderOfDatabase(const QString& databaseName);

// Joins a folder and a file name with one "/", keeping "/" alone for the root.
QString joinPath(const QString& folder, const QString& name);
