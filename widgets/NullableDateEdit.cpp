#include "widgets/NullableDateEdit.h"
#include "widgets/CalendarPopup.h"
#include "catalogue/DisplayFormat.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kDateEditFormat = QStringLiteral("yyyy/mm/dd");
const QString kDateTimeEditFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");
// Digits are optional in the mask so that a partly typed entry stays in the
// box; the entry is checked when it is taken.
const QString kDateMask = QStringLiteral("0000/00/00;_");
const QString kDateTimeMask = QStringLiteral("0000/00/00 00:00:00;_");
constexpr QChar kBlank = u'_';

QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

NullableDateEdit::NullableDateEdit(Mode mode, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
    , m_popup(new CalendarPopup(this))
    , m_displayFormat(editFormat())
{
    m_edit->setObjectName(QStringLiteral("dateText"));
    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_normalPalette = m_edit->palette();
    // Only ASCII digits fit the mask; an input method in hiragana mode would
    // turn them into full-width ones that the box cannot take.
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    setSizePolicy(m_edit->sizePolicy());

    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, &NullableDateEdit::onTextEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &NullableDateEdit::commitEntry);
    connect(m_button, &QToolButton::clicked, this, &NullableDateEdit::showCalendar);
    connect(m_popup, &CalendarPopup::datePicked, this, &NullableDateEdit::pickDate);
    connect(m_popup, &CalendarPopup::cleared, this, [this] { applyUserValue({}); });
    showValue();
}

NullableDateEdit::~NullableDateEdit()
{
    // The text part may still get a focus-out while the box is torn down.
    m_edit->removeEventFilter(this);
}

QString NullableDateEdit::editFormat() const
{
    return m_mode == Mode::Date ? kDateEditFormat : kDateTimeEditFormat;
}

void NullableDateEdit::setDisplayFormat(const QString& format)
{
    m_displayFormat = format.isEmpty() ? editFormat() : format;
    if (!m_editing)
        showValue();
}

QVariant NullableDateEdit::value() const
{
    if (isNull())
        return {};
    return m_mode == Mode::Date ? QVariant(m_value.date()) : QVariant(m_value);
}

void NullableDateEdit::setDate(const QDate& date)
{
    m_value = date.isValid() ? wallClock(date, QTime(0, 0)) : QDateTime();
    endEntryOutsideFocus();
    showValue();
}

void NullableDateEdit::setDateTime(const QDateTime& value)
{
    if (!value.isValid())
        m_value = QDateTime();
    else
        m_value = wallClock(value.date(), m_mode == Mode::Date ? QTime(0, 0) : value.time());
    endEntryOutsideFocus();
    showValue();
}

void NullableDateEdit::setValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        setDate(value.toDate());
    else if (value.typeId() == QMetaType::QDateTime)
        setDateTime(value.toDateTime());
    else
        setDate(QDate());
}

void NullableDateEdit::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

bool NullableDateEdit::isReadOnly() const
{
    return m_edit->isReadOnly();
}

void NullableDateEdit::showCalendar()
{
    if (isReadOnly())
        return;
    m_popup->popup(mapToGlobal(QPoint(0, height())), m_value.date());
}

bool NullableDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        // The calendar taking and giving back the focus is no new entry.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Back in a box that kept a refused entry: leaving it again refuses
        // it again.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            m_rejectionSent = false;
        if (reason == Qt::PopupFocusReason || m_editing)
            break;
        enterEditing();
        // A masked box puts the caret after the last digit, where nothing can
        // be typed; from the keyboard the entry starts at the first digit.
        static_cast<QObject*>(m_edit)->event(event);
        if (reason != Qt::MouseFocusReason)
            m_edit->setCursorPosition(0);
        return true;
    }
    case QEvent::FocusOut: {
        // The calendar, a message box or another program taking the focus for
        // a while is no end of the entry.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leaveEditing();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && m_edit->isModified()) {
            showValue();
            return true;
        }
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier))) {
            showCalendar();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void NullableDateEdit::enterEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    m_edit->setInputMask(m_mode == Mode::Date ? kDateMask : kDateTimeMask);
    showValue();
}

