// Saves a text as a browser page the way a person does it in the window, for the browser tests
// of the page (web/tests): the real main window, its Open File command answered with the text
// file, then its Save as Page command answered with the page's name, every answer given through
// the scripted user exchange of the window tests. Anything the window says on the way (a
// refusal, a failed save) fails the run.
//
//   save_page_from_window TEXT-FILE OUT.html [PAGE-FOLDER]
//
// PAGE-FOLDER is where the window looks for the page (PAGE-FOLDER/web/shroudscript.html); the
// build folder unless given. Exits 0 once OUT.html is written, 1 when the window said anything
// else, 2 on a wrong command line.
#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "tests/support/ScriptedUserExchange.h"
#include "ui/exchange/ProgramInfo.h"
#include "ui/exchange/UserExchange.h"
#include "ui/platform/Application.h"
#include "ui/window/MainWindow.h"

int main(int argc, char** argv) {
  using namespace shs::ui;
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: save_page_from_window TEXT-FILE OUT.html [PAGE-FOLDER]\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window's settings go to a folder of the run's own, never the user's.
  QTemporaryDir configHome;
  if (!configHome.isValid()) {
    std::fprintf(stderr, "cannot make a settings folder: %s\n", qPrintable(configHome.errorString()));
    return 2;
  }
  qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
  TApplication app(argc, argv);
  const QString textFile = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  const QString outFile = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  TProgramInfo program;
  program.pageFolder = argc == 4 ? QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath()
                                 : QString::fromUtf8(SHS_BUILD_FOLDER);

  test::TScriptedUserExchange exchange;
  QStringList said;
  {
    TMainWindow window(exchange, program);
    window.show();
    exchange.fileAnswers = {{true, textFile, 0}, {true, outFile, 0}};
    // No message is scripted: one that comes (a refusal) is answered with its escape button, OK,
    // and fails the run.
    for (const char* command : {"OpenFile1", "SaveAsPage1"}) {
      auto* action = window.findChild<QAction*>(QString::fromLatin1(command));
      if (action == nullptr) {
        std::fprintf(stderr, "the window has no %s command\n", command);
        return 1;
      }
      action->trigger();
    }
    said = exchange.Trace();
  }
  // Two file dialogs, Open File and Save as Page, and nothing else.
  const bool asked = said.size() == 2 && said[0].startsWith(QStringLiteral("file ")) &&
                     said[1].startsWith(QStringLiteral("file ")) && exchange.fileAnswers.empty();
  if (!asked || !QFileInfo::exists(outFile)) {
    std::fprintf(stderr, "the window did not save the page; it said:\n%s\n", qPrintable(said.join(u'\n')));
    return 1;
  }
  return 0;
}
