// Help requests and the About box.
#include <memory>

#include "ui/window/AboutBox.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {

// All three help commands hand the program's help file to the exchange with an empty key, so only
// the request constant differs between them.
void TMainWindow::Contents1Click() { fExchange.WinHelp(this, fProgram.helpFile, HELP_CONTENTS, QString()); }

void TMainWindow::SearchforHelpOn1Click() {
  fExchange.WinHelp(this, fProgram.helpFile, HELP_PARTIALKEY, QString());
}

void TMainWindow::HowtoUseHelp1Click() {
  fExchange.WinHelp(this, fProgram.helpFile, HELP_HELPONHELP, QString());
}

void TMainWindow::AboutClick() {
  // The box is owned here and freed when AboutClick returns, once the modal exchange has ended.
  auto box = std::make_unique<TAboutBox>(this);
  box->ShowProgramTexts();

  fExchange.ExecModal(*box);
}

}  // namespace shs::ui