void NullableDateEdit::leaveEditing()
{
    if (!m_editing)
        return;
    commitEntry();
    // An entry that was not taken stays as typed, mask and all.
    if (hasPendingEntry())
        return;
    m_editing = false;
    m_edit->setInputMask(QString());
    showValue();
}

void NullableDateEdit::endEntryOutsideFocus()
{
    // A refused entry keeps the box in its edit mask after the focus has
    // gone; a value put on the box replaces that entry, and is shown the way
    // a box without the focus shows it.
    if (m_editing && !m_edit->hasFocus()) {
        m_editing = false;
        m_edit->setInputMask(QString());
    }
}

void NullableDateEdit::showValue()
{
    m_edit->setText(formatDateTime(m_value, m_editing ? editFormat() : m_displayFormat));
    m_edit->setModified(false);
    m_entryStarted = false;
    m_rejectionSent = false;
    showInvalid(false);
}

void NullableDateEdit::onTextEdited()
{
    // A masked box reports a keystroke that changed nothing too.
    if (!m_edit->isModified())
        return;
    if (!m_entryStarted) {
        m_entryStarted = true;
        emit editingStarted();
    }
    m_rejectionSent = false;
    const QString entry = m_edit->displayText();
    showInvalid(!entry.contains(kBlank) && !parseEntry(entry));
}

bool NullableDateEdit::hasPendingEntry() const
{
    return m_editing && m_edit->isModified();
}

QString NullableDateEdit::pendingEntry() const
{
    return hasPendingEntry() ? m_edit->displayText() : QString();
}

bool NullableDateEdit::canTakeEntry() const
{
    return !hasPendingEntry() || parseEntry(m_edit->displayText()).has_value();
}

bool NullableDateEdit::takeEntry()
{
    if (!hasPendingEntry())
        return true;
    const std::optional<QDateTime> parsed = parseEntry(m_edit->displayText());
    if (!parsed) {
        showInvalid(true);
        return false;
    }
    applyUserValue(*parsed);
    // Taken without the box being left: it goes on showing the edit mask
    // while it has the focus, the display format otherwise.
    if (!m_edit->hasFocus())
        leaveEditing();
    return true;
}

void NullableDateEdit::commitEntry()
{
    if (takeEntry() || m_rejectionSent)
        return;
    m_rejectionSent = true;
    emit entryRejected(m_edit->displayText());
}

std::optional<QDateTime> NullableDateEdit::parseEntry(const QString& entry) const
{
    if (std::none_of(entry.begin(), entry.end(), [](QChar c) { return c.isDigit(); }))
        return QDateTime();
    if (entry.contains(kBlank))
        return std::nullopt;
    const QDate date = QDate::fromString(entry.left(10), u"yyyy/MM/dd");
    if (!date.isValid())
        return std::nullopt;
    if (m_mode == Mode::Date)
        return wallClock(date, QTime(0, 0));
    const QTime time = QTime::fromString(entry.mid(11, 8), u"HH:mm:ss");
    if (!time.isValid())
        return std::nullopt;
    return wallClock(date, time);
}

void NullableDateEdit::applyUserValue(const QDateTime& value)
{
    const bool changed = value.isValid() != m_value.isValid() || (value.isValid() && value != m_value);
    m_value = value;
    showValue();
    if (changed)
        emit valueEdited();
}

void NullableDateEdit::pickDate(const QDate& date)
{
    // A day from the calendar replaces the date and keeps the time of day.
    const QTime time = m_mode == Mode::DateTime && m_value.isValid() ? m_value.time() : QTime(0, 0);
    applyUserValue(wallClock(date, time));
}

void NullableDateEdit::showInvalid(bool invalid)
{
    if (invalid == m_invalidShown)
        return;
    m_invalidShown = invalid;
    QPalette palette = m_normalPalette;
    if (invalid)
        palette.setColor(QPalette::Text, Qt::red);
    m_edit->setPalette(palette);
}
