#pragma once

#include <QList>

class QWidget;

// The two requests the program makes of its help: the table of contents
// (the help button) and the topic of a context number (F1). The real one is
// HelpWindowService; tests use ScriptedHelpService.
class HelpService
{
public:
    virtual ~HelpService();

    virtual void showContents() = 0;
    // A number without a topic of its own shows the contents.
    virtual void showTopic(int context) = 0;
};

// Records every request and shows nothing.
class ScriptedHelpService : public HelpService
{
public:
    // One request: context 0 stands for the contents.
    struct Request
    {
        bool contents;
        int context;
        bool operator==(const Request&) const = default;
    };

    void showContents() override { m_requests.append({true, 0}); }
    void showTopic(int context) override { m_requests.append({false, context}); }

    const QList<Request>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    QList<Request> m_requests;
};

// The context number of the main window, and of any control that has none
// of its own and no ancestor with one.
inline constexpr int kDefaultHelpContext = 16;

// The int dynamic property "helpContext" of w or of its nearest ancestor that
// has one (a value of 0 or less counts as none); kDefaultHelpContext when no
// widget up the chain has one, or when w is null.
int helpContextFor(const QWidget* w);

// Makes F1 anywhere in window (its children included) call
// help.showTopic(helpContextFor(QApplication::focusWidget())). help must
// outlive window.
void installHelpShortcut(QWidget* window, HelpService& help);
