// The status refresh that runs on every mouse movement over the editor, with a 20 MB
// text: it must not grow with the text. The plain scans over the same document are
// measured beside it for comparison.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>
#include <string>

#include "GuiBench.h"
#include "ui/exchange/UserExchange.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/widgets/TextStats.h"
#include "ui/window/MainWindow.h"

namespace {

using namespace shs::ui;

constexpr std::size_t kTextBytes = 20u * 1024 * 1024;

// About 20 MB of prose in lines of 70 to 80 characters, with "ShS/" inside one line, a
// little non-ASCII text, and no line that begins with the marker.
std::string TwentyMegabytes() {
  const std::string line =
      "The quick brown fox jumps over the lazy dog, caf\xC3\xA9 and cr\xC3\xA8me, 1234567890";
  std::string text;
  text.reserve(kTextBytes + line.size() + 2);
  std::size_t n = 0;
  while (text.size() < kTextBytes) {
    text += (n++ == 1000) ? "a line that mentions ShS/ in passing" : line;
    text += "\r\n";
  }
  return text;
}

struct TWindowFixture {
  shs::bench::TQuietExchange exchange;
  std::unique_ptr<TMainWindow> window;

  explicit TWindowFixture(bool wrapped) {
    window = std::make_unique<TMainWindow>(exchange);
    window->show();
    window->SetEditorBytes(TwentyMegabytes());
    if (wrapped) window->findChild<QAction*>(QStringLiteral("WordWrap1"))->trigger();
    QCoreApplication::processEvents();
  }
};

TCTextEdit& Editor(const TMainWindow& window) {
  return *window.findChild<TCTextEdit*>(QStringLiteral("txt_CText"));
}

// Built at first use, freed before the application.
std::unique_ptr<TWindowFixture> gFixtures[2];

TWindowFixture& Fixture(bool wrapped) {
  auto& fixture = gFixtures[wrapped ? 1 : 0];
  if (!fixture) fixture = std::make_unique<TWindowFixture>(wrapped);
  return *fixture;
}

void BM_RefreshStatus(benchmark::State& state) {
  const bool wrapped = state.range(0) != 0;
  const bool selectAll = state.range(1) != 0;
  TMainWindow& window = *Fixture(wrapped).window;
  TCTextEdit& editor = Editor(window);
  const QLabel& bytes = *window.findChild<QLabel*>(QStringLiteral("pan_Bytes"));
  if (selectAll) {
    editor.selectAll();
  } else {
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(editor.document()->characterCount() / 2);
    editor.setTextCursor(cursor);
  }
  for (auto _ : state) {
    // What a movement of the mouse over the editor runs: the status refresh.
    Q_EMIT editor.mouseMoved();
    benchmark::DoNotOptimize(bytes.text());
  }
  state.SetLabel(bytes.text().toStdString() + (wrapped ? ", wrapped" : ""));
}
BENCHMARK(BM_RefreshStatus)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"wrap", "selectAll"})
    ->Unit(benchmark::kMicrosecond);

void BM_TypeOneCharacter(benchmark::State& state) {
  QTextDocument& document = *Editor(*Fixture(false).window).document();
  QTextCursor cursor(&document);
  cursor.setPosition(document.characterCount() / 2);
  for (auto _ : state) {
    cursor.insertText(QStringLiteral("x"));
    cursor.deletePreviousChar();
  }
  state.SetLabel("insert and delete, each followed by the change event's refresh");
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMicrosecond);

void BM_PlainScan(benchmark::State& state) {
  const bool wrapped = state.range(0) != 0;
  const QTextDocument& document = *Editor(*Fixture(wrapped).window).document();
  for (auto _ : state) {
    benchmark::DoNotOptimize(TTextStats::ScanBytes(document));
    benchmark::DoNotOptimize(TTextStats::ScanHoldsBlock(document, wrapped));
  }
}
BENCHMARK(BM_PlainScan)->Arg(0)->Arg(1)->ArgName("wrap")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return shs::bench::RunGuiBenchmarks(argc, argv, [] {
    for (auto& fixture : gFixtures) fixture.reset();
  });
}
