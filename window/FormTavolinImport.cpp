// Photo import: a new record with its source file, Exif data and picture.
#include "window/FormTavolin.h"

void TFormTavolin::BtnLoadImageFileClick(QObject*) {}
void TFormTavolin::LMDFMDropImagePhotoFMDragDrop(QObject*, const QStringList&) {}
