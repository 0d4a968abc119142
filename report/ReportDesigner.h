#pragma once

#include "report/TemplateEdit.h"

#include <QDialog>
#include <QUndoStack>
#include <functional>

class FileDialogService;
class MessageService;
class QAction;
class QComboBox;

namespace report {

class DesignerProperties;
class DesignerScene;
class DesignerView;

// The report designer: a modal window editing a template in place. The
// template is the one record of the layout: every edit goes through the undo
// stack as a change of the template, and the page and the property panel are
// drawn again from it. Closing keeps every edit in the template, saved or
// not; with unsaved edits it first asks whether to save them.
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    // Prepares the template and shows it in the preview.
    using Preview = std::function<void(const ReportTemplate&)>;

    // fileName: the file the template saves to; "untitled.fr3" (or empty)
    // for none yet. fields: the column names a data field may show. folder:
    // where save-as starts when the template has no file yet.
    ReportDesigner(ReportTemplate& report, const QString& fileName, const QStringList& fields, MessageService& messages,
        FileDialogService& files, const QString& folder, Preview preview = {}, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    const ReportTemplate& reportTemplate() const { return m_report; }
    QString fileName() const { return m_fileName; }
    bool isModified() const;
    QUndoStack& undoStack() { return m_undo; }
    DesignerScene& scene() { return *m_scene; }
    DesignerView& view() { return *m_view; }
    DesignerProperties& properties() { return *m_properties; }
    QAction* action(const QString& name) const;

    Selection selection() const { return m_selection; }
    void select(const Selection& objects);
    int currentBand() const;
    void setCurrentBand(int band);

    // The edits; each is one step of the undo stack.
    void addObject(ObjectKind kind);
    void deleteSelection();
    void copySelection();
    void paste();
    void bringToFront();
    void sendToBack();
    void moveSelection(QPointF delta);
    void resizeSelection(QSizeF delta);
    void setObjectRects(const Selection& objects, const QList<QRectF>& rects);
    void setBandHeight(int band, double height);
    void addBand(BandKind kind);
    void removeBand(int band);
    // Applies change to a copy of the template and makes it one edit; no
    // edit when nothing changed. Edits with the same mergeId on the same
    // selection, one after another, undo as one.
    void edit(const QString& text, const std::function<void(ReportTemplate&)>& change, const Selection& after,
        int mergeId = -1);
    void edit(const QString& text, const std::function<void(ReportTemplate&)>& change, int mergeId = -1)
    {
        edit(text, change, m_selection, mergeId);
    }

    // The file commands. save and saveAs return false when nothing was
    // written (the name was not given).
    void newReport();
    void openReport();
    bool save();
    bool saveAs();
    void preview();

public slots:
    void reject() override;

private:
    void buildToolBar();
    QAction* addCommand(const QString& name, const QString& text, const QKeySequence& key, std::function<void()> run);
    void showTemplate(const Selection& selection);
    void updateTitle();
    // Asks about unsaved edits; false when the user cancelled.
    bool askToSave();
    bool hasName() const;
    QString uniqueName(const ReportTemplate& report, const QString& prefix) const;

    ReportTemplate& m_report;
    QString m_fileName;
    QStringList m_fields;
    MessageService& m_messages;
    FileDialogService& m_files;
    QString m_folder;
    Preview m_preview;
    QUndoStack m_undo;
    Selection m_selection;
    QList<ReportObject> m_clipboard;
    DesignerScene* m_scene = nullptr;
    DesignerView* m_view = nullptr;
    DesignerProperties* m_properties = nullptr;
    QComboBox* m_zoomBox = nullptr;
};

} // namespace report
