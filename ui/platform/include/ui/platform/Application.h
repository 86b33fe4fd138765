// The application object: the program's name for the desktop, and the general error box that
// shows every failure escaping an event handler before the event loop goes on.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

#include "ui/exchange/ProgramInfo.h"

namespace shs::ui {

class TUserExchange;

class TApplication : public QApplication {
  Q_OBJECT

 public:
  // `program.title` names the application for the desktop and titles its own error box. The
  // toolkit's own settings file (where its dialogs would keep recent folders and file names)
  // is never written.
  TApplication(int& argc, char** argv, const TProgramInfo& program = {});
  ~TApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  friend class TErrorBoxExchange;

  QString fTitle;
  // Where the general error box goes; null: a box of our own, shown directly.
  TUserExchange* fExchange = nullptr;
};

// While it lives, the general error box of `app` goes through `exchange` (its
// ShowGeneralError); afterwards through the exchange that was set before, or the box of the
// application's own.
class TErrorBoxExchange {
 public:
  TErrorBoxExchange(TApplication& app, TUserExchange& exchange);
  ~TErrorBoxExchange();
  TErrorBoxExchange(const TErrorBoxExchange&) = delete;
  TErrorBoxExchange& operator=(const TErrorBoxExchange&) = delete;

 private:
  TApplication& fApp;
  TUserExchange* fBefore;
};

// The message of a failure as the general error box shows it (without the final ".").
QString ExceptionMessage(const std::exception_ptr& failure);

// Shows a failure in the general error box of `exchange`.
void ShowException(const std::exception_ptr& failure, TUserExchange& exchange);

}  // namespace shs::ui
