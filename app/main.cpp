// Quillmoor: start-up. The application object, then the data module (which
// fixes the data folder and opens the catalogue), then the main window.

#include "app/ProgramValues.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/RecordPositionView.h"
#include "db/Dataset.h"
#include "widgets/DialogMessageService.h"
#include "widgets/QuillmoorApplication.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

// Until the full catalogue window is in place, the program shows its caption
// and the record position, which proves the catalogue opened.
class CatalogueSummaryWindow : public QMainWindow, public RecordPositionView
{
public:
    explicit CatalogueSummaryWindow(const ProgramValues& values)
        : m_label(new QLabel(QStringLiteral("1 / 1"), this))
    {
        setWindowTitle(QStringLiteral("クイルムーア - %1 : %2")
                           .arg(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                                values.dataFolder));
        m_label->setObjectName(QStringLiteral("LabelRecNo"));
        m_label->setAlignment(Qt::AlignCenter);
        setCentralWidget(m_label);
        resize(640, 480);
    }
    void showRecordPosition(const QString& caption) override { m_label->setText(caption); }
    void showContestPanel(bool) override {}

private:
    QLabel* m_label;
};

} // namespace

int main(int argc, char* argv[])
{
    QuillmoorApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("クイルムーア"));
    DialogMessageService messages;
    app.setMessageService(&messages);
    ProgramValues values;
    TDTMTavolin dataModule(values, app.arguments().mid(1), messages);
    CatalogueSummaryWindow window(values);
    dataModule.setRecordPositionView(&window);
    window.show();
    if (values.quitRequested)
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
