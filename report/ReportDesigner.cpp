/*
 * A modal editor for a ReportTemplate held by reference, shown in a DesignerScene and a
 * DesignerView beside a DesignerProperties panel. Every change goes through edit. It changes a
 * copy and, if the copy differs, pushes onto the undo stack a TemplateEdit carrying the selections
 * before and after and a showTemplate callback. Scene drags come back as setObjectRects and
 * setBandHeight, and the view's requests as moveSelection and resizeSelection. The stack's clean
 * state means saved: save and saveAs set it, openReport clears the history, and askToSave checks
 * it before a new template, an open or closing.
 */
#include "report/ReportDesigner.h"
#include "report/DefaultLayout.h"
#include "report/DesignerProperties.h"
#include "report/DesignerScene.h"
#include "report/DesignerView.h"
#include "report/TemplateFile.h"

#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "widgets/ErrorGuard.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

namespace {

const QString kUntitled = QStringLiteral("untitled.fr3");
const QString kFilter = QStringLiteral("fr3ファイル (*.fr3);;すべてのファイル (*.*)");

// Edits that merge when they follow one another on the same selection.
enum Merge { MoveByKey = 1, ResizeByKey };

// What a new object of a kind starts with: the prefix its name is numbered from, its size, and the
// undo text for adding it.
struct NewObject
{
    const char* prefix;
    QSizeF size;
    const char* command;
};

NewObject newObject(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text:
        return {"Memo", {30, 5}, "テキストの追加"};
    case ObjectKind::DataField:
        return {"Field", {40, 5}, "データフィールドの追加"};
    case ObjectKind::Picture:
        return {"Picture", {30, 25}, "画像の追加"};
    case ObjectKind::Line:
        return {"Line", {30, 0}, "線の追加"};
    case ObjectKind::Frame:
        return {"Frame", {30, 10}, "枠の追加"};
    }
    // Reached only for a value that is none of the five kinds above; the entry then has empty undo
    // text.
    return {"Object", {30, 5}, ""};
}

// Where a band of a kind goes: a header first, a footer last, data after
// the other data bands.
int bandPlace(const QList<Band>& bands, BandKind kind)
{
    if (kind == BandKind::PageHeader)
        return 0;
    if (kind == BandKind::PageFooter)
        return int(bands.size());
    // For the bands [header, data, footer], a data band gets place 2, just before the footer,
    // since the last band that is not a footer is at 1. With no bands, every kind gets place 0.
    int place = 0;
    for (int i = 0; i < bands.size(); ++i) {
        if (bands[i].kind != BandKind::PageFooter)
            place = i + 1;
    }
    return place;
}

} // namespace

