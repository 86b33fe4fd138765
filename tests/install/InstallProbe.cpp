// Checks made from an installed tree (run by check-install.sh):
//   install_probe help            run from the installed bin/ folder: finds "SHS.HLP" by the
//                                 help window's own rules, as the installed shroudscript does,
//                                 and checks that the collection opens with its three topics;
//                                 prints the collection's path
//   install_probe mime FILE...    prints the file type of each FILE as the desktop sees it
#include <QCoreApplication>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QMimeDatabase>
#include <cstdio>
#include <cstring>

#include "ui/platform/Help.h"

namespace {

int CheckHelp() {
  const QString collection =
      shs::ui::FindHelpCollection(QStringLiteral("SHS.HLP"), shs::ui::HelpSearchFolders());
  if (collection.isEmpty()) {
    std::fprintf(stderr, "no help collection found\n");
    return 1;
  }
  std::printf("%s\n", qPrintable(collection));
  QHelpEngineCore engine(collection);
  engine.setReadOnly(true);
  if (!engine.setupData()) {
    std::fprintf(stderr, "the help collection does not open: %s\n", qPrintable(engine.error()));
    return 1;
  }
  for (const char* id : {"Help_Password1", "Help_Password2", "Help_Password3"}) {
    if (engine.documentsForIdentifier(QString::fromLatin1(id)).isEmpty()) {
      std::fprintf(stderr, "the help collection has no topic %s\n", id);
      return 1;
    }
  }
  return 0;
}

int PrintMimeTypes(int count, char** files) {
  QMimeDatabase database;
  for (int i = 0; i < count; ++i) {
    std::printf("%s\n", qPrintable(database.mimeTypeForFile(QString::fromLocal8Bit(files[i])).name()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "help") == 0) return CheckHelp();
  if (argc >= 3 && std::strcmp(argv[1], "mime") == 0) return PrintMimeTypes(argc - 2, argv + 2);
  std::fprintf(stderr, "usage: install_probe help | mime FILE...\n");
  return 2;
}
