// Shroudscript: the editor window.
#include <QStringList>

#include "ui/Unit1.h"
#include "ui/platform/Application.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/widgets/ButtonPictures.h"

int main(int argc, char** argv) {
  shs::ui::TApplication app(argc, argv);
  app.SetTitle(QString::fromLatin1(shs::ui::kApplicationTitle));
  app.SetHelpFile(QString::fromLatin1(shs::ui::kHelpFileName));
  app.setWindowIcon(shs::ui::ProgramIcon());

  shs::ui::TQtUserExchange exchange;
  app.SetUserExchange(&exchange);

  // The toolkit has taken its own options out of the arguments already.
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();

  int result = 0;
  {
    shs::ui::Tfrm_CText window(exchange);
    window.FormCreate(arguments);
    result = QCoreApplication::exec();
  }  // the window's end writes the settings
  app.SetUserExchange(nullptr);
  return result;
}
