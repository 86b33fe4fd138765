// The status line's bookkeeping against plain scans of the document: byte counts,
// selection distances and the marker-line rule, through random edits, undo, resizes,
// font changes and wrapping.
#include <gtest/gtest.h>

#include <QFont>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/widgets/TextStats.h"

namespace shs::ui {
namespace {

// Each row is checked against the toolkit's own encoder. So a lone surrogate half, a zero
// character and multi-byte characters must cost Utf8Length whatever toUtf8 makes of them, not some
// separately stated byte count.
TEST(Utf8Length, AgreesWithTheToolkitsEncoder) {
  // These are the two halves of one surrogate pair, used apart so that the rows hold an unpaired
  // half at the start, at the end and on its own.
  const QChar loneHigh(char16_t(0xD83D));
  const QChar loneLow(char16_t(0xDE00));
  const QString rows[] = {
      QString(),
      QStringLiteral("plain ASCII"),
      QStringLiteral("caf\u00e9 \u20ac"),
      QString::fromUtf8("\xF0\x9F\x98\x80 emoji"),
      QStringLiteral("no\u00a0break and\u2028separator"),
      QString(QChar(u'\0')) + QStringLiteral("zero"),
      QString(loneHigh) + QStringLiteral("x"),
      QStringLiteral("x") + loneLow,
      QString(loneHigh),
  };
  for (const QString& row : rows) {
    EXPECT_EQ(Utf8Length(row), row.toUtf8().size()) << row.toStdString();
  }
}

// The selection as the editor reports it, in bytes: UTF-8 with each break counting 2.
std::int64_t ScanBytesBetween(QTextDocument& document, int a, int b) {
  QTextCursor cursor(&document);
  cursor.setPosition(a);
  cursor.setPosition(b, QTextCursor::KeepAnchor);
  // selectedText reports each block break as U+2029, and the replacement makes it cost two bytes:
  // a selection over "a", a break and "b" becomes "a\r\nb", 4 bytes.
  const QString text = cursor.selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return text.toUtf8().size();
}

// An editor that is sized and shown, and a TTextStats built on its document. Each check compares
// the stats' running answers with the static scans of the same document.
class TextStatsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    editor.resize(300, 200);
    editor.show();
    // stats is declared after editor, so it is destroyed first, while the document it was built on
    // still exists.
    stats = std::make_unique<TTextStats>(*editor.document());
  }

  void ExpectSameAsScan(const char* step) {
    QTextDocument& document = *editor.document();
    const bool wrapped = editor.lineWrapMode() != QPlainTextEdit::NoWrap;
    ASSERT_EQ(stats->TotalBytes(), TTextStats::ScanBytes(document)) << step;
    // The unwrapped answer is checked on every call; the next check repeats it when wrapping is
    // off and adds the wrapped case when it is on.
    ASSERT_EQ(stats->HoldsBlock(false), TTextStats::ScanHoldsBlock(document, false)) << step;
    const bool holds = stats->HoldsBlock(wrapped);
    ASSERT_EQ(holds, TTextStats::ScanHoldsBlock(document, wrapped)) << step;
    // Counts the checks where only the wrapped display lines hold a marker, which the random run
    // must reach at least once.
    if (wrapped && holds && !stats->HoldsBlock(false)) ++wrappedOnlyMatches;
    // characterCount includes the final block break, so end is the last caret position: an empty
    // document gives 1, and end 0.
    const int end = document.characterCount() - 1;
    // A caret never sits between the halves of a surrogate pair.
    auto caret = [&](int position) {
      // A position on a low surrogate moves back onto its high half: for the emoji followed by
      // "x", position 1 becomes 0.
      return document.characterAt(position).isLowSurrogate() ? position - 1 : position;
    };
    // bounded(end + 1) yields 0..end. The two ends are drawn apart from each other, so empty and
    // backward selections come up too.
    const int a = caret(static_cast<int>(random.bounded(end + 1)));
    const int b = caret(static_cast<int>(random.bounded(end + 1)));
    ASSERT_EQ(stats->BytesBetween(a, b), ScanBytesBetween(document, a, b)) << step << " " << a << ".." << b;
  }

  QPlainTextEdit editor;
  std::unique_ptr<TTextStats> stats;
  QRandomGenerator random{20260612};
  int wrappedOnlyMatches = 0;
};

