#include "window/FormExifInfo.h"

TFormExifInfo::TFormExifInfo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormExifInfo"));
}
