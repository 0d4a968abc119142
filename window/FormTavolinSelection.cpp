// The record selection panel at the bottom of the catalogue window.
#include "window/FormTavolin.h"

void TFormTavolin::createSelectionConditions() {}
void TFormTavolin::cxButtonSelectDataClick() {}
void TFormTavolin::RadioAllDataClick() {}
void TFormTavolin::RadioSiteiClick() {}
void TFormTavolin::cxCheckBoxThemePropertiesChange() {}
void TFormTavolin::LookupComboEditThemePropertiesChange() {}
