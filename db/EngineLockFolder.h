#pragma once

#include <QString>
#include <optional>

// The embedded engine keeps its lock files in one folder, FIREBIRD_LOCK, read
// once when the client is first asked for its master interface. Unset, it is
// /tmp/firebird (fixed in the engine, not moved by TMPDIR or FIREBIRD_TMP),
// which the engine creates owned by the firebird user and group with mode
// 0770 as soon as anyone uses it: an ordinary user can then open no database
// at all. So the program and the catalogue tool give the engine a folder of
// the user's own.
//
// That is safe: the engine also locks the database file itself, so a second
// process that opens the same file with another lock folder is refused
// ("Database already opened with engine instance…") rather than let in.

namespace db {

// The environment values the choice depends on, as read (empty when unset).
struct LockFolderEnvironment
{
    QString firebirdLock; // FIREBIRD_LOCK
    QString runtimeDir;   // XDG_RUNTIME_DIR
    QString cacheHome;    // XDG_CACHE_HOME
    QString home;         // the user's home folder
};

// The lock folder to give the engine:
//   FIREBIRD_LOCK set (not empty)  nothing: the user's choice is kept;
//   XDG_RUNTIME_DIR set            $XDG_RUNTIME_DIR/quillmoor/firebird-lock;
//   otherwise the cache folder     $XDG_CACHE_HOME/quillmoor/firebird-lock,
//                                  or $HOME/.cache/quillmoor/firebird-lock.
// A relative XDG folder is ignored, as the XDG base directory rules ask.
// Nothing either when no home is known.
std::optional<QString> chooseEngineLockFolder(const LockFolderEnvironment& env);

// Chooses the lock folder from this process's environment, creates every
// missing part of it with mode 0700 and sets FIREBIRD_LOCK to it. Call it
// first thing in main, before any database call: later the engine no longer
// reads the variable. Returns the folder set, nothing when FIREBIRD_LOCK was
// kept. FIREBIRD_LOCK is set even when the folder cannot be made, so that the
// connection fails naming that folder (see lockFolderProblem) instead of
// trying the shared default.
std::optional<QString> useOwnEngineLockFolder();

// Why the folder in FIREBIRD_LOCK cannot be made or entered by this process:
// the operating system's reason and the folder that refused, e.g.
// "Permission denied: /home/u/.cache". Empty when the folder is usable, or
// when FIREBIRD_LOCK is unset.
QString lockFolderProblem();

} // namespace db
