// The window's components and their places. Sizes are those of the original
// design where it gives them; the rest is left to the layouts.

#include "window/FormTavolin.h"
#include "window/TavolinGrid.h"
#include "catalogue/DTMTavolin.h"
#include "window/FocusKeys.h"
#include "window/JpegPictureView.h"

#include "widgets/NamedWidget.h"
#include "widgets/NullableDateEdit.h"
#include "widgets/RecordNavigator.h"
#include "core/WindowFont.h"
#include "window/WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These are fixed pixel sizes. The top bar's buttons use 6 less, which is 47.
constexpr int kTopBarHeight = 53;
constexpr int kBottomPanelHeight = 128;
// The right column has a fixed width, so the picture on the left gets all the width that is left.
constexpr int kRightPartWidth = 456;
constexpr int kContestPanelHeight = 165;

// A plain container that gets an object name and a help context, 0 unless one is given.
QWidget* panel(QWidget* parent, const char* name, int helpContext = 0)
{
    return named(new QWidget(parent), name, helpContext);
}

} // namespace

// The parts are built top to bottom into one vertical layout. The tab control gets stretch 1, so
// the top bar and the bottom panel, both of fixed height, keep their size when the window grows.
void TFormTavolin::createComponents()
{
    setObjectName(QStringLiteral("FormTavolin"));
    setProperty("helpContext", 16);
    setFont(meiryoUiFont(13));
    useTooltipBackground(this);
    // The minimum size equals the starting size, so the window can only grow from there.
    setMinimumSize(1024, 728);
    resize(1024, 728);
    // The window is centred on the available area. For a 1920×1040 area at the origin, the centre
    // is (959,519); minus the window's own centre of (511,363), the window moves to (448,156).
    // With no primary screen the window keeps the position it was given.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(4);
    layout->addWidget(createTopBar());

    // The tab control must exist before createCard, which makes the card its child.
    cxPageControlCardOrItiran = named(new QTabWidget(central), "cxPageControlCardOrItiran", 16);
    TabSCard = createCard();
    cxPageControlCardOrItiran->addTab(TabSCard, QStringLiteral("カード形式"));
    TabSGrid = panel(cxPageControlCardOrItiran, "TabSGrid");
    auto* gridLayout = new QVBoxLayout(TabSGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    // The list is given both the catalogue and the theme dataset, along with the message service
    // for its errors.
    cxGridItiran = named(new TavolinGrid(*m_dataModule.IBTableTavolin, *m_dataModule.IBTableTheme, m_messages, TabSGrid),
                         "cxGridItiran", 33);
    gridLayout->addWidget(cxGridItiran);
    // cxGridDBTPhotoCellClick: a click on a picture shows the card.
    connect(cxGridItiran, &TavolinGrid::pictureCellClicked, this,
            [this] { cxPageControlCardOrItiran->setCurrentWidget(TabSCard); });
    cxPageControlCardOrItiran->addTab(TabSGrid, QStringLiteral("一覧表"));
    layout->addWidget(cxPageControlCardOrItiran, 1);

    layout->addWidget(createBottomPanel());
    setCentralWidget(central);
}

QWidget* TFormTavolin::createTopBar()
{
    // Panel1 is kept as a member and returned, so the caller adds it to the central layout.
    Panel1 = panel(this, "Panel1");
    Panel1->setFixedHeight(kTopBarHeight);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(0, 0, 0, 0);

    DBNaviTavolin = named(new RecordNavigator(m_messages, Panel1), "DBNaviTavolin", 1);
    using B = RecordNavigator::Button;
    // Only the top navigator carries the editing buttons (insert, delete, post, cancel).
    DBNaviTavolin->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel});
    bar->addWidget(DBNaviTavolin);

    SpeedBtnDBRefresh = named(new QToolButton(Panel1), "SpeedBtnDBRefresh");
    SpeedBtnDBRefresh->setText(QStringLiteral("更新"));
    SpeedBtnDBRefresh->setToolTip(QStringLiteral("データ更新"));
    SpeedBtnDBRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    SpeedBtnDBRefresh->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The button never takes keyboard focus, so clicking it leaves focus on the field being
    // edited.
    SpeedBtnDBRefresh->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(SpeedBtnDBRefresh);
    bar->addSpacing(12);

    // Printing arrives with the report templates; until then both stay off.
    BitBtnFreeInsatu = named(new QPushButton(QStringLiteral("印刷"), Panel1), "BitBtnFreeInsatu", 51);
    BitBtnFreeDesign = named(new QPushButton(QStringLiteral("印刷\n自由設計"), Panel1), "BitBtnFreeDesign", 50);
    for (QPushButton* b : {BitBtnFreeInsatu, BitBtnFreeDesign}) {
        b->setEnabled(false);
        b->setMinimumHeight(kTopBarHeight - 6);
        bar->addWidget(b);
    }
    // The stretch pushes the settings button and the corner buttons to the right edge of the bar.
    bar->addStretch(1);

    BitBtnSettei = named(new QPushButton(QStringLiteral("設定"), Panel1), "BitBtnSettei", 57);
    BitBtnSettei->setMinimumHeight(kTopBarHeight - 6);
    bar->addWidget(BitBtnSettei);

    SButtonVersion = named(new QToolButton(Panel1), "SButtonVersion");
    SButtonVersion->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    SBHelp = named(new QToolButton(Panel1), "SBHelp", 4);
    SBHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    // The stretch under the row keeps the version and help buttons at the top of the 53-pixel bar.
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

