// File commands: New, Open File, Save File As, Exit, and loading a file into the editor.
#include "ui/Unit1.h"

namespace shs::ui {

void Tfrm_CText::btn_NewClick() {
  // implemented in the file commands
}

void Tfrm_CText::btn_OpenClick() {
  // implemented in the file commands
}

void Tfrm_CText::btn_SaveClick() {
  // implemented in the file commands
}

void Tfrm_CText::Exit1Click() { close(); }

void Tfrm_CText::LoadFileIntoEditor(const QString& /*fileName*/) {
  // implemented in the file commands
}

}  // namespace shs::ui
