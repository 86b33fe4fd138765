// Help requests and the About box.
#include "ui/window/MainWindow_Help.h"

#include <QLabel>
#include <QtGlobal>
#include <memory>

#include "shs/Version.h"
#include "ui/window/AboutBox.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {

namespace {

// The About box's contact lines, complemented (see ComplementText).
constexpr std::string_view kStoredMailAddress =
    "\x8c\x97\x8d\x90\x8a\x9b\x8c\x9c\x8d\x96\x8f\x8b\xbf\x9a\x87\x9e\x92\x8f\x93\x9a\xd1\x90\x8d\x98";
constexpr std::string_view kStoredWebAddress =
    "\x97\x8b\x8b\x8f\xc5\xd0\xd0\x88\x88\x88\xd1\x9a\x87\x9e\x92\x8f\x93\x9a"
    "\xd1\x90\x8d\x98\xd0\x8c\x97\x8d\x90\x8a\x9b\x8c\x9c\x8d\x96\x8f\x8b\xd0";

constexpr const char* kVersionLine = "Version " SHS_VERSION " - Dec 13, 2026";
// What each way to encrypt gives, in one line of the box: Encrypt hides a text from casual
// eyes; Encrypt Strongly locks it with a phrase.
constexpr const char* kNoticeLine = "Encrypt hides; Encrypt Strongly locks.";
constexpr const char* kPlatform = "32-bit";

QString PlainText(std::string_view stored) {
  const std::string text = ComplementText(stored);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string ComplementText(std::string_view text) {
  std::string result(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    result[i] = static_cast<char>(255 - static_cast<unsigned char>(text[i]));
  return result;
}

void Tfrm_CText::Contents1Click() { fExchange.WinHelp(this, fProgram.helpFile, HELP_CONTENTS, QString()); }

void Tfrm_CText::SearchforHelpOn1Click() {
  fExchange.WinHelp(this, fProgram.helpFile, HELP_PARTIALKEY, QString());
}

void Tfrm_CText::HowtoUseHelp1Click() {
  fExchange.WinHelp(this, fProgram.helpFile, HELP_HELPONHELP, QString());
}

void Tfrm_CText::About2Click() {
  auto box = std::make_unique<Tfrm_About>(this);
  frm_About = box.get();
  struct TForget {
    ~TForget() { frm_About = nullptr; }
  } forget;

  box->Label3->setText(QString::fromLatin1(kVersionLine));
  box->Label4->setText(QString::fromLatin1(kNoticeLine));
  box->Label11->setText(QString::fromLatin1(kPlatform));
  box->Label11->adjustSize();
  box->Label6->setText(box->Label6->text() + QString::fromLatin1(qVersion()));
  box->Label7->setText(PlainText(kStoredMailAddress));
  box->Label7->setToolTip(QStringLiteral("e-mail: ") + box->Label7->text());
  box->Label12->setText(PlainText(kStoredWebAddress));
  box->Label12->setToolTip(QStringLiteral("world-wide-web: ") + box->Label12->text());

  fExchange.ExecModal(*box);
}

}  // namespace shs::ui
