// Writes the Unicode 15.0 data of the phrase rules as C++ tables for the browser build, from
// utf8proc on the build machine, the library that the programs use themselves:
//   kCapitals        {code point, capital} for every code point whose simple capital differs
//   kAssigned        {first, last} ranges of the code points that Unicode 15.0 assigns
//   kCombiningClass  {code point, class} for every code point whose class is not zero
//   kDecomposition   {code point, first, count} into kDecompositionChars: the full canonical
//                    decomposition of every code point that has one (not the Hangul syllables,
//                    which are decomposed by their formula)
//   kComposition     {first, second, composite}: the primary composites, sorted by the pair
// The capitals and the assigned code points follow the programs' own rules
// (engine/native/Unicode.cpp).
//
//   UnicodeTables OUT.inc
#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using TChars = std::vector<char32_t>;

constexpr auto kOptions = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

char32_t Capital(char32_t c) {
  if (c == 0xDF) return c;  // utf8proc gives U+1E9E, which UnicodeData.txt does not
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

bool IsAssigned(char32_t c) {
  const bool nonCharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
  return nonCharacter || utf8proc_category(static_cast<utf8proc_int32_t>(c)) != UTF8PROC_CATEGORY_CN;
}

int CombiningClass(char32_t c) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->combining_class;
}

TChars Decomposed(char32_t c) {
  utf8proc_int32_t out[16];
  int last = 0;
  const utf8proc_ssize_t n =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), out, 16, kOptions, &last);
  if (n < 1 || n > 16) std::exit(3);
  return TChars(out, out + n);
}

TChars Nfc(const TChars& chars) {
  std::vector<utf8proc_int32_t> buffer;
  for (char32_t c : chars)
    for (char32_t d : Decomposed(c)) buffer.push_back(static_cast<utf8proc_int32_t>(d));
  for (std::size_t i = 1; i < buffer.size(); ++i)  // canonical order
    for (std::size_t j = i;
         j > 0 && CombiningClass(buffer[j]) != 0 && CombiningClass(buffer[j - 1]) > CombiningClass(buffer[j]);
         --j)
      std::swap(buffer[j], buffer[j - 1]);
  const utf8proc_ssize_t n =
      utf8proc_normalize_utf32(buffer.data(), static_cast<utf8proc_ssize_t>(buffer.size()), kOptions);
  if (n < 0) std::exit(3);
  return TChars(buffer.begin(), buffer.begin() + n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: UnicodeTables OUT.inc\n");
    return 2;
  }
  std::vector<std::pair<char32_t, char32_t>> capitals, assigned, classes;
  std::vector<std::pair<char32_t, TChars>> decompositions;
  std::map<std::pair<char32_t, char32_t>, char32_t> compositions;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (Capital(c) != c) capitals.emplace_back(c, Capital(c));
    if (IsAssigned(c)) {
      if (!assigned.empty() && assigned.back().second + 1 == c)
        assigned.back().second = c;
      else
        assigned.emplace_back(c, c);
    }
    if (IsSurrogate(c)) continue;
    if (const int ccc = CombiningClass(c); ccc != 0) classes.emplace_back(c, static_cast<char32_t>(ccc));
    if (IsHangulSyllable(c)) continue;
    const TChars decomposed = Decomposed(c);
    if (decomposed == TChars{c}) continue;
    decompositions.emplace_back(c, decomposed);
    // A primary composite, one that composing its decomposition gives back, is made from the
    // composition of all but the last character of its decomposition and the last.
    if (decomposed.size() >= 2 && Nfc(decomposed) == TChars{c}) {
      const TChars first = Nfc(TChars(decomposed.begin(), decomposed.end() - 1));
      if (first.size() != 1) {
        std::fprintf(stderr, "UnicodeTables: U+%04X has no pair\n", static_cast<unsigned>(c));
        return 2;
      }
      compositions[{first[0], decomposed.back()}] = c;
    }
  }

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(out, "// Made by web/tools/UnicodeTables from utf8proc %s (Unicode %s): do not edit.\n",
               utf8proc_version(), utf8proc_unicode_version());
  std::fprintf(out, "constexpr TPair kCapitals[] = {\n");
  for (auto [c, capital] : capitals) std::fprintf(out, "{0x%X,0x%X},\n", unsigned(c), unsigned(capital));
  std::fprintf(out, "};\nconstexpr TPair kAssigned[] = {\n");
  for (auto [first, last] : assigned) std::fprintf(out, "{0x%X,0x%X},\n", unsigned(first), unsigned(last));
  std::fprintf(out, "};\nconstexpr TPair kCombiningClass[] = {\n");
  for (auto [c, ccc] : classes) std::fprintf(out, "{0x%X,%u},\n", unsigned(c), unsigned(ccc));
  std::fprintf(out, "};\nconstexpr char32_t kDecompositionChars[] = {\n");
  for (const auto& [c, chars] : decompositions) {
    for (char32_t d : chars) std::fprintf(out, "0x%X,", unsigned(d));
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "};\nconstexpr TDecomposition kDecomposition[] = {\n");
  unsigned offset = 0;
  for (const auto& [c, chars] : decompositions) {
    std::fprintf(out, "{0x%X,%u,%u},\n", unsigned(c), offset, unsigned(chars.size()));
    offset += static_cast<unsigned>(chars.size());
  }
  std::fprintf(out, "};\nconstexpr TComposition kComposition[] = {\n");
  for (const auto& [pair, composite] : compositions)
    std::fprintf(out, "{0x%X,0x%X,0x%X},\n", unsigned(pair.first), unsigned(pair.second),
                 unsigned(composite));
  std::fprintf(out, "};\n");
  if (std::fclose(out) != 0 || capitals.empty() || compositions.empty()) {
    std::fprintf(stderr, "UnicodeTables: %s not written\n", argv[1]);
    return 2;
  }
  return 0;
}
