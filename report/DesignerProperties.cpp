/*
 * Builds the designer's property panel: a group for the selected objects, one for the current band
 * and one for the page, stacked in a scroll area. Each control's signal hands a small change
 * function to changeObjects, changeFont or changePage, which run it inside the designer's edit
 * together with a property number used to merge repeated edits of one property into one undo step.
 * refresh() works the other way, copying the template, the selection and the current band back
 * into the controls. It sets m_refreshing for that whole pass, so the signals its setters fire do
 * not turn into edits.
 */
#include "report/DesignerProperties.h"
#include "report/DesignerScene.h"
#include "report/ReportDesigner.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {

// The properties, for merging edits of one property into one undo step.
enum Property {
    // Counting on from 100, Margins is 128 and PageFontSize 134; the margin boxes add 1000, 2000
    // and 3000 to Margins, giving numbers far above this range, so each margin merges its own
    // edits.
    Name = 100,
    Text,
    Field,
    X,
    Y,
    Width,
    Height,
    OwnFont,
    FontFamily,
    FontSize,
    Bold,
    Italic,
    FontColour,
    HAlign,
    VAlign,
    WordWrap,
    Grow,
    Clip,
    Fill,
    LineWidth,
    LineColour,
    KeepAspect,
    Smooth,
    BandHeight,
    Paper,
    PaperWidth,
    PaperHeight,
    Orientation,
    Margins,
    Columns,
    ColumnWidth,
    ColumnPositions,
    PageFontFamily,
    PageFontSize,
};

// A named paper size in millimetres, given upright (width below height); orientation is kept apart
// in the page's landscape flag.
struct PaperSize
{
    const char* name;
    double width;
    double height;
};

// clang-format off
const PaperSize kPapers[] = {
    {"A3",         297,   420},
    {"A4",         210,   297},
    {"A5",         148,   210},
    {"B4 (JIS)",   257,   364},
    {"B5 (JIS)",   182,   257},
    {"Letter",     215.9, 279.4},
    {"はがき",     100,   148},
};
// clang-format on

const Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
// Like kHorizontal, indexed by a row of the alignment combo boxes, so its order must match the
// order of their items.
const Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

// An invalid colour gives an empty text, which the fill box shows as its placeholder; an opaque
// colour gives #rrggbb and any other gives #aarrggbb, so alpha is shown only when it matters.
QString colourText(const QColor& colour)
{
    if (!colour.isValid())
        return {};
    return colour.alpha() == 255 ? colour.name(QColor::HexRgb) : colour.name(QColor::HexArgb);
}

QCheckBox* checkBox(const QString& text, const QString& name)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

QComboBox* comboBox(const QString& name, const QStringList& items)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QLineEdit* lineEdit(const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// Editable so a family missing from the system can still be shown and typed; NoInsert keeps typed
// names out of the list.
QComboBox* fontBox(const QString& name)
{
    auto* box = comboBox(name, QFontDatabase::families());
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Writing only a different text leaves a box unchanged when a refresh brings back the value just
// typed, so its cursor is not moved.
void setText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

void setEditText(QComboBox* box, const QString& text)
{
    if (box->currentText() != text)
        box->setEditText(text);
}

// Splits on spaces and keeps only parts that read as numbers, so "10 x 20.5" gives 10 and 20.5 and
// an empty text gives an empty list.
QList<double> positionsOf(const QString& text)
{
    QList<double> positions;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (ok)
            positions.append(value);
    }
    return positions;
}

// A wheel turned over a box the user is not in scrolls the panel, not the
// value under the pointer.
class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A box holding focus keeps the wheel, as do objects that are not widgets; only a wheel
        // over an unfocused box is taken.
        if (event->type() != QEvent::Wheel || !widget || widget->hasFocus())
            return false;
        // Ignored, it goes on to the scroll area.
        event->ignore();
        return true;
    }
};

