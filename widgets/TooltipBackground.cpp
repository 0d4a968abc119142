/*
 * Paints a window's background in the tooltip base colour of its own palette.
 */
#include "widgets/TooltipBackground.h"

#include <QPalette>
#include <QWidget>

void useTooltipBackground(QWidget* window)
{
    QPalette pale = window->palette();
    pale.setColor(QPalette::Window, pale.color(QPalette::ToolTipBase));
    window->setPalette(pale);
    // Without autofill, the changed Window colour would not be painted.
    window->setAutoFillBackground(true);
}
