// The settings dialog's components and their layout.

#include "core/WindowFont.h"
#include "settings/FormSettei.h"
#include "settings/ListGrid.h"
#include "settings/ThemeBox.h"
#include "widgets/NamedWidget.h"
#include "widgets/PageControl.h"
#include "widgets/TooltipBackground.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The width is fixed. The height can grow from kMinimumHeight, and the extra height goes to the
// pages' grids.
constexpr int kWidth = 575;
constexpr int kMinimumHeight = 420;
// The widest picture a JPEG can hold.
constexpr int kMaximumWidth = 65500;

// Auto-default is off, so Enter in a grid's editor cannot press Up, Down, Append or Delete. The
// minimum width of 80 keeps the four buttons one size. This function is not the dialog's member
// gridButton.
QPushButton* gridButton(QWidget* parent, const QString& caption, const char* name)
{
    auto* button = named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false);
    button->setMinimumWidth(80);
    return button;
}

// A list page: heading, grid, and the four buttons beside the grid. The
// grid takes what height the dialog gives it.
QWidget* listPage(const char* name, QWidget* above, const QString& heading, ListGrid*& grid, const char* gridName,
    QPushButton*& up, const char* upName, QPushButton*& down, const char* downName, QPushButton*& append,
    const char* appendName, QPushButton*& remove, const char* removeName)
{
    // The optional widget `above` sits over the heading; the keyword page passes its theme box
    // here. Stretch factor 1 on the grid and on its row gives the grid the spare width and height.
    // The stretch after the buttons keeps them at the top.
    auto* page = named(new QWidget, name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 10, 12, 10);
    if (above)
        layout->addWidget(above);
    layout->addWidget(new QLabel(heading, page));
    auto* row = new QHBoxLayout;
    grid = named(new ListGrid(page), gridName);
    row->addWidget(grid, 1);
    auto* buttons = new QVBoxLayout;
    up = gridButton(page, QStringLiteral("上"), upName);
    down = gridButton(page, QStringLiteral("下"), downName);
    append = gridButton(page, QStringLiteral("追加"), appendName);
    remove = gridButton(page, QStringLiteral("削除"), removeName);
    // Up, Down, Append, Delete, top to bottom.
    for (QPushButton* b : {up, down, append, remove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    return page;
}

} // namespace

// The order of addPage sets the tab order: image size, database file, themes, keywords,
// photographers.
void TFormSettei::buildWindow()
{
    setObjectName(QStringLiteral("FormSettei"));
    setWindowTitle(QStringLiteral("クイルムーア\u3000設定"));
    setModal(true);
    setFont(meiryoUiFont(13));
    useTooltipBackground(this);
    setFixedWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    // The dialog opens at its minimum height.
    resize(kWidth, kMinimumHeight);

    // activeGrid and saveListPage compare the current page with these pointers, so they must be
    // the very widgets added below.
    cxPageControlSettei = named(new PageControl(this), "cxPageControlSettei");
    cxTabSGazouSize = buildGazouSizePage();
    cxTabSDatabaseFile = buildDatabaseFilePage();
    cxTabSTheme = buildThemePage();
    cxTabSKeyword = buildKeywordPage();
    cxTabSSatueisha = buildSatueishaPage();
    cxPageControlSettei->addPage(cxTabSGazouSize, QStringLiteral("画像の保存時のサイズ"));
    cxPageControlSettei->addPage(cxTabSDatabaseFile, QStringLiteral("データベースファイルの指定"));
    cxPageControlSettei->addPage(cxTabSTheme, QStringLiteral("テーマの設定"));
    cxPageControlSettei->addPage(cxTabSKeyword, QStringLiteral("キーワードの設定"));
    cxPageControlSettei->addPage(cxTabSSatueisha, QStringLiteral("撮影者の設定"));

    BitBtnOK = named(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this), "BitBtnOK");
    BitBtnCancel = named(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"), this),
        "BitBtnCancel");
    // Enter in a grid or a box must not save a page behind the user's back.
    for (QPushButton* b : {BitBtnOK, BitBtnCancel})
        b->setAutoDefault(false);

    // The page control takes all spare height. OK and Cancel sit at the right of the strip under
    // it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 8);
    layout->addWidget(cxPageControlSettei, 1);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(BitBtnOK);
    strip->addWidget(BitBtnCancel);
    layout->addLayout(strip);
}

