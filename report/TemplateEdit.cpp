#include "report/TemplateEdit.h"

namespace report {

// m_before copies the model now, so the command must be built before the model changes;
// QUndoStack::push then calls redo, which applies after.
TemplateEdit::TemplateEdit(ReportTemplate& model, ReportTemplate after, Selection selectionBefore,
    Selection selectionAfter, Shown shown, const QString& text, int mergeId)
    : m_model(model)
    , m_before(model)
    , m_after(std::move(after))
    , m_selectionBefore(std::move(selectionBefore))
    , m_selectionAfter(std::move(selectionAfter))
    , m_shown(std::move(shown))
    , m_mergeId(mergeId)
{
    setText(text);
}

void TemplateEdit::redo()
{
    m_model = m_after;
    if (m_shown)
        m_shown(m_selectionAfter);
}

void TemplateEdit::undo()
{
    m_model = m_before;
    if (m_shown)
        m_shown(m_selectionBefore);
}

bool TemplateEdit::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const TemplateEdit*>(other);
    if (next->m_selectionBefore != m_selectionAfter || next->m_selectionAfter != m_selectionAfter)
        return false;
    m_after = next->m_after;
    return true;
}

} // namespace report
