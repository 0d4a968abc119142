/*
 * Builds the Exif text dialog: a plain-text memo above a right-aligned row of two buttons.
 * setReport fills the memo, and the caller then runs exec. The close button rejects; the copy
 * button copies the selection and accepts, so exec returns either way. Both text changes and
 * selection changes feed one handler, which keeps the copy button's enabled state in step with the
 * memo's selection.
 */
#include "window/FormExifInfo.h"

#include "core/WindowFont.h"
#include "window/WindowControls.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocumentFragment>

namespace {

// The button keeps the given height, and its width becomes the larger of the given width and the
// width of its size hint. For example, a {105, 35} button whose hint is 120 wide ends up 120 by
// 35.
QPushButton* fixedButton(const QString& name, const QString& text, QSize size, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Wider where the stand-in font needs more room for the caption than
    // Meiryo UI does: a caption is never cut off.
    button->setFixedSize(size.expandedTo(QSize(button->sizeHint().width(), size.height())));
    // Enter belongs to the memo, never to a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TFormExifInfo::TFormExifInfo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormExifInfo"));
    setWindowTitle(QStringLiteral("Exif情報"));
    // With CustomizeWindowHint only the listed title-bar parts appear: the title, the system menu,
    // minimize and close, and no maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(meiryoUiFont(15));
    useTooltipBackground(this);
    resize(538, 354);

    EditorExifInfo = new QPlainTextEdit(this);
    EditorExifInfo->setObjectName(QStringLiteral("EditorExifInfo"));
    EditorExifInfo->setFont(meiryoFont(15));
    // Because the scroll bar always takes its room, the text area keeps the same width whether the
    // report is short or long.
    EditorExifInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(44);
    cxButtonCopyAndClose = fixedButton(QStringLiteral("cxButtonCopyAndClose"),
        QStringLiteral("選択部分をクリップボードにコピーして閉じる"), {297, 35}, Panel1);
    // It starts disabled because a new memo has no selection; EditorExifInfoChange turns it on
    // once text is selected.
    cxButtonCopyAndClose->setEnabled(false);
    BitBtnClose = fixedButton(QStringLiteral("BitBtnClose"), QStringLiteral("閉じる(&C)"), {105, 35}, Panel1);

    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(cxButtonCopyAndClose);
    buttons->addWidget(BitBtnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(EditorExifInfo);
    layout->addWidget(Panel1);

    connect(BitBtnClose, &QPushButton::clicked, this, &TFormExifInfo::BitBtnCloseClick);
    connect(cxButtonCopyAndClose, &QPushButton::clicked, this, &TFormExifInfo::cxButtonCopyAndCloseClick);
    connect(EditorExifInfo, &QPlainTextEdit::textChanged, this, &TFormExifInfo::EditorExifInfoChange);
    connect(EditorExifInfo, &QPlainTextEdit::selectionChanged, this, &TFormExifInfo::EditorExifInfoChange);
}

void TFormExifInfo::setReport(const QStringList& lines)
{
    // setPlainText emits textChanged, which runs EditorExifInfoChange; the selection is cleared
    // along with the old text, so this switches the copy button off.
    EditorExifInfo->setPlainText(lines.join(u'\n'));
}

void TFormExifInfo::BitBtnCloseClick()
{
    reject();
}

void TFormExifInfo::cxButtonCopyAndCloseClick()
{
    // selection().toPlainText() keeps the line breaks as "\n"; selectedText()
    // would turn them into U+2029.
    QGuiApplication::clipboard()->setText(EditorExifInfo->textCursor().selection().toPlainText());
    accept();
}

void TFormExifInfo::EditorExifInfoChange()
{
    cxButtonCopyAndClose->setEnabled(EditorExifInfo->textCursor().hasSelection());
}
