/*
 * Edits a copy of a template's page setup: the paper from a fixed list, the orientation and the
 * four margins. The constructor fills the widgets from the given setup. pageSetup() returns that
 * copy with the widgets' values written over it, so every field the dialog does not show comes
 * back unchanged.
 */
#include "report/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace report {

namespace {

struct Paper
{
    const char* name;
    double width;
    double height;
};
// Sizes in millimetres, width before height. The combo box indices in pageSetup() refer to this
// order.
const Paper kPapers[] = {
    {"A3 (297 × 420 mm)", 297, 420},
    {"A4 (210 × 297 mm)", 210, 297},
    {"A5 (148 × 210 mm)", 148, 210},
    {"B4 (257 × 364 mm)", 257, 364},
    {"B5 (182 × 257 mm)", 182, 257},
    {"レター (215.9 × 279.4 mm)", 215.9, 279.4},
};

} // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("pageSetupDialog"));
    setWindowTitle(QStringLiteral("ページ設定"));
    auto* form = new QFormLayout(this);

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperBox"));
    int current = -1;
    for (const Paper& paper : kPapers) {
        // A fuzzy comparison, so that a stored 215.9 still matches despite floating-point
        // rounding.
        if (qFuzzyCompare(paper.width, page.paperWidth) && qFuzzyCompare(paper.height, page.paperHeight))
            current = m_paper->count();
        m_paper->addItem(QString::fromUtf8(paper.name));
    }
    if (current < 0) {
        // The template's own paper, when it is none of the list, stays.
        current = m_paper->count();
        // Example: a 100 × 150 mm paper shows as "100 × 150 mm" after the list's entries.
        m_paper->addItem(QStringLiteral("%1 × %2 mm").arg(page.paperWidth).arg(page.paperHeight));
    }
    m_paper->setCurrentIndex(current);
    form->addRow(QStringLiteral("用紙:"), m_paper);

    auto* orientation = new QHBoxLayout;
    m_portrait = new QRadioButton(QStringLiteral("縦"), this);
    m_landscape = new QRadioButton(QStringLiteral("横"), this);
    (page.landscape ? m_landscape : m_portrait)->setChecked(true);
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    form->addRow(QStringLiteral("向き:"), orientation);

    // The order is left, top, right, bottom, matching the m_margins indices read back in
    // pageSetup().
    const double values[4] = {page.leftMargin, page.topMargin, page.rightMargin, page.bottomMargin};
    const char* labels[4] = {"左余白 (mm):", "上余白 (mm):", "右余白 (mm):", "下余白 (mm):"};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(this);
        // The range is set before the value because a QDoubleSpinBox clamps to its range, whose
        // default maximum is 99.99.
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setValue(values[i]);
        form->addRow(QString::fromUtf8(labels[i]), m_margins[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PageSetup PageSetupDialog::pageSetup() const
{
    PageSetup page = m_page;
    const int index = m_paper->currentIndex();
    // An index past the list is the template's own paper entry, which keeps the paper size from
    // the copy.
    if (index < int(std::size(kPapers))) {
        page.paperWidth = kPapers[index].width;
        page.paperHeight = kPapers[index].height;
    }
    // Both radio buttons share a parent and so are exclusive; landscape is simply whether its
    // button is checked.
    page.landscape = m_landscape->isChecked();
    page.leftMargin = m_margins[0]->value();
    page.topMargin = m_margins[1]->value();
    page.rightMargin = m_margins[2]->value();
    page.bottomMargin = m_margins[3]->value();
    return page;
}

} // namespace report
