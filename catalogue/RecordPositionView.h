#pragma once

#include <QString>

// What the data module shows on the main window after every move of the
// catalogue's current row. The main window implements it; until it exists
// the data module shows nothing.
class RecordPositionView
{
public:
    virtual ~RecordPositionView() = default;
    // Caption of the record-position label LabelRecNo, e.g. "5 / 120".
    virtual void showRecordPosition(const QString& caption) = 0;
    // Shows or hides the contest panel PanelOubosaki.
    virtual void showContestPanel(bool visible) = 0;
};
