// The settings dialog's pages of the image size on import and of the
// catalogue's database file.

#include "catalogue/CatalogueOpenError.h"
#include "catalogue/ConnectionWarning.h"
#include "catalogue/DTMTavolin.h"
#include "core/DataLocation.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/ProgramValues.h"
#include "core/SettingsStore.h"
#include "db/DatabaseName.h"
#include "settings/FormSettei.h"
#include "widgets/ErrorGuard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

const QString kGazouSize = QStringLiteral("GazouSize");
const QString kDatabase = QStringLiteral("Database");
const QString kConnectFailed = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                              "再度、データベースファイルを指定して接続を試みてください。");

} // namespace

void TFormSettei::presetFilePages()
{
    SpinEditDestWidth->setValue(m_values.importWidth);
    const SettingsStore settings;
    if (settings.readBool(kGazouSize, QStringLiteral("SiteiSize"), true))
        RadioButtonResize->setChecked(true);
    else
        RadioButtonOriginalSize->setChecked(true);
    LMDFileOpenDBFile->setText(
        settings.readText(kDatabase, QStringLiteral("Databasename"), defaultDatabasePath(m_values.dataFolder)));
}

void TFormSettei::SetIsChangedTrue()
{
    IsChanged = true;
}

void TFormSettei::LMDFileOpenDBFileChange()
{
    IsChanged = true;
    BitBtnConnectTest->setEnabled(true);
}

void TFormSettei::browseDatabaseFile()
{
    FileRequest request;
    request.caption = QStringLiteral("データベースファイルを選択");
    request.folder = folderOfDatabase(LMDFileOpenDBFile->text());
    request.filter = QStringLiteral("Firebird データベースファイル (*.fdb);;すべてのファイル (*)");
    const QString chosen = m_fileDialogs.openFileName(this, request);
    if (chosen.isEmpty() || chosen == LMDFileOpenDBFile->text())
        return;
    LMDFileOpenDBFile->setText(chosen);
    LMDFileOpenDBFileChange();
}

void TFormSettei::BitBtnConnectTestClick()
{
    guarded(m_messages, [this] {
        // The row being edited in the catalogue window is posted first,
        // the entries still in its boxes included; a row that cannot be
        // posted stops the test with its reason and nothing is closed.
        m_dataModule.closeCatalogue();
        try {
            m_dataModule.attach(LMDFileOpenDBFile->text());
        } catch (const ECatalogueOpen& e) {
            // A server's refusal (a wrong password, an unknown host) is
            // said; for a local file the warning is enough.
            m_messages.warning(
                kConnectFailed + connectionFailureReason(e, db::isServerName(LMDFileOpenDBFile->text())));
            return;
        }
        m_dataModule.openDatasets(TDTMTavolin::StartAt::FirstRecord);
        m_messages.information(QStringLiteral("接続に成功しました。"));
        IsChanged = true;
        ListupTheme();
        ListupSatueisha();
    });
}

void TFormSettei::saveGazouSizePage()
{
    SettingsStore settings;
    const int width = SpinEditDestWidth->value();
    if (width != m_values.importWidth) {
        m_values.importWidth = width;
        settings.writeInteger(kGazouSize, QStringLiteral("destWidth"), width);
    }
    settings.writeBool(kGazouSize, QStringLiteral("SiteiSize"), RadioButtonResize->isChecked());
}

void TFormSettei::saveDatabaseFilePage()
{
    const QString name = LMDFileOpenDBFile->text();
    SettingsStore().writeText(kDatabase, QStringLiteral("Databasename"), name);
    m_values.dataFolder = folderOfDatabase(name);
    emit dataFolderChanged();
}
