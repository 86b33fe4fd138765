// Shroudscript: the editor window.
#include <QStringList>

#include "engine/CoreDumps.h"
#include "ui/exchange/ProgramInfo.h"
#include "ui/platform/Application.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/platform/TextFile.h"
#include "ui/widgets/ButtonPictures.h"
#include "ui/window/MainWindow.h"

int main(int argc, char** argv) {
  // First of all, before anything secret is held: no core dump, no other process reading it.
  shs::TurnCoreDumpsOff();
  const shs::ui::TProgramInfo program;
  shs::ui::TApplication app(argc, argv, program);
  app.setWindowIcon(shs::ui::ProgramIcon());

  // The toolkit has taken its own options out of the arguments already.
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();

  // The exchange outlives the window: the window's end may still show the general error box.
  shs::ui::TQtUserExchange exchange(program);
  const shs::ui::TErrorBoxExchange errors(app, exchange);
  shs::ui::Tfrm_CText window(exchange, program, shs::ui::MakeAtomicSaveTarget);
  window.FormCreate(arguments);
  // Leaving main ends the window, which writes the settings, then the exchange and its help
  // window.
  return QCoreApplication::exec();
}
