#pragma once

#include "report/ReportTemplate.h"

#include <QUndoCommand>
#include <functional>

namespace report {

// An object of a template by its band and its place in the band's list
// (which is also its drawing order).
struct ObjectRef
{
    int band = -1;
    int index = -1;

    auto operator<=>(const ObjectRef&) const = default;
};

using Selection = QList<ObjectRef>;

// One edit of a template in the designer, held as the whole template before
// and after it: templates are small, and every kind of edit is undone the
// same way. Commands with the same merge id and the same selection after
// them (a run of arrow keys, typing in one property) merge into one.
class TemplateEdit : public QUndoCommand
{
public:
    using Shown = std::function<void(const Selection&)>;

    TemplateEdit(ReportTemplate& model, ReportTemplate after, Selection selectionBefore, Selection selectionAfter,
        Shown shown, const QString& text, int mergeId = -1);

    void redo() override;
    void undo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    ReportTemplate& m_model;
    ReportTemplate m_before;
    ReportTemplate m_after;
    Selection m_selectionBefore;
    Selection m_selectionAfter;
    Shown m_shown;
    int m_mergeId;
};

} // namespace report