// A colour box with a button choosing the colour in Qt's colour dialog; the
// choice goes through the box as if typed.
QWidget* withColourPicker(QLineEdit* edit)
{
    // The row is the widget that refreshObject enables and disables through the edit's
    // parentWidget(), so the button follows the edit.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto* pick = new QToolButton;
    pick->setText(QStringLiteral("…"));
    pick->setObjectName(edit->objectName() + QStringLiteral("Picker"));
    layout->addWidget(pick);
    QObject::connect(pick, &QToolButton::clicked, edit, [edit] {
        // A cancelled dialog returns an invalid colour, which leaves the text as it was.
        const QColor colour = QColorDialog::getColor(QColor::fromString(edit->text()), edit);
        if (!colour.isValid())
            return;
        edit->setText(colour.name());
        // setText does not emit textEdited, and the handlers connected elsewhere listen only to
        // textEdited, so the signal is sent by hand to apply the chosen colour like a typed one.
        emit edit->textEdited(edit->text());
    });
    return row;
}

} // namespace

DesignerProperties::DesignerProperties(ReportDesigner& designer, const QStringList& fields, QWidget* parent)
    : QWidget(parent)
    , m_designer(designer)
{
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->addWidget(buildObjectGroup(fields));
    layout->addWidget(buildBandGroup());
    layout->addWidget(buildPageGroup());
    layout->addStretch();
    auto* guard = new WheelGuard(this);
    // Runs after all three groups are built, so it reaches every spin box and combo box in them; a
    // box added later would miss the guard. StrongFocus stops the wheel from giving such a box
    // focus, which would otherwise let the next turn change its value.
    for (QWidget* box : inner->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractSpinBox*>(box) || qobject_cast<QComboBox*>(box)) {
            box->setFocusPolicy(Qt::StrongFocus);
            box->installEventFilter(guard);
        }
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    setMinimumWidth(300);
}

// Keyboard tracking is off, so valueChanged comes on Enter, focus loss or the arrows rather than
// on each typed digit, and a value typed as 12.5 makes one edit, not one each for 1, 12 and 12.5.
QDoubleSpinBox* DesignerProperties::lengthBox(const QString& name, double minimum)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(minimum, 2000);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

