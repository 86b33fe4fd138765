/*
 * Keeps, for one QTextDocument, each block's UTF-8 byte count and whether it starts with or holds
 * the marker, plus a Fenwick tree over those counts, so byte totals and offsets come from prefix
 * sums instead of re-encoding the text. Every line break counts as 2 bytes. contentsChange edits
 * are applied by re-measuring only the touched blocks in Replace, or by a full Rebuild when the
 * reported range does not fit. EnsureInStep catches changes that came without a report. The static
 * Scan functions compute the same answers from scratch, with no stored state.
 */
#include "ui/widgets/TextStats.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "engine/Block.h"

namespace shs::ui {

namespace {

// The tag that begins the parameter and check lines of a block.
const QString kMarker = QString::fromLatin1(shs::kMarker.data(), static_cast<qsizetype>(shs::kMarker.size()));

// QString::toUtf8 writes a surrogate without its partner as one replacement byte.
constexpr std::int64_t kLoneSurrogateBytes = 1;

}  // namespace

// Adds up the UTF-8 length of each UTF-16 unit: below 0x80 gives 1 byte and below 0x800 gives 2. A
// valid surrogate pair gives 4 and skips its low half, and any other unit gives 3. For example,
// "aé€" counts 1 + 2 + 3 = 6 bytes.
std::int64_t Utf8Length(const QChar* text, qsizetype length) {
  std::int64_t bytes = 0;
  for (qsizetype i = 0; i < length; ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < length && QChar::isLowSurrogate(text[i + 1].unicode())) {
      bytes += 4;
      ++i;
    } else if (QChar::isSurrogate(c)) {
      bytes += kLoneSurrogateBytes;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

// Binary search over the block's display lines, which its layout keeps in ascending textStart
// order. With no layout, only offset 0 counts as a line start.
bool DisplayLineStartsAt(const QTextBlock& block, int offset) {
  QTextLayout* layout = block.layout();
  if (layout == nullptr) return offset == 0;
  if (layout->lineCount() == 0) {
    // Plain-text layouts exist only for blocks that were shown; this lays the block out.
    block.document()->documentLayout()->blockBoundingRect(block);
  }
  int low = 0;
  int high = layout->lineCount() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int start = layout->lineAt(middle).textStart();
    if (start == offset) return true;
    if (start < offset) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return false;
}

// The handler is connected before Rebuild, so the first counts and every later edit are seen.
TTextStats::TTextStats(QTextDocument& document, QObject* parent) : QObject(parent), fDocument(document) {
  connect(&fDocument, &QTextDocument::contentsChange, this, &TTextStats::OnContentsChange);
  Rebuild();
}

// A block counts as ascii when its byte count equals its UTF-16 length. BytesBefore then uses the
// character offset directly as the byte offset.
TTextStats::TBlockInfo TTextStats::Measure(const QTextBlock& block) {
  const QString text = block.text();
  TBlockInfo info;
  info.bytes = static_cast<std::int32_t>(Utf8Length(text));
  info.ascii = info.bytes == text.size();
  info.startsWithMarker = text.startsWith(kMarker);
  info.holdsMarker = info.startsWithMarker || text.contains(kMarker);
  return info;
}

// fMarkerBlocks is filled in ascending block order, which the lower_bound calls in Replace rely
// on.
void TTextStats::Rebuild() {
  fBlocks.clear();
  fMarkerBlocks.clear();
  fStartCount = 0;
  fBlocks.reserve(static_cast<std::size_t>(fDocument.blockCount()));
  for (QTextBlock block = fDocument.begin(); block.isValid(); block = block.next()) {
    const TBlockInfo info = Measure(block);
    if (info.startsWithMarker) ++fStartCount;
    if (info.holdsMarker) fMarkerBlocks.push_back(static_cast<int>(fBlocks.size()));
    fBlocks.push_back(info);
  }
  BuildTree();
}

void TTextStats::EnsureInStep() const {
  // An edit whose report did not fit has been rebuilt already; this catches a document
  // that changed without a report at all.
  if (static_cast<int>(fBlocks.size()) != fDocument.blockCount()) const_cast<TTextStats*>(this)->Rebuild();
}

// Example: a 10-block document, and a paste into block 3 that adds two line breaks. Then newCount
// = 12, first = 3 and last = 5, so touchedNew = 3 and touchedOld = 3 + 10 − 12 = 1. Old block 3
// becomes new blocks 3 to 5.
void TTextStats::OnContentsChange(int from, int /*charsRemoved*/, int charsAdded) {
  const int oldCount = static_cast<int>(fBlocks.size());
  const int newCount = fDocument.blockCount();
  QTextBlock first = fDocument.findBlock(from);
  if (!first.isValid()) first = fDocument.lastBlock();
  QTextBlock last = fDocument.findBlock(from + charsAdded);
  if (!last.isValid()) last = fDocument.lastBlock();
  const int firstNumber = first.blockNumber();
  const int touchedNew = last.blockNumber() - firstNumber + 1;
  // Blocks after the touched ones are the old ones, moved: the old touched range is as
  // much longer as the document lost blocks.
  const int touchedOld = touchedNew + oldCount - newCount;
  // An empty or overrunning range means the report does not match the stored blocks, so everything
  // is recounted.
  if (touchedNew < 1 || touchedOld < 1 || firstNumber + touchedOld > oldCount) {
    Rebuild();
    return;
  }
  Replace(firstNumber, touchedOld, touchedNew);
}

// The new blocks are measured before anything is changed. If the document holds fewer blocks than
// expected, the stored state is left alone and rebuilt instead.
void TTextStats::Replace(int first, int oldCount, int newCount) {
  std::vector<TBlockInfo> fresh;
  fresh.reserve(static_cast<std::size_t>(newCount));
  QTextBlock block = fDocument.findBlockByNumber(first);
  for (int i = 0; i < newCount && block.isValid(); ++i, block = block.next()) fresh.push_back(Measure(block));
  if (static_cast<int>(fresh.size()) != newCount) {
    Rebuild();
    return;
  }

  for (int i = first; i < first + oldCount; ++i) {
    if (fBlocks[static_cast<std::size_t>(i)].startsWithMarker) --fStartCount;
  }
  for (const TBlockInfo& info : fresh) {
    if (info.startsWithMarker) ++fStartCount;
  }

  // Marker blocks: drop the old range, move the later ones, add the new range.
  auto from = std::lower_bound(fMarkerBlocks.begin(), fMarkerBlocks.end(), first);
  auto to = std::lower_bound(from, fMarkerBlocks.end(), first + oldCount);
  const int shift = newCount - oldCount;
  for (auto it = to; it != fMarkerBlocks.end(); ++it) *it += shift;
  std::vector<int> added;
  for (int i = 0; i < newCount; ++i) {
    if (fresh[static_cast<std::size_t>(i)].holdsMarker) added.push_back(first + i);
  }
  // Sort order is kept: added numbers lie in [first, first + newCount), and every shifted number
  // is at least first + newCount.
  from = fMarkerBlocks.erase(from, to);
  fMarkerBlocks.insert(from, added.begin(), added.end());

  const auto firstIt = fBlocks.begin() + first;
  // When the block count is unchanged, tree nodes are updated one per changed block. Otherwise
  // indices move, and the tree is rebuilt in one linear pass.
  if (oldCount == newCount) {
    for (int i = 0; i < newCount; ++i) {
      const std::size_t at = static_cast<std::size_t>(first + i);
      const std::int64_t delta = std::int64_t{fresh[static_cast<std::size_t>(i)].bytes} - fBlocks[at].bytes;
      fBlocks[at] = fresh[static_cast<std::size_t>(i)];
      if (delta != 0) TreeAdd(first + i, delta);
    }
  } else {
    fBlocks.erase(firstIt, firstIt + oldCount);
    fBlocks.insert(fBlocks.begin() + first, fresh.begin(), fresh.end());
    BuildTree();
  }
}

// Linear Fenwick build: i & (~i + 1) is i's lowest set bit, so each node passes its sum to its
// parent. For example, node 6 passes its sum to 8.
void TTextStats::BuildTree() {
  const std::size_t n = fBlocks.size();
  fTree.assign(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    fTree[i] += fBlocks[i - 1].bytes;
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) fTree[parent] += fTree[i];
  }
}

// Block index is 0-based, while tree nodes are 1-based.
void TTextStats::TreeAdd(int index, std::int64_t delta) {
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < fTree.size(); i += i & (~i + 1))
    fTree[i] += delta;
}

// Sums the first `count` blocks. For count 6, it adds fTree[6] (blocks 5–6) and fTree[4] (blocks
// 1–4).
std::int64_t TTextStats::TreePrefix(int count) const {
  std::int64_t sum = 0;
  for (std::size_t i = static_cast<std::size_t>(count); i > 0; i -= i & (~i + 1)) sum += fTree[i];
  return sum;
}

// n blocks have n − 1 line breaks, each counted as 2 bytes, matching ScanBytes.
std::int64_t TTextStats::TotalBytes() const {
  EnsureInStep();
  const int n = static_cast<int>(fBlocks.size());
  return TreePrefix(n) + 2 * std::int64_t{n - 1};
}

// The offset is clamped below block.length(), which includes the block's separator. The result is
// the earlier blocks' bytes, 2 per earlier break, and the bytes before the offset. Example: ascii
// offset 3 in block 2, with blocks of 5 and 4 bytes, gives 9 + 4 + 3 = 16.
std::int64_t TTextStats::BytesBefore(int position) const {
  QTextBlock block = fDocument.findBlock(position);
  if (!block.isValid()) return TotalBytes();
  const int number = block.blockNumber();
  const int offset = std::clamp(position - block.position(), 0, block.length() - 1);
  const TBlockInfo& info = fBlocks[static_cast<std::size_t>(number)];
  std::int64_t inBlock = offset;
  if (!info.ascii) {
    const QString text = block.text();
    inBlock = Utf8Length(text.constData(), std::min<qsizetype>(offset, text.size()));
  }
  return TreePrefix(number) + 2 * std::int64_t{number} + inBlock;
}

// minmax makes the result the same in either argument order. EnsureInStep runs before BytesBefore,
// which does not check on its own.
std::int64_t TTextStats::BytesBetween(int positionA, int positionB) const {
  if (positionA == positionB) return 0;
  EnsureInStep();
  const auto [low, high] = std::minmax(positionA, positionB);
  return BytesBefore(high) - BytesBefore(low);
}

// Unwrapped, the stored count of marker-first blocks answers directly. Wrapped, every marker
// occurrence in a listed block is checked for a display-line start, stopping at the second.
bool TTextStats::HoldsBlock(bool wrapped) const {
  EnsureInStep();
  if (!wrapped) return fStartCount >= 2;
  int found = 0;
  for (const int number : fMarkerBlocks) {
    const QTextBlock block = fDocument.findBlockByNumber(number);
    const QString text = block.text();
    for (qsizetype at = text.indexOf(kMarker); at >= 0; at = text.indexOf(kMarker, at + kMarker.size())) {
      if ((at == 0 || DisplayLineStartsAt(block, static_cast<int>(at))) && ++found == 2) return true;
    }
  }
  return false;
}

// Same byte rule as TotalBytes, computed by encoding each block.
std::int64_t TTextStats::ScanBytes(const QTextDocument& document) {
  std::int64_t bytes = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    bytes += block.text().toUtf8().size();
    if (block.next().isValid()) bytes += 2;
  }
  return bytes;
}

// Wrapped mode lays out each block first, so its lines exist before their starts are tested for
// the marker.
bool TTextStats::ScanHoldsBlock(const QTextDocument& document, bool wrapped) {
  int found = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    if (!wrapped) {
      if (text.startsWith(kMarker) && ++found == 2) return true;
      continue;
    }
    document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      if (QStringView(text).mid(layout->lineAt(i).textStart()).startsWith(kMarker) && ++found == 2)
        return true;
    }
  }
  return false;
}

}  // namespace shs::ui
