#pragma once

#include "help/HelpService.h"

#include <QUrl>
#include <memory>

class QTextBrowser;
class QWidget;

// The program's help: HTML pages compiled into the program (help/help.qrc),
// shown in one help window that is made on the first request and reused.
//
// Pages: qrc:/help/index.html is the table of contents; the topic of context
// number n is qrc:/help/topic<n>.html.
class HelpWindowService : public HelpService
{
public:
    HelpWindowService();
    ~HelpWindowService() override;

    void showContents() override;
    void showTopic(int context) override;

    // The page showTopic(context) opens: the topic's page when the help has
    // one, the contents otherwise.
    static QUrl topicUrl(int context);
    static QUrl contentsUrl();

    // The help window and its browser; null before the first request.
    QWidget* window() const;
    QTextBrowser* browser() const;

private:
    void show(const QUrl& page);

    class Window;
    std::unique_ptr<Window> m_window;
};