// m_fileName is never empty: an empty name becomes kUntitled, which hasName treats as no name.
ReportDesigner::ReportDesigner(ReportTemplate& report, const QString& fileName, const QStringList& fields,
    MessageService& messages, FileDialogService& files, const QString& folder, Preview preview, QWidget* parent)
    : QDialog(parent)
    , m_report(report)
    , m_fileName(fileName.isEmpty() ? kUntitled : fileName)
    , m_fields(fields)
    , m_messages(messages)
    , m_files(files)
    , m_folder(folder)
    , m_preview(std::move(preview))
{
    setModal(true);
    setSizeGripEnabled(true);
    resize(1180, 820);
    // The scene is parented to the dialog; the view and the panel get their parent from the
    // splitter they are added to.
    m_scene = new DesignerScene(this);
    m_view = new DesignerView(*m_scene);
    m_properties = new DesignerProperties(*this, m_fields);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two rows: the files and the edits; the objects, the bands and the zoom.
    auto* toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("designerToolBar"));
    layout->addWidget(toolBar);
    auto* insertBar = new QToolBar;
    insertBar->setObjectName(QStringLiteral("insertToolBar"));
    layout->addWidget(insertBar);
    auto* splitter = new QSplitter;
    splitter->addWidget(m_view);
    splitter->addWidget(m_properties);
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter, 1);

    // m_selection is what the commands act on and what edit records as the selection before a
    // change, so it must follow the scene's selection here.
    connect(m_scene, &DesignerScene::objectSelectionChanged, this, [this] {
        m_selection = m_scene->selectedObjects();
        // The band of a selected object is the one the panel shows.
        if (!m_selection.isEmpty())
            m_scene->setCurrentBand(m_selection.first().band);
        m_properties->refresh();
    });
    connect(m_scene, &DesignerScene::currentBandChanged, this, [this] { m_properties->refresh(); });
    connect(m_scene, &DesignerScene::objectsMoved, this, &ReportDesigner::setObjectRects);
    // A single resize becomes a one-object call, so drags of one or many objects share one
    // undoable path.
    connect(m_scene, &DesignerScene::objectResized, this,
        [this](ObjectRef object, const QRectF& rect) { setObjectRects({object}, {rect}); });
    connect(m_scene, &DesignerScene::bandResized, this, &ReportDesigner::setBandHeight);
    connect(m_view, &DesignerView::moveRequested, this, &ReportDesigner::moveSelection);
    connect(m_view, &DesignerView::resizeRequested, this, &ReportDesigner::resizeSelection);
    // Saving, undoing back to the saved state or clearing the history flips the clean state, which
    // updates the title's modified marker.
    connect(&m_undo, &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);

    buildToolBar();
    QToolBar* bar = toolBar;
    // Commands come in the order buildToolBar added them; from addText on they go to the second
    // bar, so that order decides both the bar and where the separators fall.
    for (QAction* command : actions()) {
        if (command->objectName() == QLatin1StringView("addText"))
            bar = insertBar;
        bar->addAction(command);
        // A separator after the last command of each group.
        for (const char* last : {"preview", "redo", "addFrame", "sendToBack"}) {
            if (command->objectName() == QLatin1StringView(last))
                bar->addSeparator();
        }
    }
    insertBar->addSeparator();
    m_zoomBox = new QComboBox;
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    // Each entry keeps its factor as data, 150% as 1.5, which is what the view receives when the
    // entry changes.
    for (int percent : {50, 75, 100, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%. It is set before the connection below, so this does not call setZoom.
    m_zoomBox->setCurrentIndex(2);
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
        [this] { m_view->setZoom(m_zoomBox->currentData().toDouble()); });
    insertBar->addWidget(m_zoomBox);

    showTemplate({});
    updateTitle();
    m_view->setFocus();
}

ReportDesigner::~ReportDesigner()
{
    // The commands and the scene (which goes with the window's children,
    // after the members) call back into the window: cut off before it goes.
    m_undo.clear();
    m_scene->disconnect(this);
}

QAction* ReportDesigner::addCommand(
    const QString& name, const QString& text, const QKeySequence& key, std::function<void()> run)
{
    // Parented to and added on the dialog itself, so actions() lists it and its shortcut works
    // anywhere in the window.
    auto* command = new QAction(text, this);
    command->setObjectName(name);
    command->setShortcut(key);
    command->setShortcutContext(Qt::WindowShortcut);
    connect(command, &QAction::triggered, this, [this, run] { guarded(m_messages, run); });
    addAction(command);
    return command;
}

QAction* ReportDesigner::action(const QString& name) const
{
    // A linear search of the dialog's actions by object name; returns nullptr when no action has
    // that name.
    for (QAction* found : actions()) {
        if (found->objectName() == name)
            return found;
    }
    return nullptr;
}

