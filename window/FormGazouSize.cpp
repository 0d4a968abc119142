#include "window/FormGazouSize.h"

TFormGazouSize::TFormGazouSize(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGazouSize"));
}
