// The report designer as a person uses it: the mouse and the keys on the
// page, the toolbar's commands and the property panel, each edit checked on
// the template it edits in place and undone and redone; saving and closing
// through scripted file choosers and message boxes.
#include "report/DesignerItems.h"
#include "report/DesignerProperties.h"
#include "report/DesignerScene.h"
#include "report/DesignerView.h"
#include "report/ReportDesigner.h"
#include "report/TemplateFile.h"

#include "core/FileDialogService.h"
#include "core/ScriptedMessageService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>

using namespace report;

namespace {

// Every other member keeps ReportObject's defaults, so an expected text object equals what the
// designer adds only when the designer also leaves them at their defaults.
ReportObject textObject(const QString& name, const QRectF& rect, const QString& text)
{
    ReportObject object;
    object.name = name;
    object.rect = rect;
    object.text = text;
    return object;
}

// A header with a title; a data band with a label and a field.
ReportTemplate sample()
{
    ReportTemplate report;
    Band header;
    header.kind = BandKind::PageHeader;
    header.height = 10;
    header.objects = {textObject(QStringLiteral("Title"), {0, 0, 50, 6}, QStringLiteral("一覧"))};
    // The data band keeps the default kind; on the page it sits directly below the 10 mm header.
    Band data;
    data.height = 20;
    data.dataset = catalogueDatasetName();
    ReportObject field = textObject(QStringLiteral("FieldTHEME"), {30, 2, 40, 5}, {});
    field.kind = ObjectKind::DataField;
    field.dataset = catalogueDatasetName();
    field.field = QStringLiteral("THEME");
    // The label is object 0 of band 1 and the field object 1; the cases below address them as {1,
    // 0} and {1, 1}.
    data.objects = {textObject(QStringLiteral("Label"), {2, 2, 20, 5}, QStringLiteral("テーマ:")), field};
    report.bands = {header, data};
    return report;
}

// Passed to the designer as the field names on offer; the property case picking index 2 expects
// "TITLE", and adding a data field expects the first, "SATUEIBI".
const QStringList kFields{QStringLiteral("SATUEIBI"), QStringLiteral("THEME"), QStringLiteral("TITLE")};

// Rects to a thousandth of a millimetre, which is all a mouse can mean.
ReportTemplate rounded(ReportTemplate report)
{
    // For example, 40.00037 becomes 40.0; both sides of a comparison go through it, so pixel
    // rounding from the mouse does not count as a difference.
    const auto round = [](double mm) { return std::round(mm * 1000) / 1000; };
    for (Band& band : report.bands) {
        band.height = round(band.height);
        for (ReportObject& object : band.objects)
            object.rect = QRectF(round(object.rect.x()), round(object.rect.y()), round(object.rect.width()),
                round(object.rect.height()));
    }
    return report;
}

class Mouse
{
public:
    // Holds a reference to the designer's view, so the designer must outlive the mouse.
    explicit Mouse(ReportDesigner& designer)
        : m_view(designer.view())
    { }
    // The scene point lands on the nearest viewport pixel, so what a drag covers can differ
    // slightly from the distance asked for.
    QPoint at(QPointF scene) const { return m_view.mapFromScene(scene); }
    void press(QPointF scene, Qt::KeyboardModifiers modifiers = {})
    {
        // On a press, the button that changed is the left one and it is held afterwards; a move
        // changes no button with the left held; a release changes the left and leaves none held.
        send(QEvent::MouseButtonPress, at(scene), Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void move(QPointF scene, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseMove, at(scene), Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void release(QPointF scene, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonRelease, at(scene), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        // Half way first, as a hand would.
        move((from + to) / 2, modifiers);
        // The last move is at the target, so the release comes where the drag already is.
        move(to, modifiers);
        release(to, modifiers);
    }
    void click(QPointF scene, Qt::KeyboardModifiers modifiers = {})
    {
        press(scene, modifiers);
        release(scene, modifiers);
    }
    // The scene distance a drag between the pixels nearest two points covers.
    QPointF covered(QPointF from, QPointF to) const { return m_view.mapToScene(at(to)) - m_view.mapToScene(at(from)); }

private:
    void send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers)
    {
        QWidget* port = m_view.viewport();
        // Sent to the viewport, which is where a graphics view receives mouse input; sendEvent is
        // synchronous, so the edit is done when the call returns.
        QMouseEvent event(type, point, port->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(port, &event);
    }
    DesignerView& m_view;
};

// The centre of an object on the page.
QPointF centreOf(ReportDesigner& designer, ObjectRef ref)
{
    // The rect is relative to its band, so adding the band's origin gives the scene point. It
    // reads the live template, so after an edit it follows the object.
    const QRectF rect = designer.reportTemplate().bands[ref.band].objects[ref.index].rect;
    return designer.scene().bandOrigin(ref.band) + rect.center();
}

QPointF cornerOf(ReportDesigner& designer, ObjectRef ref)
{
    const QRectF rect = designer.reportTemplate().bands[ref.band].objects[ref.index].rect;
    // The bottom-right corner, where the resize case expects a handle to grab.
    return designer.scene().bandOrigin(ref.band) + rect.bottomRight();
}

struct EditCase
{
    // The test row's name.
    const char* name;
    // Performs the edit on a freshly opened designer of the sample.
    std::function<void(ReportDesigner&)> act;
    // The sample as the edit leaves it; given the mouse for what a drag covers.
    std::function<void(ReportTemplate&, ReportDesigner&)> expected;
};

QList<ObjectRef> objects(std::initializer_list<ObjectRef> refs)
{
    // Lets a brace list of {band, index} pairs reach select as a list of object references.
    return refs;
}

const QList<EditCase>& editCases()
{
    // Static, so the data function and the test body index the same list; each row carries only
    // its index.
    static const QList<EditCase> cases{
        {"add text to the current band",
            [](ReportDesigner& d) {
                d.setCurrentBand(1);
                d.action(QStringLiteral("addText"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) {
                // A new text object is expected at the band's top left, 30 × 5 mm, named Memo1 and
                // holding the default text.
                r.bands[1].objects.append(
                    textObject(QStringLiteral("Memo1"), {0, 0, 30, 5}, QStringLiteral("テキスト")));
            }},
        {"add data field",
            [](ReportDesigner& d) {
                d.setCurrentBand(0);
                // Band 0 has no dataset of its own, yet the added field is expected to be bound to
                // the catalogue dataset and its first field.
                d.action(QStringLiteral("addField"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) {
                ReportObject field;
                field.kind = ObjectKind::DataField;
                field.name = QStringLiteral("Field1");
                field.rect = {0, 0, 40, 5};
                field.dataset = catalogueDatasetName();
                field.field = QStringLiteral("SATUEIBI");
                r.bands[0].objects.append(field);
            }},
        {"add picture, line and frame",
            [](ReportDesigner& d) {
                d.setCurrentBand(1);
                d.action(QStringLiteral("addPicture"))->trigger();
                d.action(QStringLiteral("addLine"))->trigger();
                // Three adds in a row: each object kind is expected to be numbered from 1 on its
                // own, giving Picture1, Line1 and Frame1.
                d.action(QStringLiteral("addFrame"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) {
                ReportObject picture;
                picture.kind = ObjectKind::Picture;
                picture.name = QStringLiteral("Picture1");
                picture.rect = {0, 0, 30, 25};
                picture.dataset = catalogueDatasetName();
                picture.field = QStringLiteral("GAZOU");
                ReportObject line;
                line.kind = ObjectKind::Line;
                line.name = QStringLiteral("Line1");
                line.rect = {0, 0, 30, 0};
                ReportObject frame;
                frame.kind = ObjectKind::Frame;
                frame.name = QStringLiteral("Frame1");
                frame.rect = {0, 0, 30, 10};
                r.bands[1].objects << picture << line << frame;
            }},
        {"arrow key moves one grid step",
            [](ReportDesigner& d) {
                d.select(objects({{1, 1}}));
                // With a 1 mm grid step, the field's left edge goes from 30 to 31.
                QTest::keyClick(&d.view(), Qt::Key_Right);
            },
            [](ReportTemplate& r, ReportDesigner&) { r.bands[1].objects[1].rect.translate(1, 0); }},
        {"ctrl arrow moves a tenth",
            [](ReportDesigner& d) {
                d.select(objects({{1, 1}}));
                // Ctrl+Down moves a tenth of a step: the field's top goes from 2 to 2.1.
                QTest::keyClick(&d.view(), Qt::Key_Down, Qt::ControlModifier);
            },
            [](ReportTemplate& r, ReportDesigner&) { r.bands[1].objects[1].rect.translate(0, 0.1); }},
        {"shift arrow resizes",
            [](ReportDesigner& d) {
                d.select(objects({{1, 0}}));
                // Shift resizes from the fixed top left: Right widens the label from 20 to 21, Up
                // lowers its height from 5 to 4.
                QTest::keyClick(&d.view(), Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(&d.view(), Qt::Key_Up, Qt::ShiftModifier);
            },
            [](ReportTemplate& r, ReportDesigner&) {
                r.bands[1].objects[0].rect.setWidth(21);
                r.bands[1].objects[0].rect.setHeight(4);
            }},
        {"drag moves and snaps to the grid",
            [](ReportDesigner& d) {
                const QPointF from = centreOf(d, {1, 1});
                // The field's top left goes from (30, 2) to about (40.3, 5.2), which the 1 mm grid
                // snaps to (40, 5).
                Mouse(d).drag(from, from + QPointF(10.3, 3.2));
            },
            [](ReportTemplate& r, ReportDesigner&) {
                r.bands[1].objects[1].rect.moveTopLeft({40, 5});
            }},
        {"drag with alt does not snap",
            [](ReportDesigner& d) {
                const QPointF from = centreOf(d, {1, 1});
                Mouse(d).drag(from, from + QPointF(10.3, 3.2), Qt::AltModifier);
            },
            [](ReportTemplate& r, ReportDesigner& d) {
                // Starts from the sample's rect, which is where the act's drag started before it
                // moved the field.
                const QPointF from = sample().bands[1].objects[1].rect.center() + d.scene().bandOrigin(1);
                r.bands[1].objects[1].rect.translate(Mouse(d).covered(from, from + QPointF(10.3, 3.2)));
            }},
        {"shift click adds to the selection, keys move both",
            [](ReportDesigner& d) {
                Mouse mouse(d);
                mouse.click(centreOf(d, {1, 0}));
                // The plain click selects only the label; the shift-click adds the field, so one
                // Left press moves both by 1 mm.
                mouse.click(centreOf(d, {1, 1}), Qt::ShiftModifier);
                QTest::keyClick(&d.view(), Qt::Key_Left);
            },
            [](ReportTemplate& r, ReportDesigner&) {
                r.bands[1].objects[0].rect.translate(-1, 0);
                r.bands[1].objects[1].rect.translate(-1, 0);
            }},
        {"dragging a corner handle resizes",
            [](ReportDesigner& d) {
                Mouse mouse(d);
                mouse.click(centreOf(d, {1, 1}));
                const QPointF corner = cornerOf(d, {1, 1});
                // The field's corner is at (70, 7) in its band; it is dragged to about (75.2,
                // 9.1), which snaps to (75, 9), so 40 × 5 becomes 45 × 7.
                mouse.drag(corner, corner + QPointF(5.2, 2.1));
            },
            [](ReportTemplate& r, ReportDesigner&) {
                r.bands[1].objects[1].rect.setSize({45, 7});
            }},
        {"rubber band selects, delete removes",
            [](ReportDesigner& d) {
                const QPointF band = d.scene().bandOrigin(1);
                // From below the label up past the field's right end.
                Mouse(d).drag(band + QPointF(1, 10), band + QPointF(80, 1));
                d.action(QStringLiteral("delete"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) { r.bands[1].objects.clear(); }},
        {"copy and paste beside the original",
            [](ReportDesigner& d) {
                d.select(objects({{1, 0}}));
                d.action(QStringLiteral("copy"))->trigger();
                d.action(QStringLiteral("paste"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) {
                // The paste is expected 2 mm right and down of the copy, named Label1 and appended
                // to the band.
                ReportObject copy = r.bands[1].objects[0];
                copy.name = QStringLiteral("Label1");
                copy.rect.translate(2, 2);
                r.bands[1].objects.append(copy);
            }},
        {"bring to front",
            [](ReportDesigner& d) {
                d.select(objects({{1, 0}}));
                // With only two objects in the band, bringing the first to the end of the list is
                // the same as swapping them.
                d.action(QStringLiteral("bringToFront"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) { r.bands[1].objects.swapItemsAt(0, 1); }},
        {"send to back",
            [](ReportDesigner& d) {
                d.select(objects({{1, 1}}));
                d.action(QStringLiteral("sendToBack"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) { r.bands[1].objects.swapItemsAt(0, 1); }},
        {"dragging a band's lower edge",
            [](ReportDesigner& d) {
                // x 85 lies right of the field's end at 70, so the press is on the band's lower
                // edge and not on an object; 20 + 12.3 snaps to 32.
                const QPointF edge = d.scene().bandOrigin(1) + QPointF(85, 20);
                Mouse(d).drag(edge, edge + QPointF(0, 12.3));
            },
            [](ReportTemplate& r, ReportDesigner&) { r.bands[1].height = 32; }},
        {"add page footer", [](ReportDesigner& d) { d.action(QStringLiteral("addPageFooter"))->trigger(); },
            [](ReportTemplate& r, ReportDesigner&) {
                Band footer;
                footer.kind = BandKind::PageFooter;
                footer.height = 10;
                r.bands.append(footer);
            }},
        {"remove the current band",
            [](ReportDesigner& d) {
                d.setCurrentBand(0);
                // Removing the header leaves the data band as band 0.
                d.action(QStringLiteral("removeBand"))->trigger();
            },
            [](ReportTemplate& r, ReportDesigner&) { r.bands.removeFirst(); }},
    };
    return cases;
}

struct PropertyCase
{
    const char* name;
    ObjectRef selected;
    std::function<void(DesignerProperties&)> act;
    std::function<void(ReportTemplate&)> expected;
};

template <typename Widget>
Widget* widget(DesignerProperties& panel, const char* name)
{
    auto* found = panel.findChild<Widget*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s in the property panel", name);
    return found;
}

const QList<PropertyCase>& propertyCases()
{
    static const QList<PropertyCase> cases{
        {"text with references", {1, 0},
            [](DesignerProperties& p) {
                // References in square brackets are kept verbatim as the object's text.
                widget<QPlainTextEdit>(p, "text")->setPlainText(QStringLiteral("[DATE] [frxDBDataset1.\"TITLE\"]"));
            },
            [](ReportTemplate& r) { r.bands[1].objects[0].text = QStringLiteral("[DATE] [frxDBDataset1.\"TITLE\"]"); }},
        {"field from the list", {1, 1},
            [](DesignerProperties& p) { widget<QComboBox>(p, "field")->setCurrentIndex(2); },
            [](ReportTemplate& r) { r.bands[1].objects[1].field = QStringLiteral("TITLE"); }},
        {"font size gives a font of its own", {1, 0},
            [](DesignerProperties& p) { widget<QDoubleSpinBox>(p, "fontSize")->setValue(20); },
            [](ReportTemplate& r) {
                // The label starts without a font of its own: setting a size copies the report's
                // font and changes only its pixel size.
                r.bands[1].objects[0].font = r.font;
                r.bands[1].objects[0].font->pixelSize = 20;
            }},
        {"colour typed, one undo step", {1, 0},
            [](DesignerProperties& p) {
                auto* edit = widget<QLineEdit>(p, "fontColour");
                edit->selectAll();
                // Typed one key at a time; properties() still expects a single undo step for the
                // whole colour.
                QTest::keyClicks(edit, QStringLiteral("#ff0000"));
            },
            [](ReportTemplate& r) {
                r.bands[1].objects[0].font = r.font;
                r.bands[1].objects[0].font->colour = QColor(255, 0, 0);
            }},
        {"right aligned", {1, 0}, [](DesignerProperties& p) { widget<QComboBox>(p, "hAlign")->setCurrentIndex(2); },
            [](ReportTemplate& r) { r.bands[1].objects[0].alignment = Qt::AlignRight | Qt::AlignTop; }},
        {"word wrap", {1, 0}, [](DesignerProperties& p) { widget<QCheckBox>(p, "wordWrap")->setChecked(true); },
            [](ReportTemplate& r) { r.bands[1].objects[0].wordWrap = true; }},
        {"grow with text", {1, 1}, [](DesignerProperties& p) { widget<QCheckBox>(p, "grow")->setChecked(true); },
            [](ReportTemplate& r) { r.bands[1].objects[1].growWithText = true; }},
        {"background", {1, 1},
            [](DesignerProperties& p) {
                auto* edit = widget<QLineEdit>(p, "fill");
                // Typed into an empty edit; the colour name is expected to become the matching
                // colour.
                QTest::keyClicks(edit, QStringLiteral("yellow"));
            },
            [](ReportTemplate& r) { r.bands[1].objects[1].fill = QColor(Qt::yellow); }},
        {"band height", {-1, -1},
            [](DesignerProperties& p) { widget<QDoubleSpinBox>(p, "bandHeight")->setValue(25.5); },
            [](ReportTemplate& r) { r.bands[1].height = 25.5; }},
        {"landscape", {-1, -1}, [](DesignerProperties& p) { widget<QComboBox>(p, "orientation")->setCurrentIndex(1); },
            [](ReportTemplate& r) { r.page.landscape = true; }},
        {"left margin", {-1, -1}, [](DesignerProperties& p) { widget<QDoubleSpinBox>(p, "leftMargin")->setValue(15); },
            [](ReportTemplate& r) { r.page.leftMargin = 15; }},
        {"three columns", {-1, -1}, [](DesignerProperties& p) { widget<QSpinBox>(p, "columns")->setValue(3); },
            [](ReportTemplate& r) {
                r.page.columns = 3;
                // Three equal columns of 63.33 mm placed at multiples of that width; the
                // comparison is exact, so the designer must give these two-decimal values.
                r.page.columnWidth = 63.33;
                r.page.columnPositions = {0, 63.33, 126.66};
            }},
    };
    return cases;
}

class Designer
{
public:
    // The window is built from the members declared above it, which the declaration order
    // constructs first. Each template handed to preview is recorded in previewed.
    explicit Designer(ReportTemplate& report, const QString& fileName = {}, const QString& folder = {})
        : window(report, fileName, kFields, messages, files, folder,
            [this](const ReportTemplate& shown) { previewed.append(shown); })
    {
        window.show();
        // Mouse mapping and key clicks need a window on screen; qFatal stops here, since no later
        // step could mean anything.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the designer was not shown");
    }
    ScriptedMessageService messages;
    ScriptedFileService files;
    QList<ReportTemplate> previewed;
    ReportDesigner window;
};

} // namespace

class TestReportDesigner : public QObject
{
    Q_OBJECT

private slots:
    void editing_data();
    void editing();
    void arrowKeysUndoAsOne();
    void properties_data();
    void properties();
    void pageShowsBandsAsTheyPrint();
    void wheelOverPanelChangesNothing();
    void saveAndReopen();
    void saveAsksForAName_data();
    void saveAsksForAName();
    void closing_data();
    void closing();
    void newReportAndPreview();
};

void TestReportDesigner::editing_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < editCases().size(); ++i)
        QTest::newRow(editCases()[i].name) << i;
}

void TestReportDesigner::editing()
{
    QFETCH(int, index);
    const EditCase& edit = editCases()[index];
    // The designer edits this template in place, so report shows each edit as it happens.
    ReportTemplate report = sample();
    Designer designer(report);
    edit.act(designer.window);

    ReportTemplate expected = sample();
    edit.expected(expected, designer.window);
    QCOMPARE(rounded(report), rounded(expected));
    QVERIFY(designer.window.isModified());
    // With no file name given, the title shows the default name.
    QVERIFY(designer.window.windowTitle().contains(QStringLiteral("untitled.fr3")));

    // Every step back to the sample, and forward again.
    QUndoStack& undo = designer.window.undoStack();
    while (undo.canUndo())
        undo.undo();
    // After undoing every step, the template must equal the sample exactly, without rounding, and
    // count as unmodified again.
    QCOMPARE(report, sample());
    QVERIFY(!designer.window.isModified());
    while (undo.canRedo())
        undo.redo();
    QCOMPARE(rounded(report), rounded(expected));
}

void TestReportDesigner::arrowKeysUndoAsOne()
{
    ReportTemplate report = sample();
    Designer designer(report);
    designer.window.select({{1, 1}});
    // Four Down presses move the field's top from 2 to 6, yet the stack holds only one step:
    // repeated arrow moves of one selection merge.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&designer.window.view(), Qt::Key_Down);
    QCOMPARE(report.bands[1].objects[1].rect.top(), 6.0);
    QCOMPARE(designer.window.undoStack().count(), 1);
    // Another selection starts another step.
    designer.window.select({{1, 0}});
    QTest::keyClick(&designer.window.view(), Qt::Key_Down);
    QCOMPARE(designer.window.undoStack().count(), 2);
    designer.window.undoStack().undo();
    designer.window.undoStack().undo();
    QCOMPARE(report, sample());
    // Undoing the first step also brings back the selection it was made with.
    QCOMPARE(designer.window.selection(), (QList<ObjectRef>{ObjectRef{1, 1}}));
}

void TestReportDesigner::properties_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < propertyCases().size(); ++i)
        QTest::newRow(propertyCases()[i].name) << i;
}

void TestReportDesigner::properties()
{
    QFETCH(int, index);
    const PropertyCase& change = propertyCases()[index];
    ReportTemplate report = sample();
    Designer designer(report);
    // A selection moves the current band to its object's; setting band 1 afterwards fixes the band
    // the band cases edit.
    if (change.selected.band >= 0)
        designer.window.select({change.selected});
    designer.window.setCurrentBand(1);
    DesignerProperties& panel = designer.window.properties();
    change.act(panel);

    ReportTemplate expected = sample();
    change.expected(expected);
    QCOMPARE(report, expected);
    // Each change, typed or picked, must be one undo step.
    QCOMPARE(designer.window.undoStack().count(), 1);
    designer.window.undoStack().undo();
    QCOMPARE(report, sample());
    // The panel shows the template again, and showing it changes nothing.
    QCOMPARE(designer.window.undoStack().index(), 0);
    designer.window.undoStack().redo();
    QCOMPARE(report, expected);
}

// On an A4 page with 10 mm margins, the header starts at (10, 10) and the data band at (10, 20),
// right below the header's 10 mm; the 8 mm footer starts at 297 − 10 − 8 = 279.
void TestReportDesigner::pageShowsBandsAsTheyPrint()
{
    ReportTemplate report = sample();
    Band footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 8;
    report.bands.append(footer);
    Designer designer(report);
    DesignerScene& scene = designer.window.scene();
    QCOMPARE(scene.pageRect(), QRectF(0, 0, 210, 297));
    QCOMPARE(scene.bandOrigin(0), QPointF(10, 10));
    QCOMPARE(scene.bandOrigin(1), QPointF(10, 20));
    // The footer against the bottom margin.
    QCOMPARE(scene.bandOrigin(2), QPointF(10, 297 - 10 - 8));
    // At 100 % a millimetre on the page is a millimetre on the screen.
    const double perMm = designer.window.view().logicalDpiX() / 25.4;
    // m11 is the horizontal scale; at 96 logical dpi, for example, that is 96 / 25.4 ≈ 3.78 pixels
    // per millimetre.
    QCOMPARE(designer.window.view().transform().m11(), perMm);
    // The objects where the template has them.
    const QList<QGraphicsItem*> at = scene.items(QPointF(10 + 30 + 1, 20 + 2 + 1));
    auto* item = dynamic_cast<ObjectItem*>(at.value(0));
    QVERIFY(item);
    QCOMPARE(item->ref(), (ObjectRef{1, 1}));
}

void TestReportDesigner::wheelOverPanelChangesNothing()
{
    ReportTemplate report = sample();
    Designer designer(report);
    // Selecting an object makes its band the one the panel shows.
    designer.window.setCurrentBand(0);
    designer.window.select({{1, 1}});
    QCOMPARE(designer.window.currentBand(), 1);
    auto* height = designer.window.properties().findChild<QDoubleSpinBox*>(QStringLiteral("bandHeight"));
    // The focus goes to the page, so the spin box under the wheel does not have it; a wheel notch
    // down must neither change the template nor push a step.
    designer.window.view().setFocus();
    const QPointF at(height->rect().center());
    QWheelEvent wheel(at, height->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(height, &wheel);
    QCOMPARE(report, sample());
    QCOMPARE(designer.window.undoStack().count(), 0);
}

void TestReportDesigner::saveAndReopen()
{
    QTemporaryDir dir;
    ReportTemplate report = sample();
    // A file named untitled.fr3 is treated as having no name, so the first save asks; the folder
    // passed here is the one the chooser must be offered.
    Designer designer(report, QStringLiteral("untitled.fr3"), dir.path());
    designer.window.action(QStringLiteral("addPageFooter"))->trigger();
    designer.window.setCurrentBand(2);
    designer.window.action(QStringLiteral("addText"))->trigger();
    designer.window.properties().findChild<QCheckBox*>(QStringLiteral("wordWrap"))->setChecked(true);
    designer.window.properties().findChild<QSpinBox*>(QStringLiteral("columns"))->setValue(3);
    QVERIFY(designer.window.windowTitle().contains(QStringLiteral("untitled.fr3[*]")));
    QVERIFY(designer.window.isWindowModified());

    const QString path = dir.filePath(QStringLiteral("三段.fr3"));
    // The scripted chooser hands this path to the save's one request.
    designer.files.queueAnswer(path);
    designer.window.action(QStringLiteral("save"))->trigger();
    QCOMPARE(designer.files.requests(), 1);
    QCOMPARE(designer.files.lastFolder(), dir.path());
    // What is written must load back equal to the template in memory.
    QCOMPARE(loadTemplate(path), report);
    QCOMPARE(designer.window.fileName(), path);
    QVERIFY(designer.window.windowTitle().contains(QStringLiteral("三段.fr3")));
    QVERIFY(!designer.window.isWindowModified());

    // A file with a name saves under it without asking.
    designer.window.moveSelection({1, 0});
    designer.window.action(QStringLiteral("save"))->trigger();
    QCOMPARE(designer.files.requests(), 1);
    QCOMPARE(loadTemplate(path), report);

    // Opened in another designer, it is the same template.
    ReportTemplate other;
    // Opening replaces the empty template in place, and it is not an undo step.
    Designer second(other, {}, dir.path());
    second.files.queueAnswer(path);
    second.window.action(QStringLiteral("open"))->trigger();
    QCOMPARE(other, report);
    QCOMPARE(second.window.fileName(), path);
    QVERIFY(!second.window.isModified());
    QVERIFY(!second.window.undoStack().canUndo());
    QVERIFY(second.window.windowTitle().contains(QStringLiteral("三段.fr3")));
}

void TestReportDesigner::saveAsksForAName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    // clang-format off
    QTest::newRow("untitled, a whole path") << "untitled.fr3" << "<dir>/a.fr3" << "a.fr3";
    QTest::newRow("no name, a whole path")  << ""             << "<dir>/b.fr3" << "b.fr3";
    QTest::newRow("a bare name, in the folder offered") << "untitled.fr3" << "c.fr3" << "c.fr3";
    QTest::newRow("cancelled")              << "untitled.fr3" << ""            << "";
    // clang-format on
}

void TestReportDesigner::saveAsksForAName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QTemporaryDir work;
    const QString before = QDir::currentPath();
    // The working directory becomes an empty folder so that a file saved relative to it would show
    // there. It is restored before the checks, because a failing QCOMPARE returns from the
    // function early.
    QDir::setCurrent(work.path());
    ReportTemplate report = sample();
    Designer designer(report, fileName, dir.path());
    // A few edits, so the template is modified and save has something to write.
    designer.window.moveSelection({0, 0});
    designer.window.select({{1, 0}});
    designer.window.moveSelection({1, 1});
    designer.files.queueAnswer(answer.replace(QStringLiteral("<dir>"), dir.path()));
    const bool saved = designer.window.save();
    QDir::setCurrent(before);

    QCOMPARE(designer.files.requests(), 1);
    QCOMPARE(saved, !written.isEmpty());
    QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), written.isEmpty() ? QStringList() : QStringList{written});
    // A cancelled save leaves the template marked as modified.
    QCOMPARE(designer.window.isModified(), written.isEmpty());
}

void TestReportDesigner::closing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // clang-format off
    QTest::newRow("yes saves and closes")       << int(MessageButton::Yes)    << true  << true  << true;
    // No answer is queued for the file chooser; the row expects the window to stay open and
    // nothing to be written.
    QTest::newRow("yes, name not given, stays") << int(MessageButton::Yes)    << false << false << false;
    QTest::newRow("no closes, nothing written") << int(MessageButton::No)     << true  << true  << false;
    QTest::newRow("cancel stays")               << int(MessageButton::Cancel) << true  << false << false;
    // clang-format on
}

void TestReportDesigner::closing()
{
    QFETCH(int, answer);
    QFETCH(bool, named);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.fr3"));
    ReportTemplate report = sample();
    Designer designer(report, named ? path : QStringLiteral("untitled.fr3"), dir.path());
    designer.window.select({{1, 1}});
    // One edit, so closing must ask.
    QTest::keyClick(&designer.window.view(), Qt::Key_Right);
    const ReportTemplate edited = report;
    designer.messages.queueAnswer(MessageButton(answer));
    designer.window.close();

    QCOMPARE(designer.messages.boxes().size(), 1);
    const ScriptedMessageService::Box box = designer.messages.boxes().first();
    QCOMPARE(box.text, QStringLiteral("テンプレートは変更されています。保存しますか？"));
    QCOMPARE(box.buttons, MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    QCOMPARE(designer.window.isVisible(), !closed);
    QCOMPARE(QFile::exists(path), written);
    // Whatever the answer, the edits stay in the template in memory.
    QCOMPARE(report, edited);

    // Unchanged, the window closes without asking.
    ReportTemplate quiet = sample();
    Designer unchanged(quiet);
    unchanged.window.close();
    QVERIFY(!unchanged.window.isVisible());
    QVERIFY(unchanged.messages.boxes().isEmpty());
}

void TestReportDesigner::newReportAndPreview()
{
    ReportTemplate report = sample();
    // The preview gets the template unchanged; the file name is not written, since preview saves
    // nothing.
    Designer designer(report, QStringLiteral("/somewhere/list.fr3"));
    designer.window.action(QStringLiteral("preview"))->trigger();
    QCOMPARE(designer.previewed, QList<ReportTemplate>{sample()});

    designer.window.action(QStringLiteral("newReport"))->trigger();
    QVERIFY(designer.messages.boxes().isEmpty());
    // With the template unmodified, a new report asks nothing and resets the page, font and bands
    // to their defaults: A4 width, 10 mm margin, Arial at 13 pixels.
    QCOMPARE(report.page, PageSetup());
    QCOMPARE(report.page.paperWidth, 210.0);
    QCOMPARE(report.page.leftMargin, 10.0);
    QCOMPARE(report.font.family, QStringLiteral("Arial"));
    QCOMPARE(report.font.pixelSize, 13.0);
    QVERIFY(report.bands.isEmpty());
    QCOMPARE(designer.window.fileName(), QStringLiteral("untitled.fr3"));
    // A new report is an edit too: undone, the template is back.
    designer.window.undoStack().undo();
    QCOMPARE(report, sample());
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
