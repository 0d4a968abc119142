#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>

// The definition every catalogue file satisfies: the tables TAVOLIN,
// SATUEISHA, THEME and KEYWORD with their indexes, default character set
// UNICODE_FSS, dialect 3, and for each table a generator with a
// before-insert trigger that gives a row a fresh TOUROKUID when it arrives
// with none. The program itself only opens catalogues; this is what the
// quillmoor-catalogue tool and the tests create them with.

// The statements that build an empty catalogue, in order.
QStringList catalogueDdl();

// Creates an empty catalogue at path. Refuses (db::DatabaseError) when a file
// is already there, so an existing catalogue is never overwritten.
void createCatalogue(const QString& path);

// The role through which the users of a catalogue on a server get their
// rights: QUILLMOOR_USER. A server's administrator grants it to each person's
// user; the tables, generators and triggers belong to whoever created them.
QString catalogueUserRole();

// The statements that give catalogueUserRole() what working on a catalogue
// needs: SELECT, INSERT, UPDATE and DELETE on the four tables, USAGE on their
// generators.
QStringList catalogueGrants();

// Creates an empty catalogue on a server, name being "host:/path/file.fdb" or
// "host/port:/path/file.fdb", connecting as the server's administrator (or
// another user the server lets create databases), who owns it. The role
// catalogueUserRole() is created when missing and granted catalogueGrants().
// The server refuses a name whose file already exists.
void createServerCatalogue(const QString& name, const db::Connection::Parameters& administrator);
