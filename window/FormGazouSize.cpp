/*
 * Builds the image-size dialog of the photo import and ties its width box to the shared import
 * width. Showing the dialog centres it on its parent's window and then presets the width box and
 * the radio choice through FormShow. Accept and reject both end in done, which calls FormClose and
 * so writes the width box back into m_values.importWidth before the result is set. The radio
 * choice is only read from the settings here and is never written.
 */
#include "window/FormGazouSize.h"

#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "widgets/NamedWidget.h"
#include "core/WindowFont.h"
#include "window/WindowControls.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

// WindowStaysOnTopHint keeps the dialog above other windows. MSWindowsFixedSizeDialogHint gives it
// a fixed-size frame on Windows, which matches the setFixedSize below.
TFormGazouSize::TFormGazouSize(ProgramValues& values, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint
            | Qt::WindowStaysOnTopHint)
    , m_values(values)
{
    setObjectName(QStringLiteral("FormGazouSize"));
    setWindowTitle(QStringLiteral("画像の保存時のサイズ"));
    setModal(true);
    setFont(meiryoUiFont(13));
    useTooltipBackground(this);
    setFixedSize(345, 189);

    RadioButtonResize
        = named(new QRadioButton(QStringLiteral("画像読み込み時、指定サイズで保存する"), this), "RadioButtonResize");
    RadioButtonResize->setChecked(true);
    Label17 = named(new QLabel(QStringLiteral("幅："), this), "Label17");
    SpinEditDestWidth = named(new QSpinBox(this), "SpinEditDestWidth");
    // Because the range starts at 1, the box can never hold a zero or negative width; the upper
    // end is the largest int.
    SpinEditDestWidth->setRange(1, std::numeric_limits<int>::max());
    SpinEditDestWidth->setValue(1024);
    SpinEditDestWidth->setAlignment(Qt::AlignRight);
    Label18 = named(new QLabel(QStringLiteral("ピクセル"), this), "Label18");
    RadioButtonOriginalSize
        = named(new QRadioButton(QStringLiteral("画像は読み込んだファイルの元の大きさで保存する"), this),
            "RadioButtonOriginalSize");
    // Placeholder text, shown until setOriginalSize writes in the source photo's numbers.
    LabelOriginalWidth = named(new QLabel(QStringLiteral("幅：0000 ピクセル"), this), "LabelOriginalWidth");
    LabelOriginalHeight = named(new QLabel(QStringLiteral("高さ：0000 ピクセル"), this), "LabelOriginalHeight");
    BitBtn1 = named(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = named(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"), this),
        "BitBtn2");

    // Putting both radio buttons in one group keeps exactly one of them checked.
    auto* choice = new QButtonGroup(this);
    choice->addButton(RadioButtonResize);
    choice->addButton(RadioButtonOriginalSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(RadioButtonResize);
    auto* widthRow = new QHBoxLayout;
    widthRow->addSpacing(24);
    widthRow->addWidget(Label17);
    widthRow->addWidget(SpinEditDestWidth);
    widthRow->addWidget(Label18);
    widthRow->addStretch(1);
    layout->addLayout(widthRow);
    layout->addWidget(RadioButtonOriginalSize);
    for (QLabel* label : {LabelOriginalWidth, LabelOriginalHeight}) {
        auto* row = new QHBoxLayout;
        row->addSpacing(24);
        row->addWidget(label);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    // The labels take no focus. Tab goes from the first choice to its width box, then to the
    // second choice, then to OK and Cancel.
    setTabOrder(RadioButtonResize, SpinEditDestWidth);
    setTabOrder(SpinEditDestWidth, RadioButtonOriginalSize);
    setTabOrder(RadioButtonOriginalSize, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGazouSize::setOriginalSize(int width, int height)
{
    LabelOriginalWidth->setText(QStringLiteral("幅：%1 ピクセル").arg(width));
    LabelOriginalHeight->setText(QStringLiteral("高さ：%1 ピクセル").arg(height));
}

void TFormGazouSize::FormShow()
{
    SpinEditDestWidth->setValue(m_values.importWidth);
    // When the setting is missing, the choice defaults to storing at the given size.
    const bool reduce = SettingsStore().readBool(QStringLiteral("GazouSize"), QStringLiteral("SiteiSize"), true);
    (reduce ? RadioButtonResize : RadioButtonOriginalSize)->setChecked(true);
}

void TFormGazouSize::FormClose()
{
    // A width typed but not yet committed by Enter or a focus change still
    // counts, as it does when the dialog is confirmed.
    SpinEditDestWidth->interpretText();
    m_values.importWidth = SpinEditDestWidth->value();
}

void TFormGazouSize::showEvent(QShowEvent* event)
{
    // The dialog is centred on the parent's top-level window, not on the parent widget itself.
    // Without a parent no move is made, and the default placement stays.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // FormShow runs before the base showEvent, so the preset width and choice are already in place
    // when the dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TFormGazouSize::done(int result)
{
    // accept and reject both end here, and so does Escape through reject. FormClose therefore
    // stores the width on Cancel too.
    FormClose();
    QDialog::done(result);
}
