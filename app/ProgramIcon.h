#pragma once

#include <QIcon>
#include <QString>

// The program's icon, the one its menu entry shows: the hicolor PNG sizes of
// dist/icons, compiled into the program.
QIcon programIcon();

// The menu entry's id (its .desktop file name without the suffix), by which
// the desktop matches the program's windows to the entry and its icon.
QString desktopEntryId();