TEST_F(TextStatsFixture, FollowsRandomEditsAsAPlainScanSeesThem) {
  const QString pieces[] = {
      QStringLiteral("ShS/"),
      QStringLiteral("ShS/0123/02/0/5"),
      QStringLiteral("\n"),
      QStringLiteral("\n\n"),
      QStringLiteral(" "),
      QStringLiteral("word "),
      QStringLiteral("averyveryverylongwordwithoutanybreaks "),
      QStringLiteral("caf\u00e9"),
      QString::fromUtf8("\xF0\x9F\x98\x80"),
      QStringLiteral("\u00a0"),
      QStringLiteral("\u2028"),
      QStringLiteral("shs/"),
      QStringLiteral(" ShS/"),
      QStringLiteral("\t"),
  };
  QTextDocument& document = *editor.document();
  for (int step = 0; step < 1500; ++step) {
    const int end = document.characterCount() - 1;
    QTextCursor cursor(&document);
    // Action 0-44 inserts, 45-69 deletes, 70-77 undoes, 78-81 redoes, 82-85 toggles wrapping,
    // 86-90 resizes, 91-94 changes the font, 95-96 replaces the text, and 97-99 makes one edit
    // block.
    const quint32 action = random.bounded(100);
    if (action < 45) {
      cursor.setPosition(static_cast<int>(random.bounded(end + 1)));
      QString text;
      // bounded(1, 8) excludes 8, so one to seven pieces are inserted.
      for (quint32 n = random.bounded(1, 8); n > 0; --n)
        text += pieces[random.bounded(quint32(std::size(pieces)))];
      cursor.insertText(text);
    } else if (action < 70) {
      const int a = static_cast<int>(random.bounded(end + 1));
      // Clamped to end, so the removal spans 0 to 39 characters and never reaches past the final
      // break.
      const int b = std::min(end, a + static_cast<int>(random.bounded(40)));
      cursor.setPosition(a);
      cursor.setPosition(b, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    } else if (action < 78) {
      document.undo();
    } else if (action < 82) {
      document.redo();
    } else if (action < 86) {
      editor.setLineWrapMode(editor.lineWrapMode() == QPlainTextEdit::NoWrap ? QPlainTextEdit::WidgetWidth
                                                                             : QPlainTextEdit::NoWrap);
    } else if (action < 91) {
      editor.resize(static_cast<int>(random.bounded(80, 500)), 200);
      // Lets the resize reach the layout before the wrapped check reads it.
      QCoreApplication::processEvents();
    } else if (action < 95) {
      QFont font = editor.font();
      font.setPointSize(static_cast<int>(random.bounded(6, 20)));
      editor.setFont(font);
    } else if (action < 97) {
      QString text;
      for (int n = 0; n < 30; ++n) text += pieces[random.bounded(quint32(std::size(pieces)))];
      editor.setPlainText(text);
    } else {
      // One edit block: several changes reported as one.
      cursor.beginEditBlock();
      cursor.setPosition(static_cast<int>(random.bounded(end + 1)));
      cursor.insertText(QStringLiteral("ShS/x\nShS/y"));
      cursor.setPosition(0);
      cursor.deleteChar();
      cursor.endEditBlock();
    }
    ExpectSameAsScan(("step " + std::to_string(step)).c_str());
    // An ASSERT inside the helper only returns from the helper, so the loop stops here after the
    // first mismatch.
    if (HasFatalFailure()) return;
  }
  // The run must have met wrapped continuations that begin with the marker.
  EXPECT_GT(wrappedOnlyMatches, 0);
}

TEST_F(TextStatsFixture, CountsAWrappedContinuationThatBeginsWithTheMarker) {
  // Each marker is too long for the rest of its display line, so the wrap puts it at the
  // start of the next one.
  const QString word(40, u'a');
  const QString marker = QStringLiteral("ShS/ ");
  editor.setPlainText(word + u' ' + marker + word + u' ' + word + u' ' + marker + word);
  editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const int lineWidth = QFontMetrics(editor.font()).horizontalAdvance(word + QStringLiteral("aa"));
  // Twice the document margin plus the widget's frame around the viewport, so the text area ends
  // up lineWidth wide.
  const int margins =
      2 * static_cast<int>(editor.document()->documentMargin()) + editor.width() - editor.viewport()->width();
  editor.resize(lineWidth + margins, 200);
  QCoreApplication::processEvents();
  // The blocks themselves do not begin with the marker; only the wrapped continuations do.
  EXPECT_FALSE(stats->HoldsBlock(false));
  EXPECT_TRUE(stats->HoldsBlock(true));
  EXPECT_TRUE(TTextStats::ScanHoldsBlock(*editor.document(), true));

  // Wide enough for the whole line: no continuation, no match.
  editor.resize(4000, 200);
  QCoreApplication::processEvents();
  EXPECT_FALSE(stats->HoldsBlock(true));
  EXPECT_FALSE(TTextStats::ScanHoldsBlock(*editor.document(), true));
}

}  // namespace
}  // namespace shs::ui
