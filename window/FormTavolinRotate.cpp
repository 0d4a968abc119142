// Quarter turns of the card's picture.
#include "window/FormTavolin.h"

void TFormTavolin::cxButtonRotateClick(QObject*) {}
