// The Exif detail report of the current record's photo file.
#include "window/FormTavolin.h"

void TFormTavolin::BitBtnExifInfoClick() {}
