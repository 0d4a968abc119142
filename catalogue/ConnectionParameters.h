#pragma once

#include "db/Connection.h"

// The fixed parameters the program connects to a catalogue with: user
// SYSDBA, the program's password, connection character set UNICODE_FSS.
db::Connection::Parameters catalogueConnectionParameters();
