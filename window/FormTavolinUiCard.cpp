// The card page: the picture with its strip of buttons on the left, the
// record panel, the summary and the contest panel on the right.

#include "window/FormTavolinUi.h"

#include "core/WindowFont.h"
#include "widgets/NamedWidget.h"
#include "widgets/NullableDateEdit.h"
#include "widgets/RecordNavigator.h"
#include "window/FocusKeys.h"
#include "window/JpegPictureView.h"
#include "window/WindowControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Fixed width of the right panel. The left panel gets stretch 1 in setupCard, so any change of
// window width goes to the picture.
constexpr int kRightPartWidth = 456;
// Fixed height of the contest panel. Because of it, the summary memo above it takes whatever
// height the record panel leaves.
constexpr int kContestPanelHeight = 165;

// Links each widget to the next one in the list. Three widgets give two setTabOrder calls: (0,1)
// and (1,2). A list of zero or one widgets sets nothing.
void chainTabOrder(const QList<QWidget*>& order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace

// Lays out the card page in two halves. The left half holds the picture over a strip of rotate
// buttons, navigator and record number. The right half stacks the record panel, the summary memo
// and the contest panel. PanelRight must be created before setupRecordPanel and setupContestPanel
// are called, because both parent their panels to it.
QWidget* TFormTavolinUi::setupCard(QWidget* pages, MessageService& messages)
{
    auto* card = named(new QWidget(pages), "TabSCard");
    auto* cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(4, 4, 4, 4);

    PanelLeftClient = named(new QWidget(card), "PanelLeftClient");
    auto* left = new QVBoxLayout(PanelLeftClient);
    left->setContentsMargins(0, 0, 0, 0);
    cxDBImagePhoto = named(new JpegPictureView(PanelLeftClient), "cxDBImagePhoto");
    // With stretch 1, the picture takes all the height the bottom strip does not need.
    left->addWidget(cxDBImagePhoto, 1);

    // The widget style of pages supplies the standard icons for the rotate buttons.
    QStyle* style = pages->style();
    PanelLeftBottom = named(new QWidget(PanelLeftClient), "PanelLeftBottom");
    auto* strip = new QHBoxLayout(PanelLeftBottom);
    strip->setContentsMargins(0, 0, 0, 0);
    cxButtonRotate90 = named(
        new QPushButton(style->standardIcon(QStyle::SP_BrowserReload), QString(), PanelLeftBottom), "cxButtonRotate90");
    cxButtonRotate90->setToolTip(QStringLiteral("画像を90度、\r\n右回転する"));
    cxButtonRotate270 = named(
        new QPushButton(style->standardIcon(QStyle::SP_ArrowBack), QString(), PanelLeftBottom), "cxButtonRotate270");
    cxButtonRotate270->setToolTip(QStringLiteral("画像を90度、\r\n左回転する"));
    strip->addWidget(cxButtonRotate90);
    strip->addWidget(cxButtonRotate270);
    // The stretches on both sides centre the navigator between the rotate buttons and the record
    // number.
    strip->addStretch(1);
    CaptionDBNavi1 = named(new RecordNavigator(messages, PanelLeftBottom), "CaptionDBNavi1");
    using B = RecordNavigator::Button;
    // Only these four moves are shown. Editing buttons are left out.
    CaptionDBNavi1->setVisibleButtons({B::First, B::Prior, B::Next, B::Last});
    strip->addWidget(CaptionDBNavi1);
    strip->addStretch(1);
    LabelRecNo = named(new QLabel(QStringLiteral("1 / 1"), PanelLeftBottom), "LabelRecNo");
    // The minimum width gives room for longer counts than the initial "1 / 1", so the strip does
    // not reflow as the number grows.
    LabelRecNo->setMinimumWidth(120);
    LabelRecNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    strip->addWidget(LabelRecNo);
    left->addWidget(PanelLeftBottom);
    // Stretch 1 here, and none for the fixed-width right panel, so all extra width goes to the
    // picture.
    cardLayout->addWidget(PanelLeftClient, 1);

    PanelRight = named(new QWidget(card), "PanelRight");
    PanelRight->setFixedWidth(kRightPartWidth);
    auto* right = new QVBoxLayout(PanelRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(setupRecordPanel());

    auto* summary = new QHBoxLayout;
    summary->addWidget(new QLabel(QStringLiteral("撮影要旨:"), PanelRight), 0, Qt::AlignTop);
    DBMemo1 = named(new QPlainTextEdit(PanelRight), "DBMemo1", 21);
    // Tab moves to the next control instead of being typed into the memo.
    DBMemo1->setTabChangesFocus(true);
    summary->addWidget(DBMemo1, 1);
    // Stretch 1 puts the spare height into the summary, between the record panel and the
    // fixed-height contest panel.
    right->addLayout(summary, 1);
    right->addWidget(setupContestPanel());
    cardLayout->addWidget(PanelRight);
    return card;
}

// Builds a two-column grid, labels on the left and controls on the right. Row 0 holds the three
// marks, then one row per field, then a row of buttons. PanelRight must already exist.
QWidget* TFormTavolinUi::setupRecordPanel()
{
    PanelHontaiTop = named(new QWidget(PanelRight), "PanelHontaiTop", 26);
    auto* grid = new QGridLayout(PanelHontaiTop);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);

    cxDBCheckBoxOkiniiri = named(new QCheckBox(QStringLiteral("お気に入り"), PanelHontaiTop), "cxDBCheckBoxOkiniiri");
    cxDBCheckBoxJuuyou = named(new QCheckBox(QStringLiteral("重要"), PanelHontaiTop), "cxDBCheckBoxJuuyou");
    cxDBCheckBoxOubosakuhin
        = named(new QCheckBox(QStringLiteral("応募作品"), PanelHontaiTop), "cxDBCheckBoxOubosakuhin");
    auto* marks = new QHBoxLayout;
    for (QCheckBox* box : {cxDBCheckBoxOkiniiri, cxDBCheckBoxJuuyou, cxDBCheckBoxOubosakuhin})
        marks->addWidget(box);
    marks->addStretch(1);
    // The marks span both grid columns.
    grid->addLayout(marks, 0, 0, 1, 2);

    // The lambda captures row by reference and advances it after each field. It starts at 1
    // because row 0 holds the marks. After the ten fields row is 11, where the button row goes.
    int row = 1;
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
    // DateTime mode, unlike the date-only boxes of the contest panel.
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
    cxDBHyperLinkEditDir = named(new QLineEdit(PanelHontaiTop), "cxDBHyperLinkEditDir", 21);
    cxDBHyperLinkEditDir->setToolTip(QStringLiteral("ダブルクリックでフォルダを開く"));
    // The text takes the palette's link colour, so the folder path looks like a link.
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
    BtnLoadImageFile = named(new QPushButton(PanelHontaiTop->style()->standardIcon(QStyle::SP_DialogOpenButton),
                                 QStringLiteral("写真を読み込む"), PanelHontaiTop),
        "BtnLoadImageFile");
    BtnLoadImageFile->setToolTip(QStringLiteral("写真をエクスプローラーから\r\n読み込む"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtnExifInfo, BitBtnOpenPhotoFile, BtnLoadImageFile})
        buttons->addWidget(b);
    // The buttons span both columns below the last field, at row 11.
    grid->addLayout(buttons, row, 0, 1, 2);

    // The tab order is set explicitly, top to bottom as laid out: marks, fields, then buttons.
    chainTabOrder({cxDBCheckBoxOkiniiri, cxDBCheckBoxJuuyou, cxDBCheckBoxOubosakuhin, cxDBLookupComboTheme,
        cxDBLookupComboKeyword, DBEdit4, cxDBDateEdit1, cxDBLookupComboSatueisha, DBEdit6, DBEdit1, DBEdit7,
        cxDBHyperLinkEditDir, DBEditFilename, BitBtnExifInfo, BitBtnOpenPhotoFile, BtnLoadImageFile});
    return PanelHontaiTop;
}

// Builds a four-column grid in a fixed-height panel. A label sits in a given column and its
// control in the next. Wide controls span three columns; the two dates share one row.
QWidget* TFormTavolinUi::setupContestPanel()
{
    PanelOubosaki = named(new QWidget(PanelRight), "PanelOubosaki", 22);
    PanelOubosaki->setFixedHeight(kContestPanelHeight);
    auto* grid = new QGridLayout(PanelOubosaki);
    // The 4-pixel top margin is the only gap between this panel and the summary memo.
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Unlike the record panel's lambda, this one does not advance row. The caller does that, so
    // two label/control pairs can share a row.
    auto addRow = [&](const QString& label, QWidget* control, int column, int span) {
        auto* l = new QLabel(label, PanelOubosaki);
        l->setBuddy(control);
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
    // On row 3 the deadline label takes column 0 and its box column 1; the entry date label takes
    // column 2 and its box column 3.
    addRow(QStringLiteral("締切日:"), cxDBDateEdit2, 0, 1);
    cxDBDateEdit3 = dateBox(PanelOubosaki, "cxDBDateEdit3", 22, NullableDateEdit::Mode::Date);
    addRow(QStringLiteral("応募日:"), cxDBDateEdit3, 2, 1);
    ++row;
    DBMemo2 = named(new QPlainTextEdit(PanelOubosaki), "DBMemo2", 22);
    DBMemo2->setFont(meiryoFont(13));
    // The vertical scroll bar stays visible even when the remarks fit.
    DBMemo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo2->setTabChangesFocus(true);
    addRow(QStringLiteral("備考:"), DBMemo2, 0, 3);
    // Row 4 (remarks) gets the stretch, so the memo takes what the fixed panel height leaves after
    // the four single-line rows.
    grid->setRowStretch(row, 1);

    // Top to bottom, then left to right across the date row.
    chainTabOrder({DBEdit5, DBEdit8, DBEdit9, cxDBDateEdit2, cxDBDateEdit3, DBMemo2});
    return PanelOubosaki;
}
