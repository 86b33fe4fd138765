#include "ui/platform/Application.h"

#include <new>
#include <stdexcept>

#include "ui/platform/UserExchange.h"
#include "ui/widgets/MessageDlg.h"

namespace shs::ui {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The name places the settings file; the display name stays unset, so that window
  // titles are shown as they are.
  setApplicationName(fTitle);
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance() { return qobject_cast<TApplication*>(QCoreApplication::instance()); }

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
  }
  return false;
}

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

void ShowException(const std::exception_ptr& failure, TUserExchange* exchange) {
  const QString message = ExceptionMessage(failure);
  if (exchange == nullptr) {
    if (TApplication* app = TApplication::Instance()) exchange = app->UserExchange();
  }
  if (exchange != nullptr) {
    exchange->ShowGeneralError(message);
    return;
  }
  const TApplication* app = TApplication::Instance();
  TMessageDialog box(app != nullptr ? app->Title() : QString::fromLatin1(kApplicationTitle),
                     QStyle::SP_MessageBoxCritical, GeneralErrorText(message), mbOK);
  box.Run();
}

}  // namespace shs::ui
