// Appearance commands (Font, Text Color, Background Color, Word Wrap) and the settings file.
#include "ui/Unit1.h"

namespace shs::ui {

void Tfrm_CText::Font1Click() {
  // implemented in the appearance commands
}

void Tfrm_CText::TextColor1Click() {
  // implemented in the appearance commands
}

void Tfrm_CText::BackgroundColor1Click() {
  // implemented in the appearance commands
}

void Tfrm_CText::WordWrap1Click() {
  SetWordWrapChecked(!WordWrapChecked());
  ApplyWordWrap(WordWrapChecked());
}

void Tfrm_CText::ReadSettings() {
  // implemented with the settings file
}

void Tfrm_CText::WriteSettings() {
  // implemented with the settings file
}

}  // namespace shs::ui
