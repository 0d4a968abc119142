#pragma once

#include "catalogue/DTMTavolin.h"
#include "catalogue/RecordPositionView.h"

#include <QString>

// Stands in for the main window: keeps what the data module last showed.
class PositionRecorder : public RecordPositionView
{
public:
    void showRecordPosition(const QString& c) override { caption = c; }
    void showContestPanel(bool visible) override { contestShown = visible; }

    QString caption;
    bool contestShown = false;
};

// The main window attached to the data module for one scope.
class AttachedView
{
public:
    AttachedView(TDTMTavolin& module, RecordPositionView& view)
        : m_module(module)
    {
        m_module.setRecordPositionView(&view);
    }
    ~AttachedView() { m_module.setRecordPositionView(nullptr); }
    AttachedView(const AttachedView&) = delete;
    AttachedView& operator=(const AttachedView&) = delete;

private:
    TDTMTavolin& m_module;
};
