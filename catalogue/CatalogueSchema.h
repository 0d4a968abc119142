#pragma once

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
