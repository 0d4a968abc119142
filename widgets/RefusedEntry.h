#pragma once

#include <QString>

class QWidget;

// What the program says of a date entry it cannot take, naming the field by
// its label: 項目 '撮影日' の日付が正しくありません: 2016/11/31
QString refusedDateEntryText(const QString& fieldLabel, const QString& entry);

// Brings widget into view (showing every hidden panel around it and choosing
// the page of every tab control around it) and gives it the focus, so that the user finds the entry the message is
// about where it was typed.
void revealAndFocus(QWidget* widget);
