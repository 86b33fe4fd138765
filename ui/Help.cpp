#include "ui/Help.h"

#include <QCoreApplication>
#include <QPointer>

#include "ui/platform/Application.h"
#include "ui/widgets/HelpWindow.h"

namespace shs::ui {

namespace {

// The one help window. It has no parent, so a QPointer notices when it goes.
QPointer<THelpWindow>& HelpWindowSlot() {
  static QPointer<THelpWindow> window;
  return window;
}

// The help window for `helpFile`: the open one when it shows the same collection, else a
// new one in its place (at the same position and size).
THelpWindow& HelpWindowFor(const QString& helpFile) {
  const QString collection = FindHelpCollection(helpFile, HelpSearchFolders());
  QPointer<THelpWindow>& slot = HelpWindowSlot();
  if (slot != nullptr && slot->HasHelp() && slot->CollectionFile() == collection) return *slot;

  QByteArray geometry;
  if (slot != nullptr) {
    geometry = slot->saveGeometry();
    delete slot.data();
  }
  static bool quitConnected = false;
  if (!quitConnected && QCoreApplication::instance() != nullptr) {
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &CloseHelpWindow);
    quitConnected = true;
  }
  slot = new THelpWindow(helpFile, collection);
  if (!geometry.isEmpty()) slot->restoreGeometry(geometry);
  return *slot;
}

}  // namespace

THelpWindow* CurrentHelpWindow() { return HelpWindowSlot().data(); }

bool ShowHelpTopic(TUserExchange& exchange, QWidget* owner, const QString& topic) {
  const TApplication* app = TApplication::Instance();
  const QString helpFile = app != nullptr ? app->HelpFile() : QString::fromLatin1(kHelpFileName);
  if (!exchange.WinHelp(owner, helpFile, HELP_CONTENTS, QString())) return true;
  const QString macro = (QStringLiteral("JumpID(\"\",\"") + topic + QStringLiteral("\")")).left(255);
  return exchange.WinHelp(owner, helpFile, HELP_COMMAND, macro);
}

bool HelpEngineRequest(QWidget* owner, const QString& helpFile, unsigned command, const QString& data) {
  // The owner only names who asks; the help window stays a window of its own.
  Q_UNUSED(owner);
  QString file = helpFile;
  switch (command) {
    case HELP_CONTENTS:
    case HELP_PARTIALKEY:
    case HELP_HELPONHELP:
      break;
    case HELP_COMMAND: {
      // A jump may name another help file; an empty name means the one of this request.
      TJumpMacro jump;
      if (ParseJumpMacro(data, jump) && !jump.file.isEmpty()) file = jump.file;
      break;
    }
    default:
      return false;
  }

  THelpWindow& window = HelpWindowFor(file);
  window.Present();
  if (!window.HasHelp()) {
    window.ShowMissingHelpFile();
    return false;
  }
  switch (command) {
    case HELP_CONTENTS:
      return window.ShowContents();
    case HELP_PARTIALKEY:
      return window.ShowIndex(data);
    case HELP_HELPONHELP:
      return window.ShowHelpOnHelp();
    default:
      return window.RunMacro(data);
  }
}

void CloseHelpWindow() {
  QPointer<THelpWindow>& slot = HelpWindowSlot();
  if (slot == nullptr) return;
  slot->close();
  delete slot.data();
}

}  // namespace shs::ui
