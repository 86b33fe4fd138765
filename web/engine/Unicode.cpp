// The phrase rules' Unicode operations in the browser: the same Unicode 15.0 data as the
// programs, in tables that web/tools/UnicodeTables.cpp makes from utf8proc at build time, so
// that the page gives every phrase the bytes shs and the window give it, whatever Unicode
// version the browser has. NFC here is the algorithm of Unicode's normalization forms over
// those tables: full canonical decomposition (the Hangul syllables by their formula), the
// canonical order of the marks, then canonical composition.
#include <algorithm>
#include <iterator>

#include "engine/EngineError.h"
#include "engine/Secret.h"
#include "engine/internal/Primitives.h"

namespace shs::platform {
namespace {

struct TPair {
  char32_t first;
  char32_t second;
};

struct TDecomposition {
  char32_t c;
  unsigned first;
  unsigned count;
};

struct TComposition {
  char32_t first;
  char32_t second;
  char32_t composite;
};

#include "UnicodeTables.inc"

constexpr auto kByFirst = [](const auto& a, const auto& b) { return a.first < b.first; };
static_assert(std::is_sorted(std::begin(kCapitals), std::end(kCapitals), kByFirst));
static_assert(std::is_sorted(std::begin(kAssigned), std::end(kAssigned), kByFirst));
static_assert(std::is_sorted(std::begin(kCombiningClass), std::end(kCombiningClass), kByFirst));

// The entry of a table sorted by code point for `c`, or nullptr.
template <class Entry, std::size_t N>
const Entry* Find(const Entry (&table)[N], char32_t c, char32_t Entry::*key) {
  const Entry* found = std::lower_bound(std::begin(table), std::end(table), c,
                                        [key](const Entry& entry, char32_t k) { return entry.*key < k; });
  return found != std::end(table) && found->*key == c ? found : nullptr;
}

unsigned CombiningClass(char32_t c) {
  const TPair* found = Find(kCombiningClass, c, &TPair::first);
  return found ? found->second : 0;
}

// Hangul syllables: 19 leading consonants, 21 vowels, 28 trailing consonants (the first none).
constexpr char32_t kSyllableBase = 0xAC00, kLeadBase = 0x1100, kVowelBase = 0x1161, kTrailBase = 0x11A7;
constexpr char32_t kLeads = 19, kVowels = 21, kTrails = 28, kSyllables = kLeads * kVowels * kTrails;

void AppendDecomposed(TSecret<char32_t>& out, char32_t c) {
  if (c >= kSyllableBase && c < kSyllableBase + kSyllables) {
    const char32_t index = c - kSyllableBase;
    out.Append(kLeadBase + index / (kVowels * kTrails));
    out.Append(kVowelBase + index % (kVowels * kTrails) / kTrails);
    if (index % kTrails != 0) out.Append(kTrailBase + index % kTrails);
    return;
  }
  if (const TDecomposition* found = Find(kDecomposition, c, &TDecomposition::c)) {
    for (unsigned i = 0; i < found->count; ++i) out.Append(kDecompositionChars[found->first + i]);
    return;
  }
  out.Append(c);
}

// The primary composite of the pair, or 0.
char32_t Composite(char32_t first, char32_t second) {
  if (first >= kLeadBase && first < kLeadBase + kLeads && second >= kVowelBase &&
      second < kVowelBase + kVowels)
    return kSyllableBase + ((first - kLeadBase) * kVowels + (second - kVowelBase)) * kTrails;
  if (first >= kSyllableBase && first < kSyllableBase + kSyllables &&
      (first - kSyllableBase) % kTrails == 0 && second > kTrailBase && second < kTrailBase + kTrails)
    return first + (second - kTrailBase);
  const TComposition* found =
      std::lower_bound(std::begin(kComposition), std::end(kComposition), TComposition{first, second, 0},
                       [](const TComposition& a, const TComposition& b) {
                         return a.first != b.first ? a.first < b.first : a.second < b.second;
                       });
  return found != std::end(kComposition) && found->first == first && found->second == second
             ? found->composite
             : 0;
}

}  // namespace

char32_t SimpleUppercase(char32_t c) {
  const TPair* found = Find(kCapitals, c, &TPair::first);
  return found ? found->second : c;
}

bool IsAssigned(char32_t c) {
  const TPair* after = std::upper_bound(std::begin(kAssigned), std::end(kAssigned), c,
                                        [](char32_t k, const TPair& range) { return k < range.first; });
  return after != std::begin(kAssigned) && c <= std::prev(after)->second;
}

std::size_t ComposeNfc(const char32_t* in, std::size_t size, char32_t* out, std::size_t room) {
  // A character decomposes into at most four; the Hangul syllables into three.
  TSecret<char32_t> chars(4 * size);
  for (std::size_t i = 0; i < size; ++i) AppendDecomposed(chars, in[i]);
  const std::size_t length = chars.Size();
  // The canonical order: each run of marks sorted by class, keeping the order within a class.
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned ccc = CombiningClass(chars[i]);
    if (ccc == 0) continue;
    for (std::size_t j = i; j > 0 && CombiningClass(chars[j - 1]) > ccc; --j)
      std::swap(chars[j], chars[j - 1]);
  }
  // The composition: each character joins the last starter when a primary composite of the two
  // exists and no character between them blocks it (one of the same class or a starter).
  std::size_t written = 0;
  std::size_t starter = 0;
  bool haveStarter = false;
  unsigned lastClass = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char32_t c = chars[i];
    const unsigned ccc = CombiningClass(c);
    if (haveStarter && (written == starter + 1 || (lastClass != 0 && lastClass < ccc))) {
      if (const char32_t composite = Composite(chars[starter], c)) {
        chars[starter] = composite;
        continue;
      }
    }
    if (ccc == 0) {
      starter = written;
      haveStarter = true;
    }
    lastClass = ccc;
    chars[written++] = c;
  }
  if (written > room) throw EngineError("The phrase cannot be normalised");
  std::copy(chars.Data(), chars.Data() + written, out);
  return written;
}

}  // namespace shs::platform
