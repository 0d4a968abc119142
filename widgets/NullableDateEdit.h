#pragma once

#include <QDateTime>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <optional>

class CalendarPopup;
class QLineEdit;
class QToolButton;

// A date box, or date-and-time box, that can be empty. Qt's own date edits
// always hold a date; a catalogue row may have none, and the selection panel
// treats a blank box as "no bound".
//
// Without the focus the box shows its value in the display format (see
// DisplayFormat.h); with the focus it shows the edit mask "yyyy/mm/dd" or
// "yyyy/mm/dd hh:mm:ss" with "_" for each digit still missing. A drop-down
// button opens a calendar with "今日" and "クリア".
//
// Entering the box from the keyboard puts the caret on the first digit, and
// typed digits overwrite the entry one by one. An entry is taken when the box
// loses the focus to another control, when Enter is pressed, or when
// takeEntry() is called (a dataset about to post or move):
//  - every digit blank: the box becomes empty (null);
//  - a complete, real date and time: that is the new value;
//  - anything else (digits missing, 2023/02/30, 24:00:00): the entry is not
//    taken. It stays in the box as typed, in red, and the value is kept;
//    entryRejected() is emitted for it (on Enter, or leaving the box; once
//    for both until the box is entered again), so that whoever owns the box
//    can say so and bring the focus back. Nothing a user typed is ever
//    replaced behind their back.
// The window losing its activation (a message box, another program) takes
// nothing and rejects nothing. Escape throws the entry away and shows the
// value again, without entryRejected(). Alt+Down or F4 opens the calendar.
//
// Values are held as QDateTime marked Qt::UTC, as plain wall-clock values, so
// no local-time rule moves them; in Date mode the time is always 00:00:00.
class NullableDateEdit : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Date, DateTime };

    explicit NullableDateEdit(Mode mode = Mode::Date, QWidget* parent = nullptr);
    explicit NullableDateEdit(QWidget* parent)
        : NullableDateEdit(Mode::Date, parent)
    { }
    ~NullableDateEdit() override;

    Mode mode() const { return m_mode; }

    // How the value is shown while the box does not have the focus; by
    // default the edit format.
    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return m_displayFormat; }
    // "yyyy/mm/dd" or "yyyy/mm/dd hh:mm:ss", by mode.
    QString editFormat() const;

    bool isNull() const { return !m_value.isValid(); }
    // Invalid when null.
    QDate date() const { return m_value.date(); }
    QDateTime dateTime() const { return m_value; }
    // A QDate (Date mode) or QDateTime (DateTime mode); a null QVariant when
    // empty.
    QVariant value() const;

    // Programmatic changes: they replace any entry in progress and emit
    // nothing. An invalid date or date-time empties the box; a QDateTime of
    // any time zone is taken by its wall-clock date and time.
    void setDate(const QDate& date);
    void setDateTime(const QDateTime& value);
    // A QDate, a QDateTime or null; anything else empties the box.
    void setValue(const QVariant& value);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // The text part, for key handling that a window adds (Enter moving the
    // focus). Its text is owned by the box: do not set it directly.
    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }
    CalendarPopup* calendarPopup() const { return m_popup; }
    // True while the entry is shown in red: complete but no real date while
    // typing, or any entry that was not taken.
    bool hasInvalidEntry() const { return m_invalidShown; }

    // True while the box holds an entry that is not its value yet.
    bool hasPendingEntry() const;
    // The text of that entry, e.g. "2016/12/__"; empty when there is none.
    QString pendingEntry() const;
    // True when there is no pending entry or it is a value (blank or a real
    // date): takeEntry() would succeed.
    bool canTakeEntry() const;
    // Takes a pending entry now, as leaving the box would (valueEdited() when
    // the value changes). Returns false, keeping the entry as typed and
    // emitting nothing, when it is no value; true otherwise, also when there
    // was no entry.
    bool takeEntry();

public slots:
    void showCalendar();

signals:
    // The first keystroke of an entry: the user has begun to change the value.
    void editingStarted();
    // The user changed the value: a taken entry, a day picked in the
    // calendar, "今日" or "クリア". Not emitted when the value stays the same.
    void valueEdited();
    // An entry was not taken because it is no complete, real date; it stays
    // in the box.
    void entryRejected(const QString& entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterEditing();
    void leaveEditing();
    void endEntryOutsideFocus();
    void commitEntry();
    void showValue();
    void applyUserValue(const QDateTime& value);
    void pickDate(const QDate& date);
    void onTextEdited();
    void showInvalid(bool invalid);
    // The entry as a value: an invalid QDateTime when blank, nothing when it
    // is incomplete or impossible.
    std::optional<QDateTime> parseEntry(const QString& entry) const;

    const Mode m_mode;
    QLineEdit* m_edit;
    QToolButton* m_button;
    CalendarPopup* m_popup;
    QString m_displayFormat;
    QDateTime m_value;
    QPalette m_normalPalette;
    bool m_editing = false;
    bool m_entryStarted = false;
    bool m_invalidShown = false;
    bool m_rejectionSent = false;
};
