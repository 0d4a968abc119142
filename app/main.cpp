// Quillmoor: program entry. The start-up order lives in StartUp; this file
// only chooses the real services and the main window.

#include "app/ProgramValues.h"
#include "app/StartUp.h"
#include "catalogue/DTMTavolin.h"
#include "catalogue/RecordPositionView.h"
#include "widgets/DialogMessageService.h"
#include "widgets/ErrorGuard.h"
#include "widgets/QuillmoorApplication.h"

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>

#include <exception>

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

std::unique_ptr<QWidget> makeMainWindow(const StartUpContext& context)
{
    auto window = std::make_unique<CatalogueSummaryWindow>(context.values);
    context.dataModule.setRecordPositionView(window.get());
    return window;
}

} // namespace

int main(int argc, char* argv[])
{
    QuillmoorApplication app(argc, argv);
    DialogMessageService messages;
    app.setMessageService(&messages);
    try {
        StartUp startUp(app.arguments().mid(1), messages, makeMainWindow);
        return startUp.run();
    } catch (...) {
        // Start-up itself failed (not a handler): say why, then end.
        reportError(messages, std::current_exception());
        return 1;
    }
}
