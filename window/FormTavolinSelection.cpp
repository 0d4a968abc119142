// The record selection panel at the bottom of the catalogue window: all-data
// and range mode, the condition panel and the select button that narrows the
// catalogue dataset (and so the card, the grid and the printed list).

#include "window/FormTavolin.h"
#include "window/FocusKeys.h"
#include "catalogue/SelectionCondition.h"

#include "catalogue/DTMTavolin.h"
#include "catalogue/KeywordCondition.h"
#include "db/Dataset.h"
#include "widgets/ErrorGuard.h"
#include "widgets/LookupList.h"
#include "widgets/NamedWidget.h"
#include "widgets/NullableDateEdit.h"
#include "core/WindowFont.h"
#include "window/WindowControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

constexpr int kHelpContext = 29;
const QString kCountCaption = QStringLiteral("件数：");

QCheckBox* tickBox(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QCheckBox(caption, parent), name, kHelpContext);
}

// The text colour of a widget and of the children that take their palette
// from it.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, colour);
    widget->setPalette(p);
}

// The system's colour for unavailable text.
QColor greyText()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

QDate dateOf(const NullableDateEdit* box)
{
    return box->isNull() ? QDate() : box->date();
}

} // namespace

void TFormTavolin::createSelectionConditions()
{
    QWidget* p = PanelBottomRight;
    p->setFont(meiryoUiFont(15));

    cxCheckBoxOkiniiri = tickBox(p, "cxCheckBoxOkiniiri", QStringLiteral("❤お気に入り"));
    cxCheckBoxJuuyou = tickBox(p, "cxCheckBoxJuuyou", QStringLiteral("★重要"));
    cxCheckBoxOubosakuhin = tickBox(p, "cxCheckBoxOubosakuhin", QStringLiteral("応募作品"));
    cxCheckBoxTheme = tickBox(p, "cxCheckBoxTheme", QStringLiteral("テーマが"));
    LookupComboEditTheme = lookupBox(p, "LookupComboEditTheme", kHelpContext, true);
    // The theme is searched as a part of the text: a typed 花 must stay 花,
    // not be completed to the first listed theme that begins with it.
    LookupComboEditTheme->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cxCheckBoxKeyword = tickBox(p, "cxCheckBoxKeyword", QStringLiteral("キーワードが"));
    LookupComboEditKeyword = lookupBox(p, "LookupComboEditKeyword", kHelpContext, false);
    cxCheckBoxTitle = tickBox(p, "cxCheckBoxTitle", QStringLiteral("タイトルが"));
    EditTitle = textBox(p, "EditTitle", kHelpContext);
    cxCheckBoxYousi = tickBox(p, "cxCheckBoxYousi", QStringLiteral("撮影要旨が"));
    EditYousi = textBox(p, "EditYousi", kHelpContext);
    cxCheckBoxSatueiti = tickBox(p, "cxCheckBoxSatueiti", QStringLiteral("撮影地が"));
    EditSatueiti = textBox(p, "EditSatueiti", kHelpContext);
    cxCheckBoxSatueibi = tickBox(p, "cxCheckBoxSatueibi", QStringLiteral("撮影日が"));
    cxDateEditSatueibiFrom = dateBox(p, "cxDateEditSatueibiFrom", kHelpContext);
    Label18 = named(new QLabel(QStringLiteral("～"), p), "Label18", kHelpContext);
    cxDateEditSatueibiTo = dateBox(p, "cxDateEditSatueibiTo", kHelpContext);
    Label19 = named(new QLabel(QStringLiteral("まで"), p), "Label19", kHelpContext);
    cxCheckBoxOubosaki = tickBox(p, "cxCheckBoxOubosaki", QStringLiteral("応募先が"));
    EditOubosaki = textBox(p, "EditOubosaki", kHelpContext);
    cxCheckBoxOuboTheme = tickBox(p, "cxCheckBoxOuboTheme", QStringLiteral("応募ﾃｰﾏが"));
    EditOuboTheme = textBox(p, "EditOuboTheme", kHelpContext);
    cxCheckBoxOuboTitle = tickBox(p, "cxCheckBoxOuboTitle", QStringLiteral("応募ﾀｲﾄﾙが"));
    EditOuboTitle = textBox(p, "EditOuboTitle", kHelpContext);
    cxButtonSelectData = named(new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                               QStringLiteral("選び\n出す"), p),
                               "cxButtonSelectData", kHelpContext);
    cxButtonSelectData->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    cxButtonSelectData->setMinimumWidth(64);

    // Three columns of tick box + input; the date range runs on into the
    // third column, the button stands right of all four rows.
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(4, 2, 2, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    auto* marks = new QHBoxLayout;
    marks->addWidget(cxCheckBoxOkiniiri);
    marks->addWidget(cxCheckBoxJuuyou);
    marks->addStretch(1);
    grid->addLayout(marks, 0, 0, 1, 2);
    grid->addWidget(cxCheckBoxTheme, 0, 2);
    grid->addWidget(LookupComboEditTheme, 0, 3);
    grid->addWidget(cxCheckBoxKeyword, 0, 4);
    grid->addWidget(LookupComboEditKeyword, 0, 5);

    grid->addWidget(cxCheckBoxOubosakuhin, 1, 0, 1, 2);
    grid->addWidget(cxCheckBoxTitle, 1, 2);
    grid->addWidget(EditTitle, 1, 3);
    grid->addWidget(cxCheckBoxYousi, 1, 4);
    grid->addWidget(EditYousi, 1, 5);

    grid->addWidget(cxCheckBoxSatueiti, 2, 0);
    grid->addWidget(EditSatueiti, 2, 1);
    grid->addWidget(cxCheckBoxSatueibi, 2, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(cxDateEditSatueibiFrom, 1);
    dates->addWidget(Label18);
    dates->addWidget(cxDateEditSatueibiTo, 1);
    dates->addWidget(Label19);
    grid->addLayout(dates, 2, 3, 1, 3);

    grid->addWidget(cxCheckBoxOubosaki, 3, 0);
    grid->addWidget(EditOubosaki, 3, 1);
    grid->addWidget(cxCheckBoxOuboTheme, 3, 2);
    grid->addWidget(EditOuboTheme, 3, 3);
    grid->addWidget(cxCheckBoxOuboTitle, 3, 4);
    grid->addWidget(EditOuboTitle, 3, 5);
    grid->addWidget(cxButtonSelectData, 0, 6, 4, 1);
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    // Room for a whole date in the panel's font.
    const int dateWidth = QFontMetrics(p->font()).horizontalAdvance(QStringLiteral("8888/88/88")) + 12;
    for (NullableDateEdit* box : {cxDateEditSatueibiFrom, cxDateEditSatueibiTo})
        box->lineEdit()->setMinimumWidth(dateWidth);

    const QList<QWidget*> order = {
        cxCheckBoxOkiniiri, cxCheckBoxJuuyou,   cxCheckBoxOubosakuhin,  cxCheckBoxTheme,     LookupComboEditTheme,
        cxCheckBoxTitle,    EditTitle,          cxCheckBoxYousi,        EditYousi,           cxCheckBoxSatueiti,
        EditSatueiti,       cxCheckBoxSatueibi, cxDateEditSatueibiFrom, cxDateEditSatueibiTo, cxCheckBoxOubosaki,
        EditOubosaki,       cxCheckBoxOuboTheme, EditOuboTheme,         cxCheckBoxOuboTitle, EditOuboTitle,
        cxButtonSelectData, cxCheckBoxKeyword,  LookupComboEditKeyword,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    setTextColour(PanelBottomRight, greyText());
    setTextColour(cxButtonSelectData, greyText());

    new LookupList(LookupComboEditTheme, *m_dataModule.IBTableTheme, QStringLiteral("THEME"), m_messages);
    new LookupList(LookupComboEditKeyword, *m_dataModule.IBTableKeyword4SetteiSentaku, QStringLiteral("KEYWORD"),
                   m_messages);

    // toggled(true), not clicked: a click on the mode already chosen changes
    // nothing, while choosing a mode from code acts as a click would.
    connect(RadioAllData, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioAllDataClick();
    });
    connect(RadioSitei, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioSiteiClick();
    });
    connect(cxButtonSelectData, &QPushButton::clicked, this, &TFormTavolin::cxButtonSelectDataClick);
    connect(cxCheckBoxTheme, &QCheckBox::toggled, this, &TFormTavolin::cxCheckBoxThemePropertiesChange);
    // Refilling the list runs with the box's signals blocked, so only a
    // typed or picked text gets here.
    connect(LookupComboEditTheme, &QComboBox::editTextChanged, this,
            &TFormTavolin::LookupComboEditThemePropertiesChange);
}

