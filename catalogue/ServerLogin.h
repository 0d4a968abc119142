#pragma once

#include "db/Connection.h"

class LoginService;

// How the program logs in to a catalogue on a server. The program's own
// user and password serve local files only: the embedded engine checks
// none, while on a server they would let anyone with the program in as the
// database's owner.
//
// The user name and password come from ISC_USER and ISC_PASSWORD when both
// are set; otherwise login asks for them, offering the user name remembered
// in the settings (Database/UserName). The password is never stored. The
// connection takes the catalogue's role (catalogueUserRole()).
struct ServerLogin
{
    db::Connection::Parameters parameters;
    // The user typed the name into the login dialog: remember it once the
    // login succeeded.
    bool fromDialog = false;
};

// Throws ECatalogueOpen when there is no way to ask (login is null) or the
// user cancelled.
ServerLogin serverLogin(const QString& databaseName, LoginService* login);

// Remembers the user name of a successful login for the next one.
void rememberServerUser(const QString& userName);
