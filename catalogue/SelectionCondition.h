#pragma once

#include "core/MessageService.h"
#include "catalogue/TrimControls.h"

#include <QDate>
#include <QString>
#include <array>

// What the selection panel holds when its select button is pressed: which
// conditions are ticked and what their inputs say. Plain values, so that the
// condition text can be worked out (and tested) without the window.
struct SelectionInputs
{
    // The text conditions, in the order their terms enter the condition.
    enum TextField { Satueiti, Theme, Keyword, Title, Yousi, Oubosaki, OuboTheme, OuboTitle, TextFieldCount };

    struct Text
    {
        bool ticked = false;
        // As typed: untrimmed.
        QString text;
    };

    bool okiniiri = false;
    bool juuyou = false;
    bool oubosakuhin = false;
    bool satueibi = false;
    // A null date for a blank box.
    QDate from;
    QDate to;
    // The box holds an entry that is no date (2016/11/31, 2016/12/__).
    bool fromUnreadable = false;
    bool toUnreadable = false;
    std::array<Text, TextFieldCount> texts;

    bool anyTicked() const;
};

// The outcome of a press: the search condition for the catalogue dataset, or
// the message that stops the press (and then nothing may change).
struct SelectionCondition
{
    // Which input the refusal is about, for the focus.
    enum class Input { None, FromDate, ToDate };

    QString condition;
    MessageType messageType = MessageType::Information;
    QString message;
    Input refusedInput = Input::None;

    bool isRefused() const { return !message.isEmpty(); }
};

// Builds "(1 = 1)" followed by one " and (...)" term per ticked condition:
// marks, then the shooting-date bounds, then a LIKE '%text%' per text field.
// The upper date bound is the day after the to date, compared with <=, so the
// whole of the to date is in (for 9999/12/31, the last instant of that day).
// The first blank input (in that order) refuses the press with its own
// message, and so does a date box whose entry is no date (the range would
// silently grow without it); nothing ticked refuses it with a warning.
SelectionCondition buildSelectionCondition(const SelectionInputs& inputs);

// A date as the database reads it in a condition, whatever the locale:
// yyyy/MM/dd.
QString selectionDateText(const QDate& date);
