#include <string>

#include "engine/Block.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/BlockLines.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/GroupCodec.h"

namespace shs {

std::string WriteBlock(std::string_view text, const TPhraseBytes& phrase, int method) {
  const std::string_view phraseBytes = phrase.View();
  const std::size_t groups = (phraseBytes.size() + 2) / 3 + (text.size() + 2) / 3;

  std::string parameterLine(kMarker);
  parameterLine.append("0123/");  // version 1.23
  if (method >= 0 && method < 10) parameterLine.push_back('0');
  parameterLine.append(std::to_string(method)).push_back('/');
  parameterLine.append(std::to_string(phraseBytes.size())).push_back('/');
  parameterLine.append(std::to_string(text.size()));
  detail::TBlockLines lines(parameterLine, groups);

  TKeystream keystream;
  keystream.SeedFromPhrase(phraseBytes);

  // Phrase groups, all on the first line: padding positions stay unencrypted spaces and draw
  // no keystream byte.
  for (std::size_t i = 0; i < phraseBytes.size(); i += 3) {
    Group group{' ', ' ', ' '};
    for (std::size_t j = 0; j < 3 && i + j < phraseBytes.size(); ++j) {
      group[j] = static_cast<std::uint8_t>(phraseBytes[i + j]) ^ keystream.NextByte();
    }
    lines.AddGroup(EncodeGroup(group, method));
  }

  // Text groups: the text and its terminating zero byte, from a keystream started over.
  keystream.SeedFromPhrase(phraseBytes);
  TCheckValue check;
  check.Begin();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size(); i += 3) {
    Group group{' ', ' ', ' '};
    if (i + 3 <= text.size()) {
      group[0] = bytes[i] ^ keystream.NextByte();
      group[1] = bytes[i + 1] ^ keystream.NextByte();
      group[2] = bytes[i + 2] ^ keystream.NextByte();
    } else {
      // The last group: the remaining bytes, then the zero byte; a third position left over
      // is padding.
      for (std::size_t j = 0; j < 3 && i + j <= text.size(); ++j) {
        const std::uint8_t plain = i + j < text.size() ? bytes[i + j] : 0;
        group[j] = plain ^ keystream.NextByte();
      }
    }
    lines.AddGroup(EncodeGroup(group, method));
    check.AddGroup(method, group[0], group[1], group[2]);
  }
  return std::move(lines).Finish(check.Value());
}

}  // namespace shs
