// The window's components and their places: the frame, the top bar, the two
// pages and the bottom panel. Sizes are those of the original design where it
// gives them; the rest is left to the layouts.

#include "window/FormTavolinUi.h"

#include "catalogue/DTMTavolin.h"
#include "core/WindowFont.h"
#include "widgets/FileDropTarget.h"
#include "widgets/NamedWidget.h"
#include "widgets/RecordNavigator.h"
#include "window/TavolinGrid.h"
#include "window/WindowControls.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed height of Panel1; the top bar's push buttons are made 6 px shorter, so 47 px tall.
constexpr int kTopBarHeight = 53;
// Fixed height of PanelBottom, so the page control above gets every pixel of window height left
// after the two fixed bars.
constexpr int kBottomPanelHeight = 128;

} // namespace

void TFormTavolinUi::setupUi(QMainWindow* window, TDTMTavolin& dataModule, MessageService& messages)
{
    window->setObjectName(QStringLiteral("FormTavolin"));
    window->setProperty("helpContext", 16);
    // The font set on the window is inherited by every child made below that does not set its own.
    window->setFont(meiryoUiFont(13));
    useTooltipBackground(window);
    // Minimum and first size are the same, so the window opens at its smallest allowed size.
    window->setMinimumSize(1024, 728);
    window->resize(1024, 728);
    // Centres the window on the primary screen's usable area: for 1920x1040 at the origin, the
    // centre (959,519) minus the rect's centre (511,363) gives (448,156); with no primary screen
    // the window stays where the platform puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());

    auto* central = new QWidget(window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(4);
    // The top bar goes in first, so it sits above the pages.
    layout->addWidget(setupTopBar(window, messages));

    cxPageControlCardOrItiran = named(new QTabWidget(central), "cxPageControlCardOrItiran", 16);
    // The card page is built with the tab widget as parent and returned; TabSCard must be set here
    // before the drop target below is put on it.
    TabSCard = setupCard(cxPageControlCardOrItiran, messages);
    cxPageControlCardOrItiran->addTab(TabSCard, QStringLiteral("カード形式"));
    TabSGrid = named(new QWidget(cxPageControlCardOrItiran), "TabSGrid");
    auto* gridLayout = new QVBoxLayout(TabSGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    cxGridItiran = named(
        new TavolinGrid(*dataModule.IBTableTavolin, *dataModule.IBTableTheme, messages, TabSGrid), "cxGridItiran", 33);
    gridLayout->addWidget(cxGridItiran);
    cxPageControlCardOrItiran->addTab(TabSGrid, QStringLiteral("一覧表"));
    // Stretch factor 1 makes the pages take all height the two fixed bars leave.
    layout->addWidget(cxPageControlCardOrItiran, 1);
    // Each page gets its own drop target, made only after both pages exist.
    LMDFMDropImagePhoto = new FileDropTarget(TabSCard, QStringLiteral("LMDFMDropImagePhoto"));
    LMDFMDropGridItiran = new FileDropTarget(TabSGrid, QStringLiteral("LMDFMDropGridItiran"));

    // addWidget reparents the bottom panel from window to central.
    layout->addWidget(setupBottomPanel(window));
    window->setCentralWidget(central);
}

QWidget* TFormTavolinUi::setupTopBar(QMainWindow* window, MessageService& messages)
{
    Panel1 = named(new QWidget(window), "Panel1");
    Panel1->setFixedHeight(kTopBarHeight);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);

    DBNaviTavolin = named(new RecordNavigator(messages, Panel1), "DBNaviTavolin", 1);
    using B = RecordNavigator::Button;
    // Only these eight buttons are shown; reloading has its own button next to the navigator.
    DBNaviTavolin->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel});
    bar->addWidget(DBNaviTavolin);

    QStyle* style = window->style();
    SpeedBtnDBRefresh = named(new QToolButton(Panel1), "SpeedBtnDBRefresh");
    SpeedBtnDBRefresh->setText(QStringLiteral("更新"));
    SpeedBtnDBRefresh->setToolTip(QStringLiteral("データ更新"));
    SpeedBtnDBRefresh->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    SpeedBtnDBRefresh->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // NoFocus keeps a click on the reload button from taking focus away from the field being
    // edited.
    SpeedBtnDBRefresh->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(SpeedBtnDBRefresh);
    bar->addSpacing(12);

    BitBtnFreeInsatu = named(new QPushButton(QStringLiteral("印刷"), Panel1), "BitBtnFreeInsatu", 51);
    BitBtnFreeDesign = named(new QPushButton(QStringLiteral("印刷\n自由設計"), Panel1), "BitBtnFreeDesign", 50);
    for (QPushButton* b : {BitBtnFreeInsatu, BitBtnFreeDesign}) {
        b->setMinimumHeight(kTopBarHeight - 6);
        bar->addWidget(b);
    }
    // The stretch pushes the settings button and the corner buttons to the right edge.
    bar->addStretch(1);

    BitBtnSettei = named(new QPushButton(QStringLiteral("設定"), Panel1), "BitBtnSettei", 57);
    BitBtnSettei->setMinimumHeight(kTopBarHeight - 6);
    bar->addWidget(BitBtnSettei);

    SButtonVersion = named(new QToolButton(Panel1), "SButtonVersion");
    SButtonVersion->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));
    SBHelp = named(new QToolButton(Panel1), "SBHelp", 4);
    SBHelp->setIcon(style->standardIcon(QStyle::SP_DialogHelpButton));
    // The two small buttons sit in a row over a stretch, so they stay at the bar's top-right
    // corner instead of being centred in its 53 px.
    auto* corner = new QVBoxLayout;
    corner->setSpacing(0);
    for (QToolButton* b : {SButtonVersion, SBHelp}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* cornerRow = new QHBoxLayout;
    cornerRow->addWidget(SButtonVersion);
    cornerRow->addWidget(SBHelp);
    corner->addLayout(cornerRow);
    corner->addStretch(1);
    bar->addLayout(corner);
    return Panel1;
}