QGroupBox* DesignerProperties::buildObjectGroup(const QStringList& fields)
{
    m_objectGroup = new QGroupBox(QStringLiteral("オブジェクト"));
    auto* form = new QFormLayout(m_objectGroup);

    m_name = lineEdit(QStringLiteral("name"));
    form->addRow(QStringLiteral("名前"), m_name);
    // textEdited fires for the user's typing only, so refresh's setText makes no edit here.
    connect(m_name, &QLineEdit::textEdited, this,
        [this](const QString& text) { changeObjects(Name, [&](ReportObject& object) { object.name = text; }); });

    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setToolTip(QStringLiteral("[DATE] 日付、[PAGE#] ページ、[TOTALPAGES#] 総ページ数、"
                                      "[frxDBDataset1.\"TITLE\"] フィールドの値"));
    m_text->setMaximumHeight(70);
    form->addRow(QStringLiteral("テキスト"), m_text);
    // textChanged also fires when refresh calls setPlainText; changeObjects drops it then because
    // m_refreshing is set.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_text->toPlainText();
        changeObjects(Text, [&](ReportObject& object) { object.text = text; });
    });

    m_field = comboBox(QStringLiteral("field"), fields);
    m_field->setEditable(true);
    m_field->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("フィールド"), m_field);
    // currentTextChanged fires for typing, for picking from the list and for refresh's setEditText
    // alike; the last is dropped by the m_refreshing check.
    connect(m_field, &QComboBox::currentTextChanged, this,
        [this](const QString& text) { changeObjects(Field, [&](ReportObject& object) { object.field = text; }); });

    // The position boxes reach down to -2000 mm, so an object can sit left of or above its band's
    // corner.
    m_x = lengthBox(QStringLiteral("x"), -2000);
    m_y = lengthBox(QStringLiteral("y"), -2000);
    m_width = lengthBox(QStringLiteral("width"));
    m_height = lengthBox(QStringLiteral("height"));
    form->addRow(QStringLiteral("左"), m_x);
    form->addRow(QStringLiteral("上"), m_y);
    form->addRow(QStringLiteral("幅"), m_width);
    form->addRow(QStringLiteral("高さ"), m_height);
    // moveLeft and moveTop keep the size, and setWidth and setHeight keep the top-left corner, so
    // each box changes one number of the rectangle.
    connect(m_x, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changeObjects(X, [&](ReportObject& object) { object.rect.moveLeft(v); }); });
    connect(m_y, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changeObjects(Y, [&](ReportObject& object) { object.rect.moveTop(v); }); });
    connect(m_width, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changeObjects(Width, [&](ReportObject& object) { object.rect.setWidth(v); }); });
    connect(m_height, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changeObjects(Height, [&](ReportObject& object) { object.rect.setHeight(v); }); });

    m_ownFont = checkBox(QStringLiteral("独自のフォント"), QStringLiteral("ownFont"));
    form->addRow(QString(), m_ownFont);
    connect(m_ownFont, &QCheckBox::toggled, this, [this](bool own) {
        // The page font is read before the edit starts; checking the box copies it only into
        // objects without a font of their own, so an object that already has one keeps it.
        const ReportFont page = m_designer.reportTemplate().font;
        changeObjects(OwnFont, [&](ReportObject& object) {
            // With the box cleared the object has no font and follows the page font, as
            // refreshObject's value_or shows.
            if (!own)
                object.font.reset();
            else if (!object.font)
                object.font = page;
        });
    });
    m_fontFamily = fontBox(QStringLiteral("fontFamily"));
    form->addRow(QStringLiteral("フォント"), m_fontFamily);
    connect(m_fontFamily, &QComboBox::currentTextChanged, this,
        [this](const QString& family) { changeFont(FontFamily, [&](ReportFont& font) { font.family = family; }); });
    m_fontSize = new QDoubleSpinBox;
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setRange(1, 500);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" px"));
    m_fontSize->setKeyboardTracking(false);
    form->addRow(QStringLiteral("サイズ"), m_fontSize);
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this,
        [this](double size) { changeFont(FontSize, [&](ReportFont& font) { font.pixelSize = size; }); });
    m_bold = checkBox(QStringLiteral("太字"), QStringLiteral("bold"));
    m_italic = checkBox(QStringLiteral("斜体"), QStringLiteral("italic"));
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    form->addRow(QString(), styles);
    connect(m_bold, &QCheckBox::toggled, this,
        [this](bool on) { changeFont(Bold, [&](ReportFont& font) { font.bold = on; }); });
    connect(m_italic, &QCheckBox::toggled, this,
        [this](bool on) { changeFont(Italic, [&](ReportFont& font) { font.italic = on; }); });
    m_fontColour = lineEdit(QStringLiteral("fontColour"));
    form->addRow(QStringLiteral("文字の色"), withColourPicker(m_fontColour));
    // A colour is applied only once the text reads as a valid colour, so a half-typed text such as
    // "#12" changes nothing.
    connect(m_fontColour, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QColor colour = QColor::fromString(text);
        if (colour.isValid())
            changeFont(FontColour, [&](ReportFont& font) { font.colour = colour; });
    });

    m_hAlign = comboBox(QStringLiteral("hAlign"), {QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右")});
    m_vAlign = comboBox(QStringLiteral("vAlign"), {QStringLiteral("上"), QStringLiteral("中央"), QStringLiteral("下")});
    form->addRow(QStringLiteral("横の配置"), m_hAlign);
    form->addRow(QStringLiteral("縦の配置"), m_vAlign);
    connect(m_hAlign, &QComboBox::currentIndexChanged, this, [this](int index) {
        changeObjects(HAlign, [&](ReportObject& object) {
            // Keeps the vertical bits and replaces the horizontal ones: AlignRight|AlignBottom
            // with row 1 chosen becomes AlignHCenter|AlignBottom.
            object.alignment = (object.alignment & Qt::AlignVertical_Mask) | kHorizontal[index];
        });
    });
    connect(m_vAlign, &QComboBox::currentIndexChanged, this, [this](int index) {
        changeObjects(VAlign, [&](ReportObject& object) {
            object.alignment = (object.alignment & Qt::AlignHorizontal_Mask) | kVertical[index];
        });
    });

    m_wordWrap = checkBox(QStringLiteral("折り返す"), QStringLiteral("wordWrap"));
    m_grow = checkBox(QStringLiteral("文字に合わせて広げる"), QStringLiteral("grow"));
    m_clip = checkBox(QStringLiteral("はみ出しを切る"), QStringLiteral("clip"));
    form->addRow(QString(), m_wordWrap);
    form->addRow(QString(), m_grow);
    form->addRow(QString(), m_clip);
    connect(m_wordWrap, &QCheckBox::toggled, this,
        [this](bool on) { changeObjects(WordWrap, [&](ReportObject& object) { object.wordWrap = on; }); });
    connect(m_grow, &QCheckBox::toggled, this,
        [this](bool on) { changeObjects(Grow, [&](ReportObject& object) { object.growWithText = on; }); });
    connect(m_clip, &QCheckBox::toggled, this,
        [this](bool on) { changeObjects(Clip, [&](ReportObject& object) { object.clip = on; }); });

    m_fill = lineEdit(QStringLiteral("fill"));
    m_fill->setPlaceholderText(QStringLiteral("なし"));
    form->addRow(QStringLiteral("背景色"), withColourPicker(m_fill));
    connect(m_fill, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A blank text stores an invalid colour, meaning no fill; a non-blank text that is no
        // colour is ignored until it becomes one.
        const QColor colour = text.trimmed().isEmpty() ? QColor() : QColor::fromString(text.trimmed());
        if (colour.isValid() || text.trimmed().isEmpty())
            changeObjects(Fill, [&](ReportObject& object) { object.fill = colour; });
    });

    m_lineWidth = lengthBox(QStringLiteral("lineWidth"));
    // A finer step than other lengths, as line widths are small.
    m_lineWidth->setSingleStep(0.1);
    form->addRow(QStringLiteral("線の太さ"), m_lineWidth);
    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changeObjects(LineWidth, [&](ReportObject& object) { object.lineWidth = v; }); });
    m_lineColour = lineEdit(QStringLiteral("lineColour"));
    form->addRow(QStringLiteral("線の色"), withColourPicker(m_lineColour));
    connect(m_lineColour, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QColor colour = QColor::fromString(text);
        if (colour.isValid())
            changeObjects(LineColour, [&](ReportObject& object) { object.lineColour = colour; });
    });

    m_keepAspect = checkBox(QStringLiteral("縦横比を保つ"), QStringLiteral("keepAspect"));
    m_smooth = checkBox(QStringLiteral("なめらかに拡大縮小"), QStringLiteral("smooth"));
    form->addRow(QString(), m_keepAspect);
    form->addRow(QString(), m_smooth);
    connect(m_keepAspect, &QCheckBox::toggled, this,
        [this](bool on) { changeObjects(KeepAspect, [&](ReportObject& object) { object.keepAspect = on; }); });
    connect(m_smooth, &QCheckBox::toggled, this,
        [this](bool on) { changeObjects(Smooth, [&](ReportObject& object) { object.smooth = on; }); });
    return m_objectGroup;
}

