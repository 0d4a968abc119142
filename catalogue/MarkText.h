#pragma once

#include <QString>

// Display texts of the favourite and important marks in the list: the mark's
// text "1" becomes "❤" or "★" and "0" nothing; any other text, the empty text
// of null included, is shown as it is.
QString cxGridDBTPhotoOkiniiriGetDataText(const QString& text);
QString cxGridDBTPhotoJuuyouGetDataText(const QString& text);
