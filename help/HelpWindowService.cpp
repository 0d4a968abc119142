#include "help/HelpWindowService.h"
#include "core/WindowFont.h"

#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

// The pages live in a static library: their resource must be registered by
// name, and Q_INIT_RESOURCE cannot stand inside a namespace or a class.
static void initHelpResource()
{
    Q_INIT_RESOURCE(help);
}

// A plain top-level window: a row of navigation buttons above the browser.
class HelpWindowService::Window : public QWidget
{
public:
    Window()
    {
        setObjectName(QStringLiteral("HelpWindow"));
        setWindowTitle(QStringLiteral("クイルムーア ヘルプ"));
        resize(640, 560);
        // Closing the main window ends the program even while the help is
        // open; the help window never keeps it running on its own.
        setAttribute(Qt::WA_QuitOnClose, false);

        auto* contents = new QPushButton(QStringLiteral("目次"), this);
        auto* back = new QPushButton(QStringLiteral("戻る"), this);
        auto* forward = new QPushButton(QStringLiteral("進む"), this);
        browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("HelpBrowser"));
        QFont font = browser->font();
        font.setFamilies(meiryoUiFamilies());
        browser->setFont(font);
        browser->setOpenLinks(true);
        // Links outside the help (none today) are not followed inside it.
        browser->setOpenExternalLinks(false);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser);

        back->setEnabled(false);
        forward->setEnabled(false);
        connect(
            contents, &QPushButton::clicked, browser, [this] { browser->setSource(HelpWindowService::contentsUrl()); });
        connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
        connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    }

    QTextBrowser* browser;
};

HelpWindowService::HelpWindowService()
{
    initHelpResource();
}

HelpWindowService::~HelpWindowService() = default;

QUrl HelpWindowService::contentsUrl()
{
    return QUrl(QStringLiteral("qrc:/help/index.html"));
}

QUrl HelpWindowService::topicUrl(int context)
{
    const QString path = QStringLiteral("/help/topic%1.html").arg(context);
    if (context > 0 && QFile::exists(u':' + path))
        return QUrl(QStringLiteral("qrc:") + path);
    return contentsUrl();
}

void HelpWindowService::showContents()
{
    show(contentsUrl());
}

void HelpWindowService::showTopic(int context)
{
    show(topicUrl(context));
}

QWidget* HelpWindowService::window() const
{
    return m_window.get();
}

QTextBrowser* HelpWindowService::browser() const
{
    return m_window ? m_window->browser : nullptr;
}

void HelpWindowService::show(const QUrl& page)
{
    if (!m_window)
        m_window = std::make_unique<Window>();
    m_window->browser->setSource(page);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
