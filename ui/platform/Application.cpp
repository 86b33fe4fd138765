#include "ui/platform/Application.h"

#include <QSettings>
#include <new>
#include <stdexcept>

#include "engine/Messages.h"
#include "ui/exchange/UserExchange.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/MessageDlg.h"

namespace shs::ui {

TApplication::TApplication(int& argc, char** argv, const TProgramInfo& program)
    : QApplication(argc, argv), fTitle(program.title) {
  // The name places the settings file; the display name stays unset, so that window
  // titles are shown as they are.
  setApplicationName(fTitle);
  // The toolkit's dialogs keep their state (a file dialog its history and last folder, the
  // colour dialog its custom colours) in the toolkit's own settings file in the user's
  // configuration folder, and cannot be told not to. The program keeps no file or folder name:
  // that file is placed under /dev/null, where nothing can be created, so it is never written
  // (nor read).
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/shroudscript-keeps-no-names"));
  ShowFocusAroundItemViews(*this);
}

TApplication::~TApplication() = default;

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (fExchange != nullptr) {
      ShowException(std::current_exception(), *fExchange);
    } else {
      TMessageDialog box(fTitle, QStyle::SP_MessageBoxCritical,
                         GeneralErrorText(ExceptionMessage(std::current_exception())), mbOK);
      box.Run();
    }
  }
  return false;
}

TErrorBoxExchange::TErrorBoxExchange(TApplication& app, TUserExchange& exchange)
    : fApp(app), fBefore(app.fExchange) {
  fApp.fExchange = &exchange;
}

TErrorBoxExchange::~TErrorBoxExchange() { fApp.fExchange = fBefore; }

QString ExceptionMessage(const std::exception_ptr& failure) {
  return QString::fromStdString(msg::FailureText(failure));
}

void ShowException(const std::exception_ptr& failure, TUserExchange& exchange) {
  exchange.ShowGeneralError(ExceptionMessage(failure));
}

}  // namespace shs::ui