QWidget* TFormTavolin::createCard()
{
    // The card is parented to the tab control, so cxPageControlCardOrItiran must already be set.
    auto* card = panel(cxPageControlCardOrItiran, "TabSCard");
    auto* cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(4, 4, 4, 4);

    PanelLeftClient = panel(card, "PanelLeftClient");
    auto* left = new QVBoxLayout(PanelLeftClient);
    left->setContentsMargins(0, 0, 0, 0);
    // With stretch 1 the picture takes all the height that the bottom strip leaves.
    cxDBImagePhoto = named(new JpegPictureView(PanelLeftClient), "cxDBImagePhoto");
    left->addWidget(cxDBImagePhoto, 1);

    PanelLeftBottom = panel(PanelLeftClient, "PanelLeftBottom");
    auto* strip = new QHBoxLayout(PanelLeftBottom);
    strip->setContentsMargins(0, 0, 0, 0);
    // Per the header, cxButtonRotate90 turns the picture clockwise and cxButtonRotate270 turns it
    // the other way.
    cxButtonRotate90 = named(new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), PanelLeftBottom),
                             "cxButtonRotate90");
    cxButtonRotate90->setToolTip(QStringLiteral("画像を90度、\r\n右回転する"));
    cxButtonRotate270 = named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), PanelLeftBottom),
                              "cxButtonRotate270");
    cxButtonRotate270->setToolTip(QStringLiteral("画像を90度、\r\n左回転する"));
    strip->addWidget(cxButtonRotate90);
    strip->addWidget(cxButtonRotate270);
    strip->addStretch(1);
    // The second navigator only moves between records; it has no editing buttons.
    CaptionDBNavi1 = named(new RecordNavigator(m_messages, PanelLeftBottom), "CaptionDBNavi1");
    using B = RecordNavigator::Button;
    CaptionDBNavi1->setVisibleButtons({B::First, B::Prior, B::Next, B::Last});
    strip->addWidget(CaptionDBNavi1);
    strip->addStretch(1);
    // "1 / 1" is only the starting text, and the minimum width of 120 keeps longer counts from
    // shifting the strip.
    LabelRecNo = named(new QLabel(QStringLiteral("1 / 1"), PanelLeftBottom), "LabelRecNo");
    LabelRecNo->setMinimumWidth(120);
    LabelRecNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strip->addWidget(LabelRecNo);
    left->addWidget(PanelLeftBottom);
    cardLayout->addWidget(PanelLeftClient, 1);

    // PanelRight must be set before createRecordPanel and createContestPanel, which parent their
    // panels to it.
    PanelRight = panel(card, "PanelRight");
    PanelRight->setFixedWidth(kRightPartWidth);
    auto* right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(createRecordPanel());

    auto* summary = new QHBoxLayout;
    summary->addWidget(new QLabel(QStringLiteral("撮影要旨:"), PanelRight), 0, Qt::AlignTop);
    DBMemo1 = named(new QPlainTextEdit(PanelRight), "DBMemo1", 21);
    DBMemo1->setTabChangesFocus(true);
    summary->addWidget(DBMemo1, 1);
    // The summary memo gets stretch 1, so it takes the height that the record panel and the
    // 165-pixel contest panel leave.
    right->addLayout(summary, 1);
    right->addWidget(createContestPanel());
    cardLayout->addWidget(PanelRight);
    return card;
}

