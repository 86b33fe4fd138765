// Writes the simple uppercase mapping of ICU as a C++ table for the browser build, which has
// no ICU: one {code point, capital} pair for every code point whose capital differs, sorted.
//
//   UppercaseTable OUT.inc
#include <unicode/uchar.h>
#include <unicode/uversion.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: UppercaseTable OUT.inc\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 2;
  }
  std::fprintf(out, "// Made by web/tools/UppercaseTable from ICU %s (Unicode %s): do not edit.\n", U_ICU_VERSION,
               U_UNICODE_VERSION);
  int pairs = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    const UChar32 capital = u_toupper(c);
    if (capital == c) continue;
    std::fprintf(out, "{0x%X, 0x%X},\n", static_cast<unsigned>(c), static_cast<unsigned>(capital));
    ++pairs;
  }
  if (std::fclose(out) != 0 || pairs == 0) {
    std::fprintf(stderr, "UppercaseTable: %s not written\n", argv[1]);
    return 2;
  }
  return 0;
}
