#pragma once

#include <QString>

#include <exception>

// The warning the data module shows when the catalogue cannot be opened at
// start-up. When the failure is one of access (a database error of cause
// Access: the file, its folder or the engine's lock folder refused), the
// engine's reason follows on a line of its own, so that the user learns which
// permission is missing instead of looking for another file. For a catalogue
// on a server the reason follows whatever it is: a refused login, an unknown
// host, a user without the catalogue's role. Any other failure gives the
// warning alone.
QString connectionWarning(const std::exception& failure, bool server);

// The reason a failure adds to a connection warning on a line of its own
// ("\r\n" + reason), or empty.
QString connectionFailureReason(const std::exception& failure, bool server);
