// Help requests and the About box.
#include <memory>

#include "ui/window/AboutBox.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {

void Tfrm_CText::Contents1Click() { fExchange.WinHelp(this, fProgram.helpFile, HELP_CONTENTS, QString()); }

void Tfrm_CText::SearchforHelpOn1Click() {
  fExchange.WinHelp(this, fProgram.helpFile, HELP_PARTIALKEY, QString());
}

void Tfrm_CText::HowtoUseHelp1Click() {
  fExchange.WinHelp(this, fProgram.helpFile, HELP_HELPONHELP, QString());
}

void Tfrm_CText::About2Click() {
  auto box = std::make_unique<Tfrm_About>(this);
  box->ShowProgramTexts();

  fExchange.ExecModal(*box);
}

}  // namespace shs::ui