QWidget* TFormTavolin::createRecordPanel()
{
    PanelHontaiTop = panel(PanelRight, "PanelHontaiTop", 26);
    auto* grid = new QGridLayout(PanelHontaiTop);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);

    cxDBCheckBoxOkiniiri = named(new QCheckBox(QStringLiteral("お気に入り"), PanelHontaiTop), "cxDBCheckBoxOkiniiri");
    cxDBCheckBoxJuuyou = named(new QCheckBox(QStringLiteral("重要"), PanelHontaiTop), "cxDBCheckBoxJuuyou");
    cxDBCheckBoxOubosakuhin = named(new QCheckBox(QStringLiteral("応募作品"), PanelHontaiTop), "cxDBCheckBoxOubosakuhin");
    auto* marks = new QHBoxLayout;
    for (QCheckBox* box : {cxDBCheckBoxOkiniiri, cxDBCheckBoxJuuyou, cxDBCheckBoxOubosakuhin})
        marks->addWidget(box);
    marks->addStretch(1);
    // Row 0 holds the three marks across both columns; addRow then starts at row 1.
    grid->addLayout(marks, 0, 0, 1, 2);

    int row = 1;
    // Each call puts a right-aligned label in column 0 and its control in column 1, then moves to
    // the next row. After the ten fields, row is 11.
    auto addRow = [&](const QString& label, QWidget* control) {
        auto* l = new QLabel(label, PanelHontaiTop);
        l->setBuddy(control);
        grid->addWidget(l, row, 0, Qt::AlignRight);
        grid->addWidget(control, row, 1);
        ++row;
    };
    cxDBLookupComboTheme = lookupBox(PanelHontaiTop, "cxDBLookupComboTheme", 63);
    addRow(QStringLiteral("テーマ:"), cxDBLookupComboTheme);
    cxDBLookupComboKeyword = lookupBox(PanelHontaiTop, "cxDBLookupComboKeyword", 64);
    addRow(QStringLiteral("キーワード:"), cxDBLookupComboKeyword);
    DBEdit4 = textBox(PanelHontaiTop, "DBEdit4", 82);
    addRow(QStringLiteral("タイトル:"), DBEdit4);
    cxDBDateEdit1 = dateBox(PanelHontaiTop, "cxDBDateEdit1", 21, NullableDateEdit::Mode::DateTime);
    addRow(QStringLiteral("撮影日:"), cxDBDateEdit1);
    cxDBLookupComboSatueisha = lookupBox(PanelHontaiTop, "cxDBLookupComboSatueisha", 21);
    addRow(QStringLiteral("撮影者:"), cxDBLookupComboSatueisha);
    DBEdit6 = textBox(PanelHontaiTop, "DBEdit6", 21);
    addRow(QStringLiteral("メーカー:"), DBEdit6);
    DBEdit1 = textBox(PanelHontaiTop, "DBEdit1", 21);
    addRow(QStringLiteral("撮影地:"), DBEdit1);
    DBEdit7 = textBox(PanelHontaiTop, "DBEdit7", 21);
    addRow(QStringLiteral("カメラ名:"), DBEdit7);
    // The folder box is built by hand rather than through textBox, so its text can be drawn in the
    // palette's link colour.
    cxDBHyperLinkEditDir = named(new QLineEdit(PanelHontaiTop), "cxDBHyperLinkEditDir", 21);
    cxDBHyperLinkEditDir->setToolTip(QStringLiteral("ダブルクリックでフォルダを開く"));
    QPalette link = cxDBHyperLinkEditDir->palette();
    link.setColor(QPalette::Text, link.color(QPalette::Link));
    cxDBHyperLinkEditDir->setPalette(link);
    FocusKeys::install(cxDBHyperLinkEditDir, FocusKeys::Kind::EnterOnly);
    addRow(QStringLiteral("保存先:"), cxDBHyperLinkEditDir);
    DBEditFilename = textBox(PanelHontaiTop, "DBEditFilename", 21);
    addRow(QStringLiteral("ファイル名:"), DBEditFilename);

    BitBtnExifInfo = named(new QPushButton(QStringLiteral("詳細情報"), PanelHontaiTop), "BitBtnExifInfo");
    BitBtnExifInfo->setToolTip(QStringLiteral("Exifデータを\r\n写真ファイルから読み出す"));
    BitBtnOpenPhotoFile = named(new QPushButton(QStringLiteral("元データ"), PanelHontaiTop), "BitBtnOpenPhotoFile", 21);
    BitBtnOpenPhotoFile->setToolTip(QStringLiteral("JPEGファイルを\r\n既定のプログラムで開く"));
    BtnLoadImageFile = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                             QStringLiteral("写真を読み込む"), PanelHontaiTop),
                             "BtnLoadImageFile");
    BtnLoadImageFile->setToolTip(QStringLiteral("写真をエクスプローラーから\r\n読み込む"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtnExifInfo, BitBtnOpenPhotoFile, BtnLoadImageFile})
        buttons->addWidget(b);
    // The buttons go in row 11, the row after the last field.
    grid->addLayout(buttons, row, 0, 1, 2);

    const QList<QWidget*> order = {cxDBCheckBoxOkiniiri, cxDBCheckBoxJuuyou, cxDBCheckBoxOubosakuhin,
                                   cxDBLookupComboTheme, cxDBLookupComboKeyword, DBEdit4, cxDBDateEdit1,
                                   cxDBLookupComboSatueisha, DBEdit6, DBEdit1, DBEdit7, cxDBHyperLinkEditDir,
                                   DBEditFilename, BitBtnExifInfo, BitBtnOpenPhotoFile, BtnLoadImageFile};
    // setTabOrder is called for each neighbouring pair, 15 calls for the 16 widgets, giving one
    // chain from the first mark to the import button.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    return PanelHontaiTop;
}