// Checking Resize and a width of 1024 hold only until presetFilePages replaces both from the
// stored settings and the program values.
QWidget* TFormSettei::buildGazouSizePage()
{
    auto* page = named(new QWidget, "cxTabSGazouSize");
    RadioButtonResize
        = named(new QRadioButton(QStringLiteral("画像読み込み時、指定サイズで保存する"), page), "RadioButtonResize");
    RadioButtonResize->setChecked(true);
    SpinEditDestWidth = named(new QSpinBox(page), "SpinEditDestWidth");
    // Zero is not allowed. The smallest width is 1 pixel, the largest kMaximumWidth.
    SpinEditDestWidth->setRange(1, kMaximumWidth);
    SpinEditDestWidth->setValue(1024);
    SpinEditDestWidth->setAlignment(Qt::AlignRight);
    SpinEditDestWidth->setMinimumWidth(90);
    RadioButtonOriginalSize
        = named(new QRadioButton(QStringLiteral("画像は読み込んだファイルの元の大きさで保存する"), page),
            "RadioButtonOriginalSize");
    // The group keeps at most one of the two choices checked.
    auto* choice = new QButtonGroup(page);
    choice->addButton(RadioButtonResize);
    choice->addButton(RadioButtonOriginalSize);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(RadioButtonResize);
    auto* widthRow = new QHBoxLayout;
    // The 24-pixel indent puts the width row under the Resize choice's text.
    widthRow->addSpacing(24);
    widthRow->addWidget(named(new QLabel(QStringLiteral("幅："), page), "Label1"));
    widthRow->addWidget(SpinEditDestWidth);
    widthRow->addWidget(named(new QLabel(QStringLiteral("ピクセル"), page), "Label2"));
    widthRow->addStretch(1);
    layout->addLayout(widthRow);
    layout->addSpacing(8);
    layout->addWidget(RadioButtonOriginalSize);
    layout->addStretch(1);
    return page;
}

// The test button starts disabled. LMDFileOpenDBFileChange enables it, so a test first needs a
// changed file name.
QWidget* TFormSettei::buildDatabaseFilePage()
{
    auto* page = named(new QWidget, "cxTabSDatabaseFile");
    LMDFileOpenDBFile = named(new QLineEdit(page), "LMDFileOpenDBFile");
    LMDFileOpenDBFileBrowse = named(new QToolButton(page), "LMDFileOpenDBFileBrowse");
    LMDFileOpenDBFileBrowse->setText(QStringLiteral("…"));
    LMDFileOpenDBFileBrowse->setToolTip(QStringLiteral("ファイルを選択"));
    BitBtnConnectTest = named(new QPushButton(QStringLiteral("接続テスト"), page), "BitBtnConnectTest");
    BitBtnConnectTest->setAutoDefault(false);
    BitBtnConnectTest->setEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(named(new QLabel(QStringLiteral("データベースファイルを選択してください。"), page), "Label3"));
    auto* fileRow = new QHBoxLayout;
    // A spacing of 2 keeps the browse button close to the line edit.
    fileRow->setSpacing(2);
    fileRow->addWidget(LMDFileOpenDBFile, 1);
    fileRow->addWidget(LMDFileOpenDBFileBrowse);
    layout->addLayout(fileRow);
    auto* testRow = new QHBoxLayout;
    testRow->addStretch(1);
    testRow->addWidget(BitBtnConnectTest);
    layout->addLayout(testRow);
    layout->addStretch(1);
    return page;
}

QWidget* TFormSettei::buildThemePage()
{
    return listPage("cxTabSTheme", nullptr, QStringLiteral("テーマ"), StringGridTheme, "StringGridTheme", BitBtnThemeUp,
        "BitBtnThemeUp", BitBtnThemeDown, "BitBtnThemeDown", BitBtnThemeAppend, "BitBtnThemeAppend", BitBtnThemeDelete,
        "BitBtnThemeDelete");
}

// The box is not editable, so only listed themes can be chosen. themeRow is created without a
// parent; listPage's addWidget reparents it onto the page.
QWidget* TFormSettei::buildKeywordPage()
{
    auto* themeRow = new QWidget;
    auto* themeLayout = new QVBoxLayout(themeRow);
    themeLayout->setContentsMargins(0, 0, 0, 6);
    themeLayout->addWidget(new QLabel(QStringLiteral("テーマ"), themeRow));
    cxDBLookupComboThemeSettei = named(new ThemeBox(themeRow), "cxDBLookupComboThemeSettei");
    cxDBLookupComboThemeSettei->setEditable(false);
    cxDBLookupComboThemeSettei->setMaxVisibleItems(15);
    cxDBLookupComboThemeSettei->setMinimumWidth(240);
    auto* boxRow = new QHBoxLayout;
    boxRow->addWidget(cxDBLookupComboThemeSettei);
    boxRow->addStretch(1);
    themeLayout->addLayout(boxRow);
    return listPage("cxTabSKeyword", themeRow, QStringLiteral("キーワード"), StringGridKeyword, "StringGridKeyword",
        BitBtnKeywordUp, "BitBtnKeywordUp", BitBtnKeywordDown, "BitBtnKeywordDown", BitBtnKeywordAppend,
        "BitBtnKeywordAppend", BitBtnKeywordDelete, "BitBtnKeywordDelete");
}

QWidget* TFormSettei::buildSatueishaPage()
{
    return listPage("cxTabSSatueisha", nullptr, QStringLiteral("撮影者"), StringGridSatueisha, "StringGridSatueisha",
        BitBtnUpSatueisha, "BitBtnUpSatueisha", BitBtnDownSatueisha, "BitBtnDownSatueisha", BitBtnAppendSatueisha,
        "BitBtnAppendSatueisha", BitBtnDeleteSatueisha, "BitBtnDeleteSatueisha");
}
