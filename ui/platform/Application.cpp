#include "ui/platform/Application.h"

#include <new>
#include <stdexcept>

#include "ui/platform/UserExchange.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/MessageDlg.h"

namespace shs::ui {

TApplication::TApplication(int& argc, char** argv, const TProgramInfo& program)
    : QApplication(argc, argv), fTitle(program.title) {
  // The name places the settings file; the display name stays unset, so that window
  // titles are shown as they are.
  setApplicationName(fTitle);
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
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown failure");
  }
}

void ShowException(const std::exception_ptr& failure, TUserExchange& exchange) {
  exchange.ShowGeneralError(ExceptionMessage(failure));
}

}  // namespace shs::ui
