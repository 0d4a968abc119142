// The condition panel of the record selection, inside the bottom panel.

#include "window/FormTavolinUi.h"

#include "core/WindowFont.h"
#include "widgets/NamedWidget.h"
#include "widgets/NullableDateEdit.h"
#include "window/WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// The help context number given to every control of the condition panel.
constexpr int kHelpContext = 29;

// Creates a condition check box in parent with the panel's shared help context.
QCheckBox* tickBox(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QCheckBox(caption, parent), name, kHelpContext);
}

} // namespace

// Fills PanelBottomRight, which must already exist, with tick-box/input pairs for each condition
// and the select button. The controls are laid out in a grid and the whole panel starts disabled.
void TFormTavolinUi::setupSelectionConditions()
{
    QWidget* p = PanelBottomRight;
    // The font is set before the date width is measured below, so the measurement uses the panel's
    // font.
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
    // The line break puts the caption on two lines in the tall button.
    cxButtonSelectData = named(
        new QPushButton(p->style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("選び\n出す"), p),
        "cxButtonSelectData", kHelpContext);
    // Fixed horizontally and expanding vertically, so the button fills the four rows it spans at
    // column 6.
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
    // Only two marks share row 0; the third mark takes row 1 alone across columns 0–1.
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
    // The date range spans columns 3 to 5, covering both of the other rows' third tick-box/input
    // pairs.
    grid->addLayout(dates, 2, 3, 1, 3);

    grid->addWidget(cxCheckBoxOubosaki, 3, 0);
    grid->addWidget(EditOubosaki, 3, 1);
    grid->addWidget(cxCheckBoxOuboTheme, 3, 2);
    grid->addWidget(EditOuboTheme, 3, 3);
    grid->addWidget(cxCheckBoxOuboTitle, 3, 4);
    grid->addWidget(EditOuboTitle, 3, 5);
    grid->addWidget(cxButtonSelectData, 0, 6, 4, 1);
    // Only the input columns stretch; the tick-box columns keep their natural width.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    // Room for a whole date in the panel's font.
    const int dateWidth = QFontMetrics(p->font()).horizontalAdvance(QStringLiteral("8888/88/88")) + 12;
    for (NullableDateEdit* box : {cxDateEditSatueibiFrom, cxDateEditSatueibiTo})
        box->lineEdit()->setMinimumWidth(dateWidth);

    // The keyword pair comes last, after the select button, although it sits in row 0 of the grid.
    const QList<QWidget*> order = {
        cxCheckBoxOkiniiri,
        cxCheckBoxJuuyou,
        cxCheckBoxOubosakuhin,
        cxCheckBoxTheme,
        LookupComboEditTheme,
        cxCheckBoxTitle,
        EditTitle,
        cxCheckBoxYousi,
        EditYousi,
        cxCheckBoxSatueiti,
        EditSatueiti,
        cxCheckBoxSatueibi,
        cxDateEditSatueibiFrom,
        cxDateEditSatueibiTo,
        cxCheckBoxOubosaki,
        EditOubosaki,
        cxCheckBoxOuboTheme,
        EditOuboTheme,
        cxCheckBoxOuboTitle,
        EditOuboTitle,
        cxButtonSelectData,
        cxCheckBoxKeyword,
        LookupComboEditKeyword,
    };
    // Links each widget to the next, in the list order above.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // All-data mode at start: the conditions are out of use.
    p->setEnabled(false);
    setTextColour(p, greyText());
    setTextColour(cxButtonSelectData, greyText());
}
