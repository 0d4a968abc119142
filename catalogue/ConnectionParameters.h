#pragma once

#include "db/Connection.h"

// The fixed parameters the program connects to a catalogue with: user
// SYSDBA, the program's password, connection character set UNICODE_FSS.
db::Connection::Parameters catalogueConnectionParameters();

// Whether a database name reaches a server rather than a local file through
// the embedded engine. As the Firebird client reads a name, the text before
// its first ':' names the server: a host, optionally with "/port" or
// "/service" ("photoserver:/srv/quillmoor/club.fdb",
// "192.168.1.5/3051:/srv/club.fdb", "[::1]:/srv/club.fdb",
// "inet://host/srv/club.fdb"). A local path is absolute (so nothing before a
// ':' can be a host) or a relative name without ':'.
bool isServerDatabaseName(const QString& name);
