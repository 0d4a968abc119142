/*
 * Joins the two boxes' texts with one slash between them.
 */
#include "window/PhotoFilePath.h"

#include <QLineEdit>

QString photoFilePath(const QLineEdit& folderBox, const QLineEdit& fileBox)
{
    return folderBox.text() + QLatin1Char('/') + fileBox.text();
}