QGroupBox* DesignerProperties::buildBandGroup()
{
    m_bandGroup = new QGroupBox(QStringLiteral("バンド"));
    auto* form = new QFormLayout(m_bandGroup);
    m_bandHeight = lengthBox(QStringLiteral("bandHeight"));
    form->addRow(QStringLiteral("高さ"), m_bandHeight);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double height) {
        // The band is read when the value changes and checked inside the edit, so a band index out
        // of range changes no band.
        const int band = m_designer.currentBand();
        changePage(BandHeight, [&](ReportTemplate& report) {
            if (band >= 0 && band < report.bands.size())
                report.bands[band].height = height;
        });
    });
    return m_bandGroup;
}

QGroupBox* DesignerProperties::buildPageGroup()
{
    auto* group = new QGroupBox(QStringLiteral("ページ"));
    auto* form = new QFormLayout(group);
    QStringList papers;
    for (const PaperSize& paper : kPapers)
        papers << QString::fromUtf8(paper.name);
    papers << QStringLiteral("ユーザー定義");
    m_paper = comboBox(QStringLiteral("paper"), papers);
    form->addRow(QStringLiteral("用紙"), m_paper);
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The user-defined entry and an empty index change nothing, and the width and height boxes
        // keep their values.
        if (index < 0 || index >= int(std::size(kPapers)))
            return;
        // Choosing A4 sets the paper to 210 by 297 mm whatever the orientation, as landscape is a
        // separate flag.
        changePage(Paper, [&](ReportTemplate& report) {
            report.page.paperWidth = kPapers[index].width;
            report.page.paperHeight = kPapers[index].height;
        });
    });
    m_paperWidth = lengthBox(QStringLiteral("paperWidth"), 10);
    m_paperHeight = lengthBox(QStringLiteral("paperHeight"), 10);
    form->addRow(QStringLiteral("用紙の幅"), m_paperWidth);
    form->addRow(QStringLiteral("用紙の高さ"), m_paperHeight);
    connect(m_paperWidth, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changePage(PaperWidth, [&](ReportTemplate& report) { report.page.paperWidth = v; }); });
    connect(m_paperHeight, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changePage(PaperHeight, [&](ReportTemplate& report) { report.page.paperHeight = v; }); });
    m_orientation = comboBox(QStringLiteral("orientation"), {QStringLiteral("縦"), QStringLiteral("横")});
    form->addRow(QStringLiteral("向き"), m_orientation);
    connect(m_orientation, &QComboBox::currentIndexChanged, this, [this](int index) {
        changePage(Orientation, [&](ReportTemplate& report) { report.page.landscape = index == 1; });
    });

    m_left = lengthBox(QStringLiteral("leftMargin"));
    m_top = lengthBox(QStringLiteral("topMargin"));
    m_right = lengthBox(QStringLiteral("rightMargin"));
    m_bottom = lengthBox(QStringLiteral("bottomMargin"));
    form->addRow(QStringLiteral("左余白"), m_left);
    form->addRow(QStringLiteral("上余白"), m_top);
    form->addRow(QStringLiteral("右余白"), m_right);
    form->addRow(QStringLiteral("下余白"), m_bottom);
    // Takes a pointer to the PageSetup member each box writes, so one lambda serves the four
    // margins, each with its own property number.
    const auto margin = [this](QDoubleSpinBox* box, double PageSetup::*member, int property) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, member, property](double v) {
            changePage(property, [&](ReportTemplate& report) { report.page.*member = v; });
        });
    };
    margin(m_left, &PageSetup::leftMargin, Margins);
    margin(m_top, &PageSetup::topMargin, Margins + 1000);
    margin(m_right, &PageSetup::rightMargin, Margins + 2000);
    margin(m_bottom, &PageSetup::bottomMargin, Margins + 3000);

    m_columns = new QSpinBox;
    m_columns->setObjectName(QStringLiteral("columns"));
    m_columns->setRange(1, 20);
    m_columns->setKeyboardTracking(false);
    form->addRow(QStringLiteral("段数"), m_columns);
    connect(m_columns, &QSpinBox::valueChanged, this, [this](int count) {
        changePage(Columns, [&](ReportTemplate& report) {
            // New columns side by side, each as wide as the printable width
            // allows, as a user setting the count expects.
            // Hundredths, as the panel shows them and a file keeps them.
            report.page.columns = count;
            // With a printable width of 190 mm and 3 columns: 190 / 3 * 100 is 6333.33, floored to
            // 6333, so the width is 63.33 and the three columns, 189.99 mm together, do not pass
            // the printable width. One column stores width 0.
            report.page.columnWidth = count > 1 ? std::floor(report.page.printableWidth() / count * 100) / 100 : 0;
            report.page.columnPositions.clear();
            // Positions start at 0 and step by the column width, 0, 63.33 and 126.66 above; one
            // column leaves the list empty.
            for (int i = 0; count > 1 && i < count; ++i)
                report.page.columnPositions.append(i * report.page.columnWidth);
        });
    });
    m_columnWidth = lengthBox(QStringLiteral("columnWidth"));
    form->addRow(QStringLiteral("段の幅"), m_columnWidth);
    connect(m_columnWidth, &QDoubleSpinBox::valueChanged, this,
        [this](double v) { changePage(ColumnWidth, [&](ReportTemplate& report) { report.page.columnWidth = v; }); });
    m_columnPositions = lineEdit(QStringLiteral("columnPositions"));
    m_columnPositions->setToolTip(QStringLiteral("各段の左端 (mm、空白で区切る)"));
    form->addRow(QStringLiteral("段の位置"), m_columnPositions);
    connect(m_columnPositions, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QList<double> positions = positionsOf(text);
        // The whole list is replaced by the numbers read from the text, and parts that are not
        // numbers are skipped.
        changePage(ColumnPositions, [&](ReportTemplate& report) { report.page.columnPositions = positions; });
    });

    m_pageFontFamily = fontBox(QStringLiteral("pageFontFamily"));
    form->addRow(QStringLiteral("ページのフォント"), m_pageFontFamily);
    connect(m_pageFontFamily, &QComboBox::currentTextChanged, this, [this](const QString& family) {
        // Changes the template's font, which every object without a font of its own follows.
        changePage(PageFontFamily, [&](ReportTemplate& report) { report.font.family = family; });
    });
    m_pageFontSize = new QDoubleSpinBox;
    m_pageFontSize->setObjectName(QStringLiteral("pageFontSize"));
    m_pageFontSize->setRange(1, 500);
    m_pageFontSize->setDecimals(1);
    m_pageFontSize->setSuffix(QStringLiteral(" px"));
    m_pageFontSize->setKeyboardTracking(false);
    form->addRow(QStringLiteral("フォントのサイズ"), m_pageFontSize);
    connect(m_pageFontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        changePage(PageFontSize, [&](ReportTemplate& report) { report.font.pixelSize = size; });
    });
    return group;
}