void ReportDesigner::buildToolBar()
{
    addCommand(QStringLiteral("newReport"), QStringLiteral("新規"), QKeySequence::New, [this] { newReport(); });
    addCommand(QStringLiteral("open"), QStringLiteral("開く"), QKeySequence::Open, [this] { openReport(); });
    addCommand(QStringLiteral("save"), QStringLiteral("保存"), QKeySequence::Save, [this] { save(); });
    addCommand(QStringLiteral("saveAs"), QStringLiteral("名前を付けて保存"), {}, [this] { saveAs(); });
    addCommand(QStringLiteral("preview"), QStringLiteral("プレビュー"), {}, [this] { preview(); });

    // The stack's own actions follow its state, enabled only while there is something to undo or
    // redo.
    QAction* undo = m_undo.createUndoAction(this, QStringLiteral("元に戻す"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);
    QAction* redo = m_undo.createRedoAction(this, QStringLiteral("やり直し"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcut(QKeySequence::Redo);
    addAction(redo);

    addCommand(QStringLiteral("addText"), QStringLiteral("テキスト"), {}, [this] { addObject(ObjectKind::Text); });
    addCommand(
        QStringLiteral("addField"), QStringLiteral("フィールド"), {}, [this] { addObject(ObjectKind::DataField); });
    addCommand(QStringLiteral("addPicture"), QStringLiteral("画像"), {}, [this] { addObject(ObjectKind::Picture); });
    addCommand(QStringLiteral("addLine"), QStringLiteral("線"), {}, [this] { addObject(ObjectKind::Line); });
    addCommand(QStringLiteral("addFrame"), QStringLiteral("枠"), {}, [this] { addObject(ObjectKind::Frame); });

    addCommand(QStringLiteral("delete"), QStringLiteral("削除"), QKeySequence::Delete, [this] { deleteSelection(); });
    addCommand(QStringLiteral("copy"), QStringLiteral("コピー"), QKeySequence::Copy, [this] { copySelection(); });
    addCommand(QStringLiteral("paste"), QStringLiteral("貼り付け"), QKeySequence::Paste, [this] { paste(); });
    addCommand(QStringLiteral("bringToFront"), QStringLiteral("最前面へ"), {}, [this] { bringToFront(); });
    addCommand(QStringLiteral("sendToBack"), QStringLiteral("最背面へ"), {}, [this] { sendToBack(); });

    addCommand(
        QStringLiteral("addPageHeader"), QStringLiteral("＋ヘッダー"), {}, [this] { addBand(BandKind::PageHeader); });
    addCommand(
        QStringLiteral("addMasterData"), QStringLiteral("＋データ"), {}, [this] { addBand(BandKind::MasterData); });
    addCommand(
        QStringLiteral("addPageFooter"), QStringLiteral("＋フッター"), {}, [this] { addBand(BandKind::PageFooter); });
    addCommand(QStringLiteral("removeBand"), QStringLiteral("バンド削除"), {}, [this] { removeBand(currentBand()); });
}

void ReportDesigner::showTemplate(const Selection& selection)
{
    // Redraws the whole scene from m_report; edit hands this method to each TemplateEdit as its
    // callback.
    m_selection = selection;
    m_scene->show(m_report, selection);
    if (!selection.isEmpty())
        m_scene->setCurrentBand(selection.first().band);
    m_properties->refresh();
}

bool ReportDesigner::isModified() const
{
    // Modified means away from the stack's clean index, so undoing back to the last save counts as
    // unmodified.
    return !m_undo.isClean();
}

void ReportDesigner::updateTitle()
{
    // Shows only the file's name, not its folder; the [*] placeholder shows the marker that
    // setWindowModified switches.
    setWindowTitle(QStringLiteral("帳票デザイナー - %1[*]").arg(QFileInfo(m_fileName).fileName()));
    setWindowModified(isModified());
}

void ReportDesigner::select(const Selection& objects)
{
    showTemplate(objects);
}

int ReportDesigner::currentBand() const
{
    return m_scene->currentBand();
}

void ReportDesigner::setCurrentBand(int band)
{
    m_scene->setCurrentBand(band);
}

void ReportDesigner::edit(
    const QString& text, const std::function<void(ReportTemplate&)>& change, const Selection& after, int mergeId)
{
    // An unchanged copy pushes nothing, so a move with nothing selected, or bringing to front what
    // is already on top, leaves the history alone.
    ReportTemplate changed = m_report;
    change(changed);
    if (changed == m_report)
        return;
    // edit never writes m_report itself; QUndoStack::push runs the new command's redo at once,
    // with m_selection as the selection before the change.
    m_undo.push(new TemplateEdit(
        m_report, std::move(changed), m_selection, after, [this](const Selection& shown) { showTemplate(shown); }, text,
        mergeId));
}

QString ReportDesigner::uniqueName(const ReportTemplate& report, const QString& prefix) const
{
    // Names from every band count, so each name is unique across the whole template.
    QStringList taken;
    for (const Band& band : report.bands) {
        for (const ReportObject& object : band.objects)
            taken << object.name;
    }
    // Takes the first free number from 1: with Memo1 and Memo2 taken, the result is Memo3. The
    // loop ends because taken is finite.
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
}

void ReportDesigner::addObject(ObjectKind kind)
{
    const NewObject made = newObject(kind);
    ReportTemplate changed = m_report;
    int band = currentBand();
    if (band < 0 || band >= changed.bands.size()) {
        // A template without bands gets a data band to hold the object.
        Band data;
        data.dataset = catalogueDatasetName();
        data.height = 20;
        band = bandPlace(changed.bands, BandKind::MasterData);
        changed.bands.insert(band, data);
    }
    ReportObject object;
    object.kind = kind;
    object.name = uniqueName(changed, QString::fromLatin1(made.prefix));
    // The object is placed at its band's top left corner with the kind's default size.
    object.rect = QRectF(QPointF(0, 0), made.size);
    if (kind == ObjectKind::DataField || kind == ObjectKind::Picture) {
        object.dataset = catalogueDatasetName();
        // A data field starts on the first of m_fields, or on an empty name when there are none; a
        // picture always starts on "GAZOU".
        object.field = kind == ObjectKind::Picture ? QStringLiteral("GAZOU") : m_fields.value(0);
    }
    if (kind == ObjectKind::Text)
        object.text = QStringLiteral("テキスト");
    changed.bands[band].objects.append(object);
    // The new object is the last in its band, and edit selects it afterwards.
    const ObjectRef added{band, int(changed.bands[band].objects.size()) - 1};
    edit(QString::fromUtf8(made.command), [&](ReportTemplate& report) { report = changed; }, {added});
    // This comes after the push, so the panel shows the band the object went into, including a
    // band just made for it.
    m_scene->setCurrentBand(band);
}

void ReportDesigner::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    // Removing from the back is only right when each band's refs are listed in rising index order.
    // For (0,1),(0,3), index 3 goes first and 1 still names the same object.
    const Selection doomed = m_selection;
    edit(QStringLiteral("削除"),
        [&](ReportTemplate& report) {
            // From the back, so that the places still to go stay right.
            for (auto ref = doomed.crbegin(); ref != doomed.crend(); ++ref)
                report.bands[ref->band].objects.removeAt(ref->index);
        },
        {});
}

void ReportDesigner::copySelection()
{
    // A private list of object values, not the system clipboard; it holds copies, so later edits
    // do not change it.
    m_clipboard.clear();
    for (const ObjectRef& ref : m_selection)
        m_clipboard.append(m_report.bands[ref.band].objects[ref.index]);
}

void ReportDesigner::paste()
{
    if (m_clipboard.isEmpty())
        return;
    int band = currentBand();
    // The first selected object's band wins over the current band; when neither is a valid band,
    // nothing is pasted.
    if (!m_selection.isEmpty())
        band = m_selection.first().band;
    if (band < 0 || band >= m_report.bands.size())
        return;
    Selection pasted;
    ReportTemplate changed = m_report;
    // Beside the originals, so that the copies can be seen.
    const double shift = 2 * m_scene->gridStep();
    for (ReportObject object : m_clipboard) {
        // Trailing digits are stripped before numbering, so a copy of Memo3 becomes the first free
        // Memo name. Names are checked against changed, so copies pasted together do not clash.
        object.name = uniqueName(changed, object.name.remove(QRegularExpression(QStringLiteral("\\d+$"))));
        object.rect.translate(shift, shift);
        changed.bands[band].objects.append(object);
        pasted.append({band, int(changed.bands[band].objects.size()) - 1});
    }
    edit(
        QStringLiteral("貼り付け"), [&](ReportTemplate& report) { report = changed; }, pasted);
}

void ReportDesigner::bringToFront()
{
    // The objects paint in their list's order: the last is on top.
    Selection after;
    ReportTemplate changed = m_report;
    // Each band splits into unselected and selected objects, each group keeping its order. For
    // objects 0 to 3 with 1 and 3 selected, the new order is 0, 2, 1, 3, and the selection becomes
    // places 2 and 3.
    for (int b = 0; b < changed.bands.size(); ++b) {
        QList<ReportObject> kept, raised;
        const QList<ReportObject>& objects = changed.bands[b].objects;
        for (int i = 0; i < objects.size(); ++i)
            (m_selection.contains(ObjectRef{b, i}) ? raised : kept).append(objects[i]);
        for (int i = 0; i < raised.size(); ++i)
            after.append({b, int(kept.size()) + i});
        changed.bands[b].objects = kept + raised;
    }
    edit(
        QStringLiteral("最前面へ"), [&](ReportTemplate& report) { report = changed; }, after);
}

void ReportDesigner::sendToBack()
{
    Selection after;
    ReportTemplate changed = m_report;
    for (int b = 0; b < changed.bands.size(); ++b) {
        QList<ReportObject> kept, lowered;
        const QList<ReportObject>& objects = changed.bands[b].objects;
        for (int i = 0; i < objects.size(); ++i)
            (m_selection.contains(ObjectRef{b, i}) ? lowered : kept).append(objects[i]);
        // The mirror of bringToFront: selected objects go first, so with 1 and 3 selected the
        // order becomes 1, 3, 0, 2 and the selection becomes places 0 and 1.
        for (int i = 0; i < lowered.size(); ++i)
            after.append({b, i});
        changed.bands[b].objects = lowered + kept;
    }
    edit(
        QStringLiteral("最背面へ"), [&](ReportTemplate& report) { report = changed; }, after);
}

void ReportDesigner::moveSelection(QPointF delta)
{
    const Selection moved = m_selection;
    edit(
        QStringLiteral("移動"),
        [&](ReportTemplate& report) {
            // With an empty selection the copy stays equal, so edit pushes nothing.
            for (const ObjectRef& ref : moved)
                report.bands[ref.band].objects[ref.index].rect.translate(delta);
        },
        MoveByKey);
}

void ReportDesigner::resizeSelection(QSizeF delta)
{
    const Selection resized = m_selection;
    edit(
        QStringLiteral("サイズ変更"),
        [&](ReportTemplate& report) {
            for (const ObjectRef& ref : resized) {
                QRectF& rect = report.bands[ref.band].objects[ref.index].rect;
                // Sizes never go below zero: a width of 3 shrunk by 5 becomes 0.
                rect.setWidth(std::max(0.0, rect.width() + delta.width()));
                rect.setHeight(std::max(0.0, rect.height() + delta.height()));
            }
        },
        ResizeByKey);
}

void ReportDesigner::setObjectRects(const Selection& objects, const QList<QRectF>& rects)
{
    // The selection the mouse left, which may be more than the objects.
    const Selection after = m_scene->selectedObjects();
    edit(
        QStringLiteral("移動"),
        [&](ReportTemplate& report) {
            // objects and rects are parallel lists: rects[i] is the new box of objects[i].
            for (int i = 0; i < objects.size(); ++i)
                report.bands[objects[i].band].objects[objects[i].index].rect = rects[i];
        },
        after);
}

void ReportDesigner::setBandHeight(int band, double height)
{
    // An out-of-range band is ignored; otherwise the height is taken as the scene reports it.
    if (band < 0 || band >= m_report.bands.size())
        return;
    edit(QStringLiteral("バンドの高さ"), [&](ReportTemplate& report) { report.bands[band].height = height; });
}

void ReportDesigner::addBand(BandKind kind)
{
    for (const Band& band : m_report.bands) {
        // The page prints one header and one footer.
        if (kind != BandKind::MasterData && band.kind == kind)
            return;
    }
    Band band;
    band.kind = kind;
    // Data bands start 20 high and headers and footers 10; a data band reads the catalogue
    // dataset.
    band.height = kind == BandKind::MasterData ? 20 : 10;
    if (kind == BandKind::MasterData)
        band.dataset = catalogueDatasetName();
    const int place = bandPlace(m_report.bands, kind);
    // The band is inserted with nothing selected, and the current band then moves to it after the
    // push.
    edit(bandName(kind) + QStringLiteral("の追加"), [&](ReportTemplate& report) { report.bands.insert(place, band); },
        {});
    m_scene->setCurrentBand(place);
}

void ReportDesigner::removeBand(int band)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    // The band goes with all its objects, and the selection is cleared.
    edit(bandName(m_report.bands[band].kind) + QStringLiteral("の削除"),
        [&](ReportTemplate& report) { report.bands.removeAt(band); }, {});
}

bool ReportDesigner::hasName() const
{
    // Only an absolute path whose file name is not untitled.fr3 counts as named, so save with a
    // relative or untitled name goes through saveAs.
    return !m_fileName.isEmpty() && QFileInfo(m_fileName).fileName() != kUntitled && QFileInfo(m_fileName).isAbsolute();
}

void ReportDesigner::newReport()
{
    if (!askToSave())
        return;
    // Unlike opening, this is an undoable edit. The file name becomes kUntitled even when the
    // template already equals newTemplate() and nothing is pushed.
    edit(QStringLiteral("新規"), [](ReportTemplate& report) { report = newTemplate(); }, {});
    m_fileName = kUntitled;
    updateTitle();
}

void ReportDesigner::openReport()
{
    if (!askToSave())
        return;
    FileRequest request;
    request.caption = QStringLiteral("fr3ファイルを開く");
    request.folder = hasName() ? QFileInfo(m_fileName).path() : m_folder;
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("fr3");
    const QString chosen = m_files.openFileName(this, request);
    if (chosen.isEmpty())
        return;
    // The file is loaded before anything changes, so a load that throws leaves the template, the
    // name and the history as they were.
    ReportTemplate loaded = loadTemplate(chosen);
    // A fresh history: undone past the opening, the old template would be
    // saved over the file just opened.
    m_undo.clear();
    m_report = std::move(loaded);
    m_fileName = chosen;
    showTemplate({});
    updateTitle();
}

bool ReportDesigner::save()
{
    if (!hasName())
        return saveAs();
    // If saveTemplate throws, the stack is not marked clean and the title still shows the change.
    saveTemplate(m_report, m_fileName);
    m_undo.setClean();
    updateTitle();
    return true;
}

bool ReportDesigner::saveAs()
{
    FileRequest request;
    request.caption = QStringLiteral("名前を付けて保存");
    request.folder = hasName() ? QFileInfo(m_fileName).path() : m_folder;
    // The chooser opens on the current file name, which is kUntitled for a new template.
    request.fileName = QFileInfo(m_fileName).fileName();
    request.filter = kFilter;
    request.defaultSuffix = QStringLiteral("fr3");
    QString chosen = m_files.saveFileName(this, request);
    // An empty answer means the chooser was cancelled; askToSave then treats the save as not done.
    if (chosen.isEmpty())
        return false;
    // A bare name is taken in the folder the chooser opened on, never in
    // the program's working folder.
    if (QFileInfo(chosen).isRelative())
        chosen = QDir(request.folder).absoluteFilePath(chosen);
    saveTemplate(m_report, chosen);
    m_fileName = chosen;
    m_undo.setClean();
    updateTitle();
    return true;
}

void ReportDesigner::preview()
{
    // A designer built without a preview callback ignores this command.
    if (m_preview)
        m_preview(m_report);
}

bool ReportDesigner::askToSave()
{
    if (!isModified())
        return true;
    // Asks only while the history is away from its saved state.
    const MessageButton answer
        = m_messages.show(MessageType::Confirmation, QStringLiteral("テンプレートは変更されています。保存しますか？"),
            MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    if (answer == MessageButton::Yes) {
        bool saved = false;
        // saved stays false if save throws or its chooser is cancelled, which stops the new
        // template, open or close that asked.
        guarded(m_messages, [&] { saved = save(); });
        return saved;
    }
    // No goes on without saving; Cancel, or any other answer, stops.
    return answer == MessageButton::No;
}

// QDialog routes Escape and the window's close button here, so each of them asks first.
void ReportDesigner::reject()
{
    // The edits stay in the template whatever the answer: only Cancel keeps
    // the window open.
    if (askToSave())
        QDialog::reject();
}

} // namespace report
