// The real message box: button order, the Enter and Escape buttons, the close box, the
// results, titles, line breaks and placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>
#include <functional>
#include <memory>

#include "tests/support/ModalAnswers.h"
#include "ui/platform/Application.h"
#include "ui/platform/QtUserExchange.h"
#include "ui/platform/Sounds.h"
#include "ui/widgets/MessageDlg.h"

namespace shs::ui {
namespace {

using test_support::WhenModal;

// Button texts in the order Buttons() gives them, mnemonic ampersands included, so the rows below
// check both order and captions.
QStringList Captions(const TMessageDialog& box) {
  QStringList captions;
  for (const QPushButton* button : box.Buttons()) captions << button->text();
  return captions;
}

TEST(MessageDlg, ShowsOnlyTheButtonsAskedForInTheFixedOrder) {
  struct Row {
    unsigned buttons;
    QStringList captions;
    int enter;
    int escape;
  };
  // Whatever order the flags are joined in, the buttons come out as Yes, No, OK, Cancel, Retry.
  // With all five buttons, Enter picks OK over Yes. Retry alone still answers Escape with Cancel,
  // a result that has no button of its own.
  const Row rows[] = {
      {mbOK, {"OK"}, mrOk, mrOk},
      {mbYes | mbNo, {"&Yes", "&No"}, mrYes, mrNo},
      {mbCancel | mbRetry, {"Cancel", "&Retry"}, mrRetry, mrCancel},
      {mbOK | mbCancel, {"OK", "Cancel"}, mrOk, mrCancel},
      {mbRetry | mbNo | mbYes | mbCancel, {"&Yes", "&No", "Cancel", "&Retry"}, mrYes, mrCancel},
      {mbRetry | mbCancel | mbOK | mbNo | mbYes, {"&Yes", "&No", "OK", "Cancel", "&Retry"}, mrOk, mrCancel},
      {mbRetry, {"&Retry"}, mrRetry, mrCancel},
  };
  for (const Row& row : rows) {
    TMessageDialog box(QStringLiteral("Text"), TMsgKind::Confirmation, row.buttons);
    EXPECT_EQ(Captions(box), row.captions) << row.buttons;
    EXPECT_EQ(box.DefaultResult(), row.enter) << row.buttons;
    EXPECT_EQ(box.EscapeResult(), row.escape) << row.buttons;
    // Only the Enter result is required to have a button; the Escape result may have none, as the
    // Retry-only row shows.
    const QPushButton* defaultButton = box.ButtonFor(row.enter);
    ASSERT_NE(defaultButton, nullptr);
    EXPECT_TRUE(defaultButton->isDefault());
  }
}

// Runs the box modally and does `act` to it once it is up; returns the box's answer.
int RunAnswering(unsigned buttons, const std::function<void(TMessageDialog&)>& act) {
  TMessageDialog box(QStringLiteral("Question?"), TMsgKind::Confirmation, buttons);
  bool acted = false;
  WhenModal<TMessageDialog>([&](TMessageDialog* shown) {
    EXPECT_EQ(shown, &box);
    acted = true;
    act(*shown);
  });
  // Run blocks until the callback's action answers the box.
  const int answer = box.Run();
  // acted catches a Run that returned without the box ever coming up modally. Without it, that
  // Run's result could pass the comparison unnoticed.
  EXPECT_TRUE(acted);
  return answer;
}

TEST(MessageDlg, AnswersEnterEscapeTheCloseBoxAndClicks) {
  const auto enter = [](TMessageDialog& box) { QTest::keyClick(&box, Qt::Key_Return); };
  const auto escape = [](TMessageDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); };
  const auto closeBox = [](TMessageDialog& box) { box.close(); };
  // Builds an action clicking the button for the given result. ButtonFor must return a button for
  // each result clicked below.
  const auto click = [](int result) {
    return [result](TMessageDialog& box) { QTest::mouseClick(box.ButtonFor(result), Qt::LeftButton); };
  };
  // The bare letter key, without Alt, is enough to pick the button whose caption carries that
  // mnemonic.
  const auto letter = [](Qt::Key key) { return [key](TMessageDialog& box) { QTest::keyClick(&box, key); }; };
  struct Row {
    const char* name;
    unsigned buttons;
    std::function<void(TMessageDialog&)> act;
    int answer;
  };
  // In every row the close box gives the same answer as Escape: OK for OK alone, No for Yes/No,
  // Cancel for Cancel/Retry and for OK/Cancel.
  const Row rows[] = {
      {"OK enter", mbOK, enter, mrOk},
      {"OK escape", mbOK, escape, mrOk},
      {"OK close box", mbOK, closeBox, mrOk},
      {"Yes/No enter", mbYes | mbNo, enter, mrYes},
      {"Yes/No escape", mbYes | mbNo, escape, mrNo},
      // Closing a question must not be taken as "go on".
      {"Yes/No close box", mbYes | mbNo, closeBox, mrNo},
      {"Yes/No click No", mbYes | mbNo, click(mrNo), mrNo},
      {"Yes/No letter N", mbYes | mbNo, letter(Qt::Key_N), mrNo},
      {"Yes/No letter Y", mbYes | mbNo, letter(Qt::Key_Y), mrYes},
      {"Cancel/Retry enter", mbCancel | mbRetry, enter, mrRetry},
      {"Cancel/Retry escape", mbCancel | mbRetry, escape, mrCancel},
      {"Cancel/Retry close box", mbCancel | mbRetry, closeBox, mrCancel},
      {"Cancel/Retry click Cancel", mbCancel | mbRetry, click(mrCancel), mrCancel},
      {"Cancel/Retry letter R", mbCancel | mbRetry, letter(Qt::Key_R), mrRetry},
      {"OK/Cancel enter", mbOK | mbCancel, enter, mrOk},
      {"OK/Cancel close box", mbOK | mbCancel, closeBox, mrCancel},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RunAnswering(row.buttons, row.act), row.answer) << row.name;
  }
}