void DesignerProperties::changeObjects(int property, const std::function<void(ReportObject&)>& change)
{
    // During refresh the setters' signals reach here and must not become edits, or refreshing
    // would change the template and the undo history.
    if (m_refreshing)
        return;
    // The selection is copied before the edit, and each reference is used as band and object index
    // into the template without a range check, so it must point at an existing object.
    const Selection selected = m_designer.selection();
    if (selected.isEmpty())
        return;
    m_designer.edit(
        QStringLiteral("プロパティの変更"),
        [&](ReportTemplate& report) {
            // Every selected object gets the same change, all in one edit, so one undo reverts the
            // change to all of them.
            for (const ObjectRef& ref : selected)
                change(report.bands[ref.band].objects[ref.index]);
        },
        property);
}

void DesignerProperties::changeFont(int property, const std::function<void(ReportFont&)>& change)
{
    // Read before changeObjects so each object lacking a font gets the page font as it was before
    // this edit.
    const ReportFont page = m_designer.reportTemplate().font;
    changeObjects(property, [&](ReportObject& object) {
        // Changing a font property gives the object a font of its own.
        if (!object.font)
            object.font = page;
        // Turning on bold for an object that follows the page font thus gives it a copy of the
        // page font with bold set.
        change(*object.font);
    });
}