QWidget* TFormTavolin::createContestPanel()
{
    PanelOubosaki = panel(PanelRight, "PanelOubosaki", 22);
    PanelOubosaki->setFixedHeight(kContestPanelHeight);
    auto* grid = new QGridLayout(PanelOubosaki);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Unlike the record panel, addRow here does not advance row, so two controls can share a row:
    // the deadline in columns 0–1 and the entry date in columns 2–3.
    auto addRow = [&](const QString& label, QWidget* control, int column, int span) {
        auto* l = new QLabel(label, PanelOubosaki);
        l->setBuddy(control);
        // Labels are aligned to the top, so the remarks label stays level with the first line of
        // the memo.
        grid->addWidget(l, row, column, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(control, row, column + 1, 1, span);
    };
    DBEdit5 = textBox(PanelOubosaki, "DBEdit5", 22);
    addRow(QStringLiteral("応募先:"), DBEdit5, 0, 3);
    ++row;
    DBEdit8 = textBox(PanelOubosaki, "DBEdit8", 22);
    addRow(QStringLiteral("応募テーマ:"), DBEdit8, 0, 3);
    ++row;
    DBEdit9 = textBox(PanelOubosaki, "DBEdit9", 22);
    addRow(QStringLiteral("応募ﾀｲﾄﾙ:"), DBEdit9, 0, 3);
    ++row;
    cxDBDateEdit2 = dateBox(PanelOubosaki, "cxDBDateEdit2", 22, NullableDateEdit::Mode::Date);
    addRow(QStringLiteral("締切日:"), cxDBDateEdit2, 0, 1);
    cxDBDateEdit3 = dateBox(PanelOubosaki, "cxDBDateEdit3", 22, NullableDateEdit::Mode::Date);
    addRow(QStringLiteral("応募日:"), cxDBDateEdit3, 2, 1);
    ++row;
    DBMemo2 = named(new QPlainTextEdit(PanelOubosaki), "DBMemo2", 22);
    DBMemo2->setFont(meiryoFont(13));
    DBMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo2->setTabChangesFocus(true);
    addRow(QStringLiteral("備考:"), DBMemo2, 0, 3);
    // Row 4, the remarks memo, takes any height that the four one-line rows leave within the fixed
    // panel.
    grid->setRowStretch(row, 1);

    const QList<QWidget*> order = {DBEdit5, DBEdit8, DBEdit9, cxDBDateEdit2, cxDBDateEdit3, DBMemo2};
    // There are five calls for the six controls, from the contest name down to the remarks.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    return PanelOubosaki;
}

QWidget* TFormTavolin::createBottomPanel()
{
    PanelBottom = panel(this, "PanelBottom");
    PanelBottom->setFixedHeight(kBottomPanelHeight);
    auto* bottom = new QHBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);

    PaneBotomLeft = panel(PanelBottom, "PaneBotomLeft", 24);
    auto* left = new QHBoxLayout(PaneBotomLeft);
    left->setContentsMargins(0, 0, 0, 0);
    auto* modes = new QVBoxLayout;
    auto* heading = named(new QLabel(QStringLiteral("データの選択"), PaneBotomLeft), "StaticText1");
    heading->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    heading->setAlignment(Qt::AlignCenter);
    // Without autoFillBackground the label would not paint the palette's cyan Window colour.
    heading->setAutoFillBackground(true);
    QPalette cyan = heading->palette();
    cyan.setColor(QPalette::Window, Qt::cyan);
    heading->setPalette(cyan);
    modes->addWidget(heading);
    RadioAllData = named(new QRadioButton(QStringLiteral("すべてのデータを表示する"), PaneBotomLeft), "RadioAllData");
    // All data is the mode chosen at the start, and the conditions panel below starts disabled
    // with it.
    RadioAllData->setChecked(true);
    RadioSitei = named(new QRadioButton(QStringLiteral("指定した範囲を表示する"), PaneBotomLeft), "RadioSitei");
    LabelDataCount = named(new QLabel(QStringLiteral("件数："), PaneBotomLeft), "LabelDataCount");
    // The count label stays hidden at the start.
    LabelDataCount->setVisible(false);
    modes->addWidget(RadioAllData);
    modes->addWidget(RadioSitei);
    modes->addWidget(LabelDataCount);
    modes->addStretch(1);
    left->addLayout(modes);

    // PanelBottomRight must exist before createSelectionConditions, which fills it.
    PanelBottomRight = panel(PaneBotomLeft, "PanelBottomRight", 29);
    PanelBottomRight->setEnabled(false);
    createSelectionConditions();
    left->addWidget(PanelBottomRight, 1);
    bottom->addWidget(PaneBotomLeft, 1);

    BitBtnClose = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("終了"),
                                        PanelBottom),
                        "BitBtnClose");
    BitBtnClose->setMinimumWidth(100);
    // The fixed horizontal policy keeps the close button at its width, while the expanding
    // vertical policy lets it fill the 128-pixel panel height.
    BitBtnClose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    bottom->addWidget(BitBtnClose);
    return PanelBottom;
}
