/*
 * Runs the print and design commands on the catalogue dataset. Both first pick a layout file
 * through chooseTemplate, which loads an existing file into m_template and remembers its name in
 * the settings. print then prepares the report from the current records and shows it in a preview.
 * design opens the layout designer, whose preview requests go through the same showPreview. A
 * db::ControlsDisabled guard on the dataset lasts as long as either window is open.
 */
#include "window/PrintCommands.h"

#include "catalogue/CatalogueColumns.h"
#include "catalogue/DTMTavolin.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "db/Dataset.h"
#include "report/CatalogueRowSource.h"
#include "report/DefaultLayout.h"
#include "report/ReportDesigner.h"
#include "report/ReportPreparer.h"
#include "report/ReportPreview.h"
#include "report/TemplateFile.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// Settings section and value under which the last layout file is remembered.
const QString kSection = QStringLiteral("FreePrint");
const QString kTemplateValue = QStringLiteral("fr3Filename");
// Name given to the designer when no layout file was chosen.
const QString kUntitled = QStringLiteral("untitled.fr3");

// The columns a data field of a template may show: the catalogue's, as the
// report offers them.
QStringList catalogueFields()
{
    using namespace catalogue::col;
    QStringList fields;
    for (QLatin1StringView column :
        {SATUEIBI, SATUEISHA, SATUEITI, THEME, KEYWORD, TITLE, HOZONBI, SATUEIYOUSI, GAZOU, DIRNAME, FILENAME, MAKER,
            CAMERA, OUBOSAKI, OUBOBI, OUBOTHEME, OUBOTITLE, SIMEKIRIBI, BIKOU, OKINIIRI, JUUYOU, OUBOSAKUHINKA})
        fields << QString(column);
    return fields;
}

// Below this many records the preparing is over before a progress window
// would be worth showing.
constexpr int kProgressFrom = 500;

} // namespace

PrintCommands::PrintCommands(QPushButton& printButton, QPushButton& designButton, TDTMTavolin& dataModule,
    ProgramValues& values, MessageService& messages, FileDialogService& fileDialogs, QWidget& window)
    : m_dataModule(dataModule)
    , m_values(values)
    , m_messages(messages)
    , m_files(fileDialogs)
    , m_window(window)
    , m_template(report::defaultLayout())
{
    printButton.setEnabled(true);
    designButton.setEnabled(true);
}

QString PrintCommands::defaultTemplatePath() const
{
    return m_values.userDataFolder + QStringLiteral("/一覧２列.fr3");
}

QString PrintCommands::chooseTemplate()
{
    // The remembered name, or the default layout under the user's data folder; the dialog opens in
    // its folder with it selected.
    const QString path = SettingsStore().readText(kSection, kTemplateValue, defaultTemplatePath());
    FileRequest request;
    request.caption = QStringLiteral("fr3ファイルを開く");
    request.folder = QFileInfo(path).path();
    request.fileName = path;
    request.filter = QStringLiteral("fr3ファイル (*.fr3);;すべてのファイル (*.*)");
    request.defaultSuffix = QStringLiteral("fr3");
    // Lets a new file name be picked, for a layout not saved yet.
    request.mayNotExist = true;
    const QString chosen = m_files.openFileName(&m_window, request);
    // Cancelled: m_template stays as it was.
    if (chosen.isEmpty())
        return {};
    // A name with no file behind it keeps the template in memory.
    if (QFileInfo(chosen).isFile()) {
        m_template = report::loadTemplate(chosen);
        SettingsStore().writeText(kSection, kTemplateValue, chosen);
    }
    return chosen;
}

void PrintCommands::print()
{
    db::Dataset& photos = *m_dataModule.IBTableTavolin;
    // Posted first so the report shows edits not yet saved.
    if (photos.isEditing())
        photos.post();
    if (!photos.isActive() || photos.isEmpty()) {
        m_messages.information(QStringLiteral("表示するデータがありません。"));
        return;
    }
    if (chooseTemplate().isEmpty())
        return;

    const db::ControlsDisabled still(photos);
    showPreview(m_template);
}

void PrintCommands::showPreview(const report::ReportTemplate& layout)
{
    const report::CatalogueRowSource rows(*m_dataModule.IBTableTavolin);
    const report::ReportTemplate used = layout;
    const auto prepare = [&](const report::ReportTemplate& shown) {
        std::unique_ptr<QProgressDialog> progress;
        // Only from 500 rows on; fewer run with the hourglass alone.
        if (rows.rowCount() >= kProgressFrom) {
            progress = std::make_unique<QProgressDialog>(
                QStringLiteral("帳票を準備しています…"), QStringLiteral("キャンセル"), 0, 100, &m_window);
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
        }
        WaitCursor busy;
        return report::prepareReport(shown, rows, QDate::currentDate(), [&](int done, int total) {
            if (!progress)
                return true;
            // Only a new percentage is shown: each showing runs the events.
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
            if (percent != progress->value())
                progress->setValue(percent);
            return !progress->wasCanceled();
        });
    };
    report::PreparedReport prepared;
    try {
        prepared = prepare(used);
    } catch (const report::PrepareCancelled&) {
        return;
    }
    report::ReportPreview preview(
        std::move(prepared), m_messages, m_files, m_values.userDataFolder,
        [&](const report::PageSetup& page) {
            // Each page change starts from the layout as first given, not from the last change.
            report::ReportTemplate changed = used;
            changed.page = page;
            // prepare and rows are held by reference, which holds because preview.exec runs within
            // this call.
            return prepare(changed);
        },
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &m_window);
    preview.exec();
}

void PrintCommands::design()
{
    // No posting and no record check: a layout is designed with no record
    // in view as well. The designer saves under the name chosen, loaded or not: a name with
    // no file behind it is the file a new layout is meant for.
    const QString chosen = chooseTemplate();
    // A cancelled or new name leaves m_template as the last layout loaded or the default one, so
    // the designer starts from that.
    const QString fileName = chosen.isEmpty() ? kUntitled : chosen;
    db::Dataset& photos = *m_dataModule.IBTableTavolin;
    const db::ControlsDisabled still(photos);
    report::ReportDesigner designer(
        m_template, fileName, catalogueFields(), m_messages, m_files, m_values.userDataFolder,
        [this, &photos](const report::ReportTemplate& layout) {
            // Checked again for each preview request from the designer.
            if (!photos.isActive() || photos.isEmpty()) {
                m_messages.information(QStringLiteral("表示するデータがありません。"));
                return;
            }
            showPreview(layout);
        },
        &m_window);
    designer.exec();
}