QWidget* TFormTavolinUi::setupBottomPanel(QWidget* parent)
{
    PanelBottom = named(new QWidget(parent), "PanelBottom");
    PanelBottom->setFixedHeight(kBottomPanelHeight);
    auto* bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);

    PaneBotomLeft = named(new QWidget(PanelBottom), "PaneBotomLeft", 24);
    auto* left = new QHBoxLayout(PaneBotomLeft);
    left->setContentsMargins(0, 0, 0, 0);
    auto* modes = new QVBoxLayout;
    auto* heading = named(new QLabel(QStringLiteral("データの選択"), PaneBotomLeft), "StaticText1");
    heading->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    heading->setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the label would not paint the cyan Window colour set below.
    heading->setAutoFillBackground(true);
    QPalette cyan = heading->palette();
    cyan.setColor(QPalette::Window, Qt::cyan);
    heading->setPalette(cyan);
    modes->addWidget(heading);
    RadioAllData = named(new QRadioButton(QStringLiteral("すべてのデータを表示する"), PaneBotomLeft), "RadioAllData");
    // All-data mode is the starting state; the count label stays hidden until a press of the
    // select button sets its text and shows it.
    RadioAllData->setChecked(true);
    RadioSitei = named(new QRadioButton(QStringLiteral("指定した範囲を表示する"), PaneBotomLeft), "RadioSitei");
    LabelDataCount = named(new QLabel(QStringLiteral("件数："), PaneBotomLeft), "LabelDataCount");
    LabelDataCount->setVisible(false);
    modes->addWidget(RadioAllData);
    modes->addWidget(RadioSitei);
    modes->addWidget(LabelDataCount);
    modes->addStretch(1);
    left->addLayout(modes);

    PanelBottomRight = named(new QWidget(PaneBotomLeft), "PanelBottomRight", 29);
    setupSelectionConditions();
    // Stretch 1 gives the condition panel all the width the mode column and the close button
    // leave.
    left->addWidget(PanelBottomRight, 1);
    bottom->addWidget(PaneBotomLeft, 1);

    BitBtnClose = named(new QPushButton(parent->style()->standardIcon(QStyle::SP_DialogCloseButton),
                            QStringLiteral("終了"), PanelBottom),
        "BitBtnClose");
    BitBtnClose->setMinimumWidth(100);
    // Fixed width but expanding height makes the close button fill the bottom panel's full 128 px
    // height.
    BitBtnClose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    bottom->addWidget(BitBtnClose);
    return PanelBottom;
}
