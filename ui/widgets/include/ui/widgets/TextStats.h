// What the status line needs from the editor's document, kept up to date as the text
// changes so that asking costs the same for a short text and a 20 MB one: the byte count
// (UTF-8, each line break CR LF), byte distances for the selection, and the blocks whose
// text holds "ShS/" (a line, or with wrapping a display line, can begin with "ShS/" only
// inside such a block).
//
// Every paragraph (QTextBlock) has an entry: its UTF-8 length and whether it begins with or
// holds the marker. Lengths sit in a Fenwick tree for prefix sums. An edit reported by
// QTextDocument::contentsChange replaces the entries of the blocks it touched.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QTextDocument;
class QTextBlock;

namespace shs::ui {

// UTF-8 length of a piece of text as QString::toUtf8 writes it.
std::int64_t Utf8Length(const QChar* text, qsizetype length);
inline std::int64_t Utf8Length(const QString& text) { return Utf8Length(text.constData(), text.size()); }

class TTextStats : public QObject {
  Q_OBJECT

 public:
  explicit TTextStats(QTextDocument& document, QObject* parent = nullptr);

  // Bytes of the whole text: UTF-8 of every block plus 2 for each line break.
  std::int64_t TotalBytes() const;
  // Bytes between two document positions (either order), each line break counting 2.
  std::int64_t BytesBetween(int positionA, int positionB) const;
  // Number of blocks that begin with "ShS/".
  int BlocksStartingWithMarker() const { return fStartCount; }
  // Block numbers, ascending, of the blocks that hold "ShS/" anywhere.
  const std::vector<int>& BlocksHoldingMarker() const { return fMarkerBlocks; }

  // Whether at least two display lines begin with "ShS/": blocks as lines when `wrapped` is
  // false, the laid-out lines of each block when it is true.
  bool HoldsBlock(bool wrapped) const;

  // Rebuilds everything from the document (also done when an edit report does not fit).
  void Rebuild();

  // Plain scans of the whole document, for comparison.
  static std::int64_t ScanBytes(const QTextDocument& document);
  static bool ScanHoldsBlock(const QTextDocument& document, bool wrapped);

 private:
  struct TBlockInfo {
    std::int32_t bytes = 0;
    bool ascii = true;
    bool startsWithMarker = false;
    bool holdsMarker = false;
  };

  static TBlockInfo Measure(const QTextBlock& block);
  void OnContentsChange(int from, int charsRemoved, int charsAdded);
  void EnsureInStep() const;
  // Replaces the entries [first, first + oldCount) with those of the blocks [first, first + newCount).
  void Replace(int first, int oldCount, int newCount);
  void BuildTree();
  void TreeAdd(int index, std::int64_t delta);
  std::int64_t TreePrefix(int count) const;  // sum of the first `count` blocks
  std::int64_t BytesBefore(int position) const;

  QTextDocument& fDocument;
  std::vector<TBlockInfo> fBlocks;
  std::vector<std::int64_t> fTree;  // Fenwick tree over fBlocks[i].bytes, 1-based
  std::vector<int> fMarkerBlocks;
  int fStartCount = 0;
};

// True when the laid-out line of `block` that starts at `offset` exists (forces the layout).
bool DisplayLineStartsAt(const QTextBlock& block, int offset);

}  // namespace shs::ui
