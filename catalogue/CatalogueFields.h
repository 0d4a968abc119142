#pragma once

#include "db/FieldDef.h"

#include <QList>

// The fields the catalogue datasets declare, with the labels and display
// formats the windows show.

// The 22 fields of the catalogue dataset, in order; TOUROKUID and
// REGISTRANT are read and written but not offered. SATUEIBI is required.
QList<db::FieldDef> tavolinFields();
// DISPORDER and the (required) name column of the photographer list.
QList<db::FieldDef> satueishaFields();
// DISPORDER and the (required) name column of the theme list.
QList<db::FieldDef> themeFields();
// THEME and KEYWORD of the keyword list (both keyword datasets).
QList<db::FieldDef> keywordFields();
