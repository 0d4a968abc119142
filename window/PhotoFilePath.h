#pragma once

#include <QString>

class QLineEdit;

// The current record's photo file as the card's folder and file-name boxes
// show it: folder, "/", name, nothing trimmed or normalised (a folder that
// ends with a separator gives a doubled one, which the file system reads as
// one).
QString photoFilePath(const QLineEdit& folderBox, const QLineEdit& fileBox);
