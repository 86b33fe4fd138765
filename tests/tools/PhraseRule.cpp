// The phrase rules of the native engine, for the page's tests to compare with its own: reads
// phrases from standard input, one a line as the hexadecimal of their bytes, and writes for
// each a line: "U" when the phrase holds a code point that Unicode 15.0 does not assign, else
// "-"; then the canonical form (UTF-8) and the bytes a block of methods 0 to 2 stores, each in
// hexadecimal.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/Phrase.h"
#include "engine/internal/PhraseForms.h"

namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
  return out;
}

std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string bytes = FromHex(line);
    const shs::TTypedPhrase phrase(bytes);
    std::cout << (shs::PhraseHoldsUnassignedCharacter(phrase) ? 'U' : '-') << ' '
              << Hex(shs::PhraseCapitals(phrase).View()) << ' ' << Hex(shs::PhraseBlockBytes(phrase).View())
              << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
