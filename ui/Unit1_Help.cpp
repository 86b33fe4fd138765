// Help requests and the About box.
#include "ui/Unit1.h"

namespace shs::ui {

void Tfrm_CText::Contents1Click() {
  // implemented with the help
}

void Tfrm_CText::SearchforHelpOn1Click() {
  // implemented with the help
}

void Tfrm_CText::HowtoUseHelp1Click() {
  // implemented with the help
}

void Tfrm_CText::About2Click() {
  // implemented with the About box
}

}  // namespace shs::ui
