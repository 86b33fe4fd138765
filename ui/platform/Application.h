// The application object: the program-wide title and help file name, and the general
// error box that shows every failure escaping an event handler before the event loop goes on.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace shs::ui {

class TUserExchange;

inline constexpr const char* kApplicationTitle = "Shroudscript";
inline constexpr const char* kHelpFileName = "SHS.HLP";

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  static TApplication* Instance();

  QString Title() const { return fTitle; }
  void SetTitle(const QString& title) { fTitle = title; }
  QString HelpFile() const { return fHelpFile; }
  void SetHelpFile(const QString& helpFile) { fHelpFile = helpFile; }

  // Where the general error box goes (null: a box of our own, shown directly).
  void SetUserExchange(TUserExchange* exchange) { fExchange = exchange; }
  TUserExchange* UserExchange() const { return fExchange; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString fTitle = QString::fromLatin1(kApplicationTitle);
  QString fHelpFile = QString::fromLatin1(kHelpFileName);
  TUserExchange* fExchange = nullptr;
};

// The message of a failure as the general error box shows it (without the final ".").
QString ExceptionMessage(const std::exception_ptr& failure);

// Shows a failure in the general error box: through `exchange` when given, else through
// the application's exchange, else in a box of our own.
void ShowException(const std::exception_ptr& failure, TUserExchange* exchange = nullptr);

}  // namespace shs::ui
