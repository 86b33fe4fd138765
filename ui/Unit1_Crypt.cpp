// Encrypt and Decrypt in the window.
#include "ui/Unit1.h"

namespace shs::ui {

void Tfrm_CText::btn_EncryptClick() {
  // implemented with the phrase dialog
}

void Tfrm_CText::btn_DecryptClick() {
  // implemented with the phrase dialog
}

}  // namespace shs::ui
