#pragma once

#include "report/ReportTemplate.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace report {

class ReportDesigner;

// The designer's property panel: the selected objects (shown as the first
// of them, changed all alike), the current band and the page. Each change is
// an edit of the designer, shown at once; refresh() reads the template again.
class DesignerProperties : public QWidget
{
    Q_OBJECT

public:
    DesignerProperties(ReportDesigner& designer, const QStringList& fields, QWidget* parent = nullptr);

    void refresh();

private:
    QGroupBox* buildObjectGroup(const QStringList& fields);
    QGroupBox* buildBandGroup();
    QGroupBox* buildPageGroup();
    QDoubleSpinBox* lengthBox(const QString& name, double minimum = 0);

    // An edit of every selected object; edits of one property one after
    // another undo as one.
    void changeObjects(int property, const std::function<void(ReportObject&)>& change);
    void changeFont(int property, const std::function<void(ReportFont&)>& change);
    void changePage(int property, const std::function<void(ReportTemplate&)>& change);
    void refreshObject(const ReportObject& object);
    void refreshPage(const ReportTemplate& report);

    ReportDesigner& m_designer;
    bool m_refreshing = false;

    QGroupBox* m_objectGroup = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_field = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QCheckBox* m_ownFont = nullptr;
    QComboBox* m_fontFamily = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QLineEdit* m_fontColour = nullptr;
    QComboBox* m_hAlign = nullptr;
    QComboBox* m_vAlign = nullptr;
    QCheckBox* m_wordWrap = nullptr;
    QCheckBox* m_grow = nullptr;
    QCheckBox* m_clip = nullptr;
    QLineEdit* m_fill = nullptr;
    QDoubleSpinBox* m_lineWidth = nullptr;
    QLineEdit* m_lineColour = nullptr;
    QCheckBox* m_keepAspect = nullptr;
    QCheckBox* m_smooth = nullptr;

    QGroupBox* m_bandGroup = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;

    QComboBox* m_paper = nullptr;
    QDoubleSpinBox* m_paperWidth = nullptr;
    QDoubleSpinBox* m_paperHeight = nullptr;
    QComboBox* m_orientation = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_right = nullptr;
    QDoubleSpinBox* m_bottom = nullptr;
    QSpinBox* m_columns = nullptr;
    QDoubleSpinBox* m_columnWidth = nullptr;
    QLineEdit* m_columnPositions = nullptr;
    QComboBox* m_pageFontFamily = nullptr;
    QDoubleSpinBox* m_pageFontSize = nullptr;
};

} // namespace report
