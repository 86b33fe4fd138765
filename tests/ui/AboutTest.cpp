// The About box: what it shows at each opening, its keys, and ComplementText.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <string>

#include "WindowFixture.h"
#include "tests/support/Named.h"
#include "tests/support/ScriptedUserExchange.h"
#include "ui/window/AboutBox.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {
namespace {

using test_support::Living;

using test::TExchangeRecord;
using test::TScriptedUserExchange;

// Each byte b becomes 255 - b, so 0x00 and 0xFF swap and so do 0x7F and 0x80. Applying the
// function twice must give the input back, and the empty string stays empty.
TEST(ComplementText, ReplacesEachByteByItsComplementAndTwiceGivesTheTextBack) {
  struct TCase {
    std::string text;
    std::string complemented;
  };
  const TCase cases[] = {
      {"", ""},
      {"A", "\xBE"},
      {std::string("\x00\xFF\x7F\x80", 4), std::string("\xFF\x00\x80\x7F", 4)},
      {"e-mail", "\x9A\xD2\x92\x9E\x96\x93"},
  };
  // Each case is checked both ways: the text must complement to the expected bytes, and those
  // bytes must complement back to the text.
  for (const TCase& c : cases) {
    EXPECT_EQ(ComplementText(c.text), c.complemented);
    EXPECT_EQ(ComplementText(c.complemented), c.text);
  }

  // This builds all 256 byte values, in order from 0 to 255, as one string of length 256.
  std::string every;
  for (int code = 0; code < 256; ++code) every.push_back(static_cast<char>(code));
  const std::string once = ComplementText(every);
  ASSERT_EQ(once.size(), every.size());
  // No byte can equal its own complement, because b == 255 - b has no integer solution when 255 is
  // odd. Every position must therefore differ; the index is printed on failure.
  for (std::size_t i = 0; i < every.size(); ++i) EXPECT_NE(once[i], every[i]) << i;
  EXPECT_EQ(ComplementText(once), every);
}

// What the box showed while it was open.
struct TAboutSeen {
  QString title;
  QSize clientSize;
  QWidget* parent = nullptr;
  // This is true only when the list returned by Living holds exactly this box and nothing else.
  bool theOnlyBox = false;              // no other About box exists meanwhile
  std::map<QString, QString> texts;     // label objectName -> caption
  std::map<QString, QString> toolTips;  // every label's tooltip, empty ones included
  QPoint titleOffset;                   // Label2's position relative to Label1
  bool titleEngraved = false;           // Label2 lies beneath Label1
};

// Inspect must run while the dialog is still open. The dynamic_cast throws std::bad_cast if the
// exchange's dialog is not a TAboutBox.
TAboutSeen Inspect(QDialog& dialog) {
  auto& box = dynamic_cast<TAboutBox&>(dialog);
  TAboutSeen seen;
  seen.title = box.windowTitle();
  seen.clientSize = box.size();
  seen.parent = box.parentWidget();
  seen.theOnlyBox = Living<TAboutBox>() == QList<TAboutBox*>{&box};
  for (QLabel* label : box.findChildren<QLabel*>()) {
    // The picture label is left out, so neither its text nor its tooltip enters the maps.
    if (label == box.Image1) continue;
    seen.texts[label->objectName()] = label->text();
    seen.toolTips[label->objectName()] = label->toolTip();
  }
  seen.titleOffset = box.Label2->pos() - box.Label1->pos();
  const QObjectList& children = box.children();
  // Label2 comes before Label1 in the children list, so Qt paints it first and Label1 is drawn
  // over it.
  seen.titleEngraved = children.indexOf(box.Label2) < children.indexOf(box.Label1);
  return seen;
}

using AboutClick = test::WindowTest;

TEST_F(AboutClick, FillsInAFreshBoxAtEveryOpening) {
  std::vector<TAboutSeen> openings;
  // The callback records only exchanges that carry a dialog, and it records them during each modal
  // run, while the box is still alive.
  exchange.onExchange = [&](const TExchangeRecord& record) {
    if (record.dialog) openings.push_back(Inspect(*record.dialog));
  };
  // Two scripted OK answers are queued, one for each of the two triggers below.
  exchange.AnswerModals({mrOk, mrOk});

  Item("About2")->trigger();
  Item("About2")->trigger();
  // The callback is cleared so that no later exchange reaches a lambda whose captured vector ends
  // with this test body.
  exchange.onExchange = nullptr;

  ASSERT_EQ(openings.size(), 2u);
  const QString qtVersion = QString::fromLatin1(qVersion());
  const std::map<QString, QString> expectedTexts{
      {QStringLiteral("Label1"), QStringLiteral("Shroudscript")},
      {QStringLiteral("Label2"), QStringLiteral("Shroudscript")},
      {QStringLiteral("Label3"), QStringLiteral("Version 2.00 - Dec 13, 2026")},
      {QStringLiteral("Label4"), QStringLiteral("Encrypt hides; Encrypt Strongly locks.")},
      {QStringLiteral("Label5"), QStringLiteral("By the Shroudscript developers")},
      // the version number is appended once per opening, to a fresh box
      {QStringLiteral("Label6"), QStringLiteral("Running on Qt ") + qtVersion},
      {QStringLiteral("Label7"), QStringLiteral("shroudscript@example.org")},
      {QStringLiteral("Label12"), QStringLiteral("https://www.example.org/shroudscript/")},
      {QStringLiteral("Label10"), QStringLiteral("Version Platform:")},
      {QStringLiteral("Label11"), QString::fromLatin1(sizeof(void*) == 8 ? "64-bit" : "32-bit")},
  };
  std::map<QString, QString> expectedToolTips;
  // Every label starts with an expected empty tooltip. Only the mail and web labels are then given
  // one.
  for (const auto& [name, text] : expectedTexts) expectedToolTips[name] = QString();
  expectedToolTips[QStringLiteral("Label7")] = QStringLiteral("e-mail: shroudscript@example.org");
  expectedToolTips[QStringLiteral("Label12")] =
      QStringLiteral("world-wide-web: https://www.example.org/shroudscript/");

  for (const TAboutSeen& seen : openings) {
    EXPECT_EQ(seen.title, QStringLiteral("About"));
    EXPECT_EQ(seen.clientSize, QSize(474, 227));
    EXPECT_EQ(seen.parent, &W());
    EXPECT_TRUE(seen.theOnlyBox);
    EXPECT_EQ(seen.texts, expectedTexts);
    // The version macro is joined to the literal at compile time, which ties Label3 to the build's
    // project version.
    EXPECT_TRUE(seen.texts.at(QStringLiteral("Label3"))
                    .startsWith(QLatin1String("Version " SHS_PROJECT_VERSION " - ")))
        << "the box names the version that the package and shs --version carry";
    EXPECT_EQ(seen.toolTips, expectedToolTips);
    EXPECT_EQ(seen.titleOffset, QPoint(1, 1));
    EXPECT_TRUE(seen.titleEngraved);
  }
  // After each box closes, the pointer kept in its record must have been cleared to null.
  for (const TExchangeRecord& record : exchange.Records())
    EXPECT_EQ(record.dialog, nullptr) << "each box is freed after it closes";
  EXPECT_TRUE(Living<TAboutBox>().isEmpty()) << "no About box outlives its opening";
  EXPECT_EQ(exchange.Trace(),
            QStringList({QStringLiteral("modal frm_About"), QStringLiteral("modal frm_About")}));
}

// The mail address is the contact the Debian package gives.
TEST(AboutBox, GivesTheContactOfThePackage) {
  QFile package(QStringLiteral(SHS_TEST_SOURCE_DIR "/cmake/Package.cmake"));
  ASSERT_TRUE(package.open(QIODevice::ReadOnly));
  // The pattern matches a line such as CPACK_PACKAGE_CONTACT "Name <address>" and captures only
  // the text inside the angle brackets.
  const QRegularExpressionMatch contact =
      QRegularExpression(QStringLiteral("CPACK_PACKAGE_CONTACT \"[^<\"]*<([^>]+)>\""))
          .match(QString::fromUtf8(package.readAll()));
  ASSERT_TRUE(contact.hasMatch());
  TAboutBox box;
  // The box is built and its program texts are filled in without showing it.
  box.ShowProgramTexts();
  EXPECT_EQ(box.Label7->text(), contact.captured(1));
}

TEST(AboutBox, EnterEscapeOkAndTheCloseBoxCloseIt) {
  enum class TWay { Escape, Enter, Return, OkClick, CloseBox };
  struct TCase {
    const char* what;
    TWay way;
    bool closes;
  };
  const TCase cases[] = {
      {"Escape", TWay::Escape, true},     {"Enter", TWay::Enter, true},        {"Return", TWay::Return, true},
      {"OK button", TWay::OkClick, true}, {"close box", TWay::CloseBox, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh box for each case keeps one closing from affecting the next case.
    TAboutBox box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    // The keys are sent to whatever has the focus, so the OK button must hold it first.
    ASSERT_EQ(QApplication::focusWidget(), box.OKButton);
    switch (c.way) {
      case TWay::Escape:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
      case TWay::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        break;
      case TWay::Return:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
      case TWay::OkClick:
        QTest::mouseClick(box.OKButton, Qt::LeftButton);
        break;
      case TWay::CloseBox:
        box.close();
        break;
    }
    EXPECT_EQ(box.isVisible(), !c.closes);
    // Accepted is checked only for Enter, Return and the OK click. The result of Escape and of the
    // close box is not checked.
    if (c.way != TWay::CloseBox && c.way != TWay::Escape && c.closes) {
      EXPECT_EQ(box.result(), QDialog::Accepted);
    }
  }
}

TEST(AboutBox, IsCentredOnTheScreenWithItsPictureAndPlatformLabel) {
  TAboutBox box;
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QRect screen = box.screen()->availableGeometry();
  // The frame's centre may differ from the centre of the available screen area by up to 2 pixels
  // in x plus y, which allows for rounding.
  EXPECT_LE((box.frameGeometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_EQ(box.Image1->pixmap().size(), QSize(225, 175));
  EXPECT_FALSE(box.Image1->pixmap().toImage().isNull());
  EXPECT_EQ(box.Panel1->geometry(), QRect(8, 8, 227, 177));
  EXPECT_EQ(box.Label11->text(), QStringLiteral("00-bit"))
      << "the form's own caption, replaced by AboutClick";
  // Sized to their texts, side by side, inside the box whatever the desktop's font.
  for (QLabel* label : {box.Label10, box.Label11}) EXPECT_GE(label->width(), label->sizeHint().width());
  // QRect::right() is x + width - 1. The strict comparison therefore means Label11 begins after
  // the last pixel of Label10, so the two labels do not overlap.
  EXPECT_LT(box.Label10->geometry().right(), box.Label11->x());
  EXPECT_LE(box.Label11->geometry().right(), box.width());
  EXPECT_TRUE(box.OKButton->isDefault());
  EXPECT_EQ(box.OKButton->geometry(), QRect(191, 194, 90, 27));
}

}  // namespace
}  // namespace shs::ui