void TFormTavolin::cxButtonSelectDataClick()
{
    guarded(m_messages, [this] {
        SelectionInputs in;
        in.okiniiri = cxCheckBoxOkiniiri->isChecked();
        in.juuyou = cxCheckBoxJuuyou->isChecked();
        in.oubosakuhin = cxCheckBoxOubosakuhin->isChecked();
        in.satueibi = cxCheckBoxSatueibi->isChecked();
        // A date still being typed is taken as leaving the box would; one
        // that is no date stays in the box and refuses the press.
        in.fromUnreadable = !cxDateEditSatueibiFrom->takeEntry();
        in.toUnreadable = !cxDateEditSatueibiTo->takeEntry();
        in.from = dateOf(cxDateEditSatueibiFrom);
        in.to = dateOf(cxDateEditSatueibiTo);
        using F = SelectionInputs;
        const std::pair<F::TextField, std::pair<QCheckBox*, QString>> texts[] = {
            {F::Satueiti, {cxCheckBoxSatueiti, EditSatueiti->text()}},
            {F::Theme, {cxCheckBoxTheme, LookupComboEditTheme->currentText()}},
            {F::Keyword, {cxCheckBoxKeyword, LookupComboEditKeyword->currentText()}},
            {F::Title, {cxCheckBoxTitle, EditTitle->text()}},
            {F::Yousi, {cxCheckBoxYousi, EditYousi->text()}},
            {F::Oubosaki, {cxCheckBoxOubosaki, EditOubosaki->text()}},
            {F::OuboTheme, {cxCheckBoxOuboTheme, EditOuboTheme->text()}},
            {F::OuboTitle, {cxCheckBoxOuboTitle, EditOuboTitle->text()}},
        };
        for (const auto& [field, input] : texts)
            in.texts[size_t(field)] = {input.first->isChecked(), input.second};

        const SelectionCondition built = buildSelectionCondition(in);
        if (built.isRefused()) {
            m_messages.show(built.messageType, built.message, MessageButton::Ok);
            if (built.refusedInput == SelectionCondition::Input::FromDate)
                cxDateEditSatueibiFrom->setFocus(Qt::OtherFocusReason);
            else if (built.refusedInput == SelectionCondition::Input::ToDate)
                cxDateEditSatueibiTo->setFocus(Qt::OtherFocusReason);
            return;
        }

        db::Dataset& photo = *m_dataModule.IBTableTavolin;
        if (photo.isEditing())
            photo.post();
        // The same condition again still reads the rows anew, so rows added
        // or changed since the last press are judged by it too.
        const bool unchanged = photo.isFiltered() && photo.condition() == built.condition;
        photo.setCondition(built.condition);
        photo.setFiltered(true);
        if (unchanged)
            photo.refresh();

        const int count = photo.recordCount();
        if (count == 0)
            m_messages.information(QStringLiteral("条件に合うデータはありません。"));
        LabelDataCount->setVisible(true);
        LabelDataCount->setText(kCountCaption + QString::number(count));
    });
}