TEST(MessageDlg, EnterPressesTheFocusedButton) {
  const int answer = RunAnswering(mbYes | mbNo, [](TMessageDialog& box) {
    // Yes is the default for Yes/No, so answering No shows that focus outranks the default button
    // for Enter.
    box.ButtonFor(mrNo)->setFocus();
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(answer, mrNo);
}

TEST(MessageDlg, TitleIconTextAndPlacement) {
  struct Row {
    TMsgKind kind;
    const char* title;
    QStyle::StandardPixmap icon;
  };
  QList<QImage> icons;
  for (const Row& row : {Row{TMsgKind::Warning, "Warning", QStyle::SP_MessageBoxWarning},
                         Row{TMsgKind::Error, "Error", QStyle::SP_MessageBoxCritical},
                         Row{TMsgKind::Confirmation, "Confirm", QStyle::SP_MessageBoxQuestion}}) {
    // Each "\r" becomes a line break in Text(), so "\r\r" leaves an empty line between the
    // sentence and the name.
    TMessageDialog box(QStringLiteral("The following file does not exist.\r\rsome name"), row.kind, mbOK);
    EXPECT_EQ(box.windowTitle(), row.title);
    // "\r" breaks the line: the sentence, an empty line, the name.
    EXPECT_EQ(box.Text(), "The following file does not exist.\n\nsome name");
    const auto* icon = box.findChild<QLabel*>(QStringLiteral("Image"));
    ASSERT_NE(icon, nullptr);
    ASSERT_FALSE(icon->pixmap().isNull());
    const QImage shown = icon->pixmap().toImage();
    // The label's pixmap is compared with the style's standard icon rendered at the same size. The
    // list kept below also requires the three kinds to show three different images.
    EXPECT_EQ(shown, box.style()->standardIcon(row.icon, nullptr, &box).pixmap(shown.size()).toImage())
        << row.title;
    EXPECT_FALSE(icons.contains(shown)) << row.title << ": the same icon as another kind";
    icons << shown;
  }

  // A long text wraps instead of making the box as wide as the text.
  TMessageDialog box(QString(60, u'w').append(u' ').repeated(8), TMsgKind::Warning, mbOK);
  box.show();
  QCoreApplication::processEvents();
  const QRect screen = box.screen()->availableGeometry();
  EXPECT_LT(box.width(), screen.width() / 2 + 200);
  // Centered on the available screen area within one pixel, allowing for rounding when sizes are
  // odd.
  EXPECT_LE(std::abs(box.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(box.frameGeometry().center().y() - screen.center().y()), 1);
  // Closes the box shown without a modal run.
  box.done(mrOk);
}

// The text without its blanks and line breaks: what must be seen, in order.
QString Visible(const QString& text) {
  QString visible;
  for (const QChar c : text)
    if (!c.isSpace()) visible += c;
  return visible;
}

// A name without blanks, at least `pixels` wide in the application's font.
QString NameAtLeast(int pixels) {
  // Starts from a path prefix and adds "n" before "notes.shs" until the name is at least `pixels`
  // wide. It holds no blank, so word wrap alone cannot break it.
  const QFontMetrics metrics(QApplication::font());
  QString name = QStringLiteral("/home/someone/");
  while (metrics.horizontalAdvance(name + QStringLiteral("notes.shs")) < pixels) name += u'n';
  return name + QStringLiteral("notes.shs");
}

// The lines of a label's plain text as the label draws them: each paragraph broken at the
// label's width where the label wraps, else kept whole.
QStringList DisplayedLines(const QLabel& label) {
  // Each "\n"-separated paragraph is laid out with the label's font and wrap mode at the label's
  // contents width. Every resulting line is trimmed, so blanks at a break do not count toward its
  // width.
  QStringList lines;
  for (const QString& paragraph : label.text().split(u'\n')) {
    QTextLayout layout(paragraph, label.font());
    QTextOption option;
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(label.contentsRect().width());
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines;
}

TEST(MessageDlg, ShowsEveryCharacterOfALongNameWithinTwoThirdsOfTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Two thirds of the available width is the limit every box below must keep to.
  const int widest = screen.width() * 2 / 3;
  // Wider than a plain sentence is wrapped at, narrow enough for the grown box.
  const QString fitting = NameAtLeast(430);
  // The test is meaningful only when the fitting name plus 90 pixels stays under that limit; on a
  // narrower screen it stops here.
  ASSERT_LT(QFontMetrics(QApplication::font()).horizontalAdvance(fitting) + 90, widest);
  // Twice the screen width, this name cannot be shown on one line and must be broken. The spaced
  // text mixes blanks with a run as wide as the screen.
  const QString endless = NameAtLeast(screen.width() * 2);
  const QString spaced = QStringLiteral("/home/some one/") + QString(40, u'x') + QStringLiteral(" and ") +
                         NameAtLeast(screen.width());
  struct Row {
    const char* what;
    bool general;  // the application's general error box, else an error box
    QString text;
    QString wholeLine;  // a line the box must show unbroken; empty: none
  };
  const Row rows[] = {
      {"missing file, name fits", false, "The following file does not exist.\r\r" + fitting, fitting},
      {"missing file, name too long", false, "The following file does not exist.\r\r" + endless, ""},
      {"general, name fits", true, GeneralErrorText("Cannot open file " + fitting), fitting + u'.'},
      {"general, name too long", true, GeneralErrorText("Cannot create file " + endless), ""},
      {"general, blanks and a long run", true, GeneralErrorText("Cannot open file " + spaced), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::unique_ptr<TMessageDialog> box =
        row.general ? std::make_unique<TMessageDialog>(QStringLiteral("Shroudscript"),
                                                       QStyle::SP_MessageBoxCritical, row.text, mbOK)
                    : std::make_unique<TMessageDialog>(row.text, TMsgKind::Error, mbOK);
    box->show();
    QCoreApplication::processEvents();
    const auto* label = box->findChild<QLabel*>(QStringLiteral("Message"));
    ASSERT_NE(label, nullptr);
    // The expected text is the given text with each "\r" turned into "\n".
    QString shown = row.text;
    shown.replace(u'\r', u'\n');
    EXPECT_EQ(box->Text(), shown);
    // Comparing without blanks and breaks lets the box insert line breaks freely, while any
    // dropped or elided character still fails.
    EXPECT_EQ(Visible(label->text()), Visible(row.text)) << "no character left out";
    // Drawn as the label draws it, every line fits inside the label: nothing is cut off.
    const QStringList lines = DisplayedLines(*label);
    EXPECT_EQ(Visible(lines.join(u' ')), Visible(row.text));
    for (const QString& line : lines) {
      EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
          << line.toStdString();
    }
    // The lines stacked at the font's line spacing must fit the label's height; the 2 pixels allow
    // for rounding.
    EXPECT_LE(lines.size() * label->fontMetrics().lineSpacing(), label->contentsRect().height() + 2);
    EXPECT_LE(box->frameGeometry().width(), widest);
    // For the general box the line ends in "." because GeneralErrorText adds a full stop to the
    // message.
    if (!row.wholeLine.isEmpty()) {
      EXPECT_TRUE(lines.contains(row.wholeLine)) << lines.join(u'|').toStdString();
    }
    box->done(mrOk);
  }
}

TEST(GeneralErrorBox, ShowsTheTitleStopIconAndTheMessageWithAFullStop) {
  struct Row {
    const char* message;
    const char* shown;
  };
  const Row rows[] = {
      {"Cannot open file /tmp/x", "Cannot open file /tmp/x."},
      {"Stream write error", "Stream write error."},
      // A file name may itself end with a full stop; the box still adds its own.
      {"Cannot open file /tmp/notes.", "Cannot open file /tmp/notes.."},
  };
  for (const Row& row : rows) {
    // The full stop is always appended, even to a message already ending in one, as the last row
    // shows.
    EXPECT_EQ(GeneralErrorText(QString::fromUtf8(row.message)).toStdString(), row.shown);
  }

  TQtUserExchange exchange;
  QString title;
  QString text;
  QStringList captions;
  // Records the title, text and captions before pressing Return, because the box is gone once
  // ShowGeneralError returns.
  WhenModal<TMessageDialog>([&](TMessageDialog* box) {
    title = box->windowTitle();
    text = box->Text();
    captions = Captions(*box);
    QTest::keyClick(box, Qt::Key_Return);
  });
  // Blocks until the Return sent in the callback answers the box.
  exchange.ShowGeneralError(QStringLiteral("Unable to write to SHS.INI"));
  EXPECT_EQ(title, "Shroudscript");
  EXPECT_EQ(text, "Unable to write to SHS.INI.");
  EXPECT_EQ(captions, QStringList{"OK"});
}

TEST(MessageSounds, EachCodeTriesItsThemeEventsInOrder) {
  struct Row {
    int code;
    QStringList events;
  };
  const Row rows[] = {
      {16, {"dialog-error"}},
      {32, {"dialog-question", "dialog-information"}},
      {48, {"dialog-warning"}},
      {0, {}},  // anything else: the plain beep only
  };
  for (const Row& row : rows) {
    QStringList events;
    // SoundEventsFor returns an array of event names ended by a null pointer. For code 0 the array
    // holds only that terminator, so the list stays empty.
    for (const char* const* event = SoundEventsFor(row.code); *event != nullptr; ++event)
      events << QString::fromLatin1(*event);
    EXPECT_EQ(events, row.events) << row.code;
  }
}

}  // namespace
}  // namespace shs::ui
