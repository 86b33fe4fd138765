#include <cstring>
#include <string>

#include "engine/Arithmetic.h"
#include "engine/Block.h"
#include "engine/GroupCodec.h"

namespace shs {
namespace {

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append(kCrLf);
}

void AppendDecimal(std::string& out, long long value) { out.append(std::to_string(value)); }

}  // namespace

std::string WriteBlock(std::string_view text, const TPhraseBytes& phrase, int method) {
  const std::string_view phraseBytes = phrase.View();
  const std::size_t groups = (phraseBytes.size() + 2) / 3 + (text.size() + 2) / 3;

  std::string block;
  block.reserve(2 * (kHeaderLine.size() + 2) + 64 + groups * 4 + (groups / kGroupsPerLine + 2) * 3);
  AppendLine(block, kHeaderLine);
  block.append(kMarker).append("0123/");  // version 1.23
  if (method >= 0 && method < 10) block.push_back('0');
  AppendDecimal(block, method);
  block.push_back('/');
  AppendDecimal(block, static_cast<long long>(phraseBytes.size()));
  block.push_back('/');
  AppendDecimal(block, static_cast<long long>(text.size()));
  block.append(kCrLf);

  // The data lines are written straight into the block; this is room for every group plus
  // "C" and CR LF for each line.
  const std::size_t dataStart = block.size();
  block.resize(dataStart + groups * 4 + (groups / kGroupsPerLine + 2) * 3);
  char* out = block.data() + dataStart;
  char* lineStart = out;
  *out++ = 'C';
  const auto endLine = [&] {
    *out++ = '\r';
    *out++ = '\n';
  };
  const auto putGroup = [&](const Group& group) {
    const GroupChars chars = EncodeGroup(group, method);
    std::memcpy(out, chars.data(), chars.size());
    out += chars.size();
  };

  TKeystream keystream;
  keystream.SeedFromPhrase(phraseBytes);

  // Phrase groups, all on the first line: padding positions stay unencrypted spaces and draw
  // no keystream byte.
  for (std::size_t i = 0; i < phraseBytes.size(); i += 3) {
    Group group{' ', ' ', ' '};
    for (std::size_t j = 0; j < 3 && i + j < phraseBytes.size(); ++j) {
      group[j] = static_cast<std::uint8_t>(phraseBytes[i + j]) ^ keystream.NextByte();
    }
    putGroup(group);
  }

  // Text groups: the text and its terminating zero byte, from a keystream started over. A
  // line that is full is ended only when another group follows.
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
    if (out - lineStart == kDataLineLength) {
      endLine();
      lineStart = out;
      *out++ = 'C';
    }
    putGroup(group);
    check.AddGroup(method, group[0], group[1], group[2]);
  }
  if (out - lineStart > 1) {
    endLine();
  } else {
    out = lineStart;  // a line of just "C" is not written
  }
  block.resize(static_cast<std::size_t>(out - block.data()));

  block.append(kMarker);
  AppendDecimal(block, check.Value());
  block.append(kCrLf);
  AppendLine(block, kFooterLine);
  return block;
}

}  // namespace shs