void TFormTavolin::RadioAllDataClick()
{
    guarded(m_messages, [this] {
        setTextColour(PanelBottomRight, greyText());
        setTextColour(cxButtonSelectData, greyText());
        PanelBottomRight->setEnabled(false);
        // The condition text stays in the dataset; only its use ends.
        m_dataModule.IBTableTavolin->setFiltered(false);
        LabelDataCount->setText(kCountCaption + QString::number(m_dataModule.countTavolinRows()));
    });
}

void TFormTavolin::RadioSiteiClick()
{
    guarded(m_messages, [this] {
        setTextColour(PanelBottomRight, Qt::black);
        setTextColour(cxButtonSelectData, Qt::black);
        PanelBottomRight->setEnabled(true);
        m_dataModule.IBTableTavolin->setFiltered(false);
    });
}

void TFormTavolin::cxCheckBoxThemePropertiesChange()
{
    guarded(m_messages,
            [this] { m_dataModule.IBTableKeyword4SetteiSentaku->setFiltered(cxCheckBoxTheme->isChecked()); });
}

void TFormTavolin::LookupComboEditThemePropertiesChange()
{
    guarded(m_messages, [this] {
        narrowToTheme(*m_dataModule.IBTableKeyword4SetteiSentaku, LookupComboEditTheme->currentText());
    });
}
