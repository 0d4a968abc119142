#pragma once

class QWidget;

// The window's background in the system's tooltip colour, as the program's
// windows and dialogs have it.
void useTooltipBackground(QWidget* window);
