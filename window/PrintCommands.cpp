#include "window/PrintCommands.h"

#include "catalogue/DTMTavolin.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "db/Dataset.h"
#include "report/CatalogueRowSource.h"
#include "report/DefaultLayout.h"
#include "report/ReportPreparer.h"
#include "report/ReportPreview.h"
#include "report/TemplateFile.h"
#include "widgets/WaitCursor.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>

namespace {

const QString kSection = QStringLiteral("FreePrint");
const QString kTemplateValue = QStringLiteral("fr3Filename");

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
    designButton.setEnabled(false);
}

QString PrintCommands::defaultTemplatePath() const
{
    return m_values.userDataFolder + QStringLiteral("/一覧２列.fr3");
}

bool PrintCommands::chooseTemplate()
{
    const QString path = SettingsStore().readText(kSection, kTemplateValue, defaultTemplatePath());
    FileRequest request;
    request.caption = QStringLiteral("fr3ファイルを開く");
    request.folder = QFileInfo(path).path();
    request.fileName = path;
    request.filter = QStringLiteral("fr3ファイル (*.fr3);;すべてのファイル (*.*)");
    request.defaultSuffix = QStringLiteral("fr3");
    request.mayNotExist = true;
    const QString chosen = m_files.openFileName(&m_window, request);
    if (chosen.isEmpty())
        return false;
    // A name with no file behind it keeps the template in memory.
    if (QFileInfo(chosen).isFile()) {
        m_template = report::loadTemplate(chosen);
        SettingsStore().writeText(kSection, kTemplateValue, chosen);
    }
    return true;
}

void PrintCommands::print()
{
    db::Dataset& photos = *m_dataModule.IBTableTavolin;
    if (photos.isEditing())
        photos.post();
    if (!photos.isActive() || photos.isEmpty()) {
        m_messages.information(QStringLiteral("表示するデータがありません。"));
        return;
    }
    if (!chooseTemplate())
        return;

    const db::ControlsDisabled still(photos);
    const report::CatalogueRowSource rows(photos);
    const report::ReportTemplate used = m_template;
    const auto prepare = [&](const report::ReportTemplate& layout) {
        std::unique_ptr<QProgressDialog> progress;
        if (rows.rowCount() >= kProgressFrom) {
            progress = std::make_unique<QProgressDialog>(
                QStringLiteral("帳票を準備しています…"), QStringLiteral("キャンセル"), 0, 100, &m_window);
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
        }
        WaitCursor busy;
        return report::prepareReport(layout, rows, QDate::currentDate(), [&](int done, int total) {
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
            report::ReportTemplate changed = used;
            changed.page = page;
            return prepare(changed);
        },
        &m_window);
    preview.exec();
}

void PrintCommands::design()
{
    // The designer comes with the band designer.
}
