#pragma once

#include <QString>

// Switches forced writes of the catalogue file at path on or off. With them
// on (the engine's default for a new file, and what the program relies on)
// every page write waits for the disk; a bulk fill then spends nearly all its
// time waiting, ten times longer than with them off, and far more when other
// processes use the disk. The setting is stored in the file; no other
// connection of this process may have it open. Errors throw
// db::DatabaseError.
void setForcedWrites(const QString& path, bool on);