void DesignerProperties::changePage(int property, const std::function<void(ReportTemplate&)>& change)
{
    // The same guard as in changeObjects; the page group has no selection to check.
    if (m_refreshing)
        return;
    m_designer.edit(QStringLiteral("プロパティの変更"), change, property);
}

void DesignerProperties::refreshObject(const ReportObject& object)
{
    // The kind decides which controls can be used: the text box only for Text, the field for
    // DataField and Picture, the font, alignment and wrapping for Text and DataField, the line
    // settings for Line and Frame, and the picture settings for Picture.
    const bool text = object.kind == ObjectKind::Text;
    const bool textual = text || object.kind == ObjectKind::DataField;
    const bool field = object.kind == ObjectKind::DataField || object.kind == ObjectKind::Picture;
    const bool lines = object.kind == ObjectKind::Line || object.kind == ObjectKind::Frame;
    const bool picture = object.kind == ObjectKind::Picture;
    setText(m_name, object.name);
    if (m_text->toPlainText() != object.text)
        m_text->setPlainText(object.text);
    m_text->setEnabled(text);
    setEditText(m_field, object.field);
    m_field->setEnabled(field);
    m_x->setValue(object.rect.x());
    m_y->setValue(object.rect.y());
    m_width->setValue(object.rect.width());
    m_height->setValue(object.rect.height());
    // Shows the object's own font, or the page font when it has none, so the boxes show the font
    // the object is drawn with.
    const ReportFont font = object.font.value_or(m_designer.reportTemplate().font);
    m_ownFont->setChecked(object.font.has_value());
    setEditText(m_fontFamily, font.family);
    m_fontSize->setValue(font.pixelSize);
    m_bold->setChecked(font.bold);
    m_italic->setChecked(font.italic);
    setText(m_fontColour, colourText(font.colour));
    for (QWidget* widget : {static_cast<QWidget*>(m_ownFont), static_cast<QWidget*>(m_fontFamily),
             static_cast<QWidget*>(m_fontSize), static_cast<QWidget*>(m_bold), static_cast<QWidget*>(m_italic),
             m_fontColour->parentWidget(), static_cast<QWidget*>(m_hAlign), static_cast<QWidget*>(m_vAlign),
             static_cast<QWidget*>(m_wordWrap), static_cast<QWidget*>(m_grow), static_cast<QWidget*>(m_clip)})
        widget->setEnabled(textual);
    // Right is tested first, then centre; left or no horizontal bit both show row 0.
    m_hAlign->setCurrentIndex(object.alignment & Qt::AlignRight ? 2 : object.alignment & Qt::AlignHCenter ? 1 : 0);
    m_vAlign->setCurrentIndex(object.alignment & Qt::AlignBottom ? 2 : object.alignment & Qt::AlignVCenter ? 1 : 0);
    m_wordWrap->setChecked(object.wordWrap);
    m_grow->setChecked(object.growWithText);
    m_clip->setChecked(object.clip);
    setText(m_fill, colourText(object.fill));
    m_lineWidth->setValue(object.lineWidth);
    m_lineWidth->setEnabled(lines);
    setText(m_lineColour, colourText(object.lineColour));
    // The edit's parent is the row made by withColourPicker, so the edit and its button are
    // disabled together.
    m_lineColour->parentWidget()->setEnabled(lines);
    m_keepAspect->setChecked(object.keepAspect);
    m_smooth->setChecked(object.smooth);
    m_keepAspect->setEnabled(picture);
    m_smooth->setEnabled(picture);
}

