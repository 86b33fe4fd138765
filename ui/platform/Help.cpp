/*
 * Answers help requests by showing topics in a single help window that the program owns.
 * THelpEngine::Request checks the command, takes the help file named by a jump macro if there is
 * one, and asks WindowFor for a window. WindowFor finds the collection with FindHelpCollection
 * over HelpSearchFolders and reuses the current window only while it shows that same collection.
 * ShowHelpTopic builds on the exchange's WinHelp: it opens the contents first, then sends a JumpID
 * macro that ParseJumpMacro reads back. The window is closed when the application is about to
 * quit, or when the engine is destroyed.
 */
#include "ui/platform/Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "ui/widgets/HelpWindow.h"

namespace shs::ui {

bool ShowHelpTopic(TUserExchange& exchange, QWidget* owner, const QString& helpFile, const QString& topic) {
  // The contents request comes first, so the jump has an open window to act on. If that request
  // fails, the jump is never sent.
  if (!exchange.WinHelp(owner, helpFile, HELP_CONTENTS, QString())) return true;
  // The file argument is left empty so that Request keeps helpFile. For example, topic "Intro"
  // gives JumpID("","Intro"). The macro is cut to 255 characters.
  const QString macro = (QStringLiteral("JumpID(\"\",\"") + topic + QStringLiteral("\")")).left(255);
  return exchange.WinHelp(owner, helpFile, HELP_COMMAND, macro);
}

QStringList HelpSearchFolders() {
  const QString exeDir = QCoreApplication::applicationDirPath();
  // The folder beside the executable comes first, then the install-style share folder. Only the
  // generic data folders are checked for duplicates.
  QStringList folders{QDir::cleanPath(exeDir + QStringLiteral("/help")),
                      QDir::cleanPath(exeDir + QStringLiteral("/../share/shroudscript/help"))};
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString folder = QDir::cleanPath(data + QStringLiteral("/shroudscript/help"));
    if (!folders.contains(folder)) folders.append(folder);
  }
  return folders;
}

QString FindHelpCollection(const QString& helpFile, const QStringList& folders) {
  if (helpFile.trimmed().isEmpty()) return {};
  const QFileInfo given(helpFile);
  QString name = given.fileName();
  // A ".hlp" name maps to a lowercase ".qhc" collection, so "Script.HLP" becomes "script.qhc" and
  // "a.b.hlp" becomes "a.b.qhc". Any other name is looked up as given.
  if (given.suffix().compare(QStringLiteral("hlp"), Qt::CaseInsensitive) == 0)
    name = given.completeBaseName().toLower() + QStringLiteral(".qhc");

  auto usable = [](const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
  };
  // A name that contains a path is looked up only in its own folder, never in the search folders.
  // If it is not a readable file, the result is empty.
  if (helpFile.contains(QLatin1Char('/'))) {
    const QString path = given.dir().filePath(name);
    return usable(path) ? QFileInfo(path).absoluteFilePath() : QString();
  }
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(name);
    if (usable(path)) return QFileInfo(path).absoluteFilePath();
  }
  return {};
}

bool ParseJumpMacro(const QString& macro, TJumpMacro& jump) {
  // Accepts JumpID or JI in any case, with free blanks, and two double-quoted arguments that
  // contain no quotes. For example, ji ( "x.hlp" , "t_1" ) gives file "x.hlp" and context "t_1".
  static constexpr const char* kJumpPattern =
      R"re(^\s*(?:JumpID|JI)\s*\(\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\)\s*$)re";
  static const QRegularExpression pattern(QString::fromLatin1(kJumpPattern),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(macro);
  if (!match.hasMatch()) return false;
  jump.file = match.captured(1);
  jump.contextString = match.captured(2);
  return true;
}

THelpEngine::THelpEngine() {
  // Connected only when an application object exists. The window is then closed before the
  // application shuts down.
  if (QCoreApplication* app = QCoreApplication::instance())
    fQuitConnection = QObject::connect(app, &QCoreApplication::aboutToQuit, [this] { CloseWindow(); });
}

THelpEngine::~THelpEngine() {
  QObject::disconnect(fQuitConnection);
  CloseWindow();
}

THelpWindow* THelpEngine::Window() const { return fWindow.data(); }

THelpWindow& THelpEngine::WindowFor(const QString& helpFile) {
  const QString collection = FindHelpCollection(helpFile, HelpSearchFolders());
  // A window without help is never reused. Each request therefore looks for the collection again.
  if (fWindow != nullptr && fWindow->HasHelp() && fWindow->CollectionFile() == collection) return *fWindow;

  QByteArray geometry;
  if (fWindow != nullptr) {
    // The old window's geometry is carried over, so the replacement opens at the same place and
    // size.
    geometry = fWindow->saveGeometry();
    delete fWindow.data();
  }
  fWindow = new THelpWindow(helpFile, collection);
  if (!geometry.isEmpty()) fWindow->restoreGeometry(geometry);
  return *fWindow;
}

bool THelpEngine::Request(QWidget* owner, const QString& helpFile, unsigned command, const QString& data) {
  // The owner only names who asks; the help window stays a window of its own.
  Q_UNUSED(owner);
  QString file = helpFile;
  TJumpMacro jump;
  bool isJump = false;
  // Only four commands are accepted. Any other command returns false before a window is made or
  // shown.
  switch (command) {
    case HELP_CONTENTS:
    case HELP_PARTIALKEY:
    case HELP_HELPONHELP:
      break;
    case HELP_COMMAND:
      // A jump may name another help file; an empty name means the one of this request.
      isJump = ParseJumpMacro(data, jump);
      if (isJump && !jump.file.isEmpty()) file = jump.file;
      break;
    default:
      return false;
  }

  THelpWindow& window = WindowFor(file);
  window.Present();
  // A missing collection still presents the window, so the user sees the missing-file notice.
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
      // A HELP_COMMAND macro that is not a jump is reported in the window and fails.
      if (!isJump) {
        window.ShowUnknownMacro(data);
        return false;
      }
      return window.JumpToIdentifier(jump.contextString);
  }
}

void THelpEngine::CloseWindow() {
  if (fWindow == nullptr) return;
  fWindow->close();
  delete fWindow.data();
}

}  // namespace shs::ui
