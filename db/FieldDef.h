#pragma once

#include <QString>

namespace db {

// A field a dataset exposes: one column of its table, with how the program
// shows it. Fields that are not declared are still read and written (an
// insert sets every column), but are not offered to controls.
struct FieldDef
{
    QString name;          // column name
    QString label;         // display label; the column name when empty
    QString displayFormat; // format of the value's display text, if any
    bool required = false; // posting refuses a null (or empty text) value

    QString displayLabel() const { return label.isEmpty() ? name : label; }
};

} // namespace db