void DesignerProperties::refreshPage(const ReportTemplate& report)
{
    const PageSetup& page = report.page;
    // Starts at the user-defined entry, which stays chosen when no size matches.
    int paper = int(std::size(kPapers));
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        // qFuzzyCompare takes small rounding differences as equal; the sizes are compared as
        // stored, not swapped for landscape, and when several match the last one wins.
        if (qFuzzyCompare(kPapers[i].width, page.paperWidth) && qFuzzyCompare(kPapers[i].height, page.paperHeight))
            paper = i;
    }
    m_paper->setCurrentIndex(paper);
    m_paperWidth->setValue(page.paperWidth);
    m_paperHeight->setValue(page.paperHeight);
    m_orientation->setCurrentIndex(page.landscape ? 1 : 0);
    m_left->setValue(page.leftMargin);
    m_top->setValue(page.topMargin);
    m_right->setValue(page.rightMargin);
    m_bottom->setValue(page.bottomMargin);
    m_columns->setValue(page.columns);
    m_columnWidth->setValue(page.columnWidth);
    QStringList positions;
    for (double position : page.columnPositions)
        positions << QString::number(position);
    // Comparing the numbers rather than the text leaves a text such as "0 60 " being typed as it
    // is; QString::number writes 60.0 as "60".
    if (positionsOf(m_columnPositions->text()) != page.columnPositions)
        m_columnPositions->setText(positions.join(QLatin1Char(' ')));
    setEditText(m_pageFontFamily, report.font.family);
    m_pageFontSize->setValue(report.font.pixelSize);
}

void DesignerProperties::refresh()
{
    // Every setter below emits its box's signal; with the flag set, changeObjects and changePage
    // return at once.
    m_refreshing = true;
    const ReportTemplate& report = m_designer.reportTemplate();
    const Selection selected = m_designer.selection();
    // With nothing selected the group is only disabled, and its controls keep the values of the
    // last object shown.
    m_objectGroup->setEnabled(!selected.isEmpty());
    // With several objects selected the panel shows the first one's values, while an edit still
    // applies to all of them.
    if (!selected.isEmpty())
        refreshObject(report.bands[selected.first().band].objects[selected.first().index]);
    const int band = m_designer.currentBand();
    const bool hasBand = band >= 0 && band < report.bands.size();
    m_bandGroup->setEnabled(hasBand);
    // The title names the current band's kind through bandName, so the user can see which band the
    // height belongs to.
    m_bandGroup->setTitle(
        hasBand ? QStringLiteral("バンド: ") + bandName(report.bands[band].kind) : QStringLiteral("バンド"));
    if (hasBand)
        m_bandHeight->setValue(report.bands[band].height);
    refreshPage(report);
    // Cleared only after the page group is filled, as refreshPage also fires signals.
    m_refreshing = false;
}

} // namespace report
