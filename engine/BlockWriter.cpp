#include <string>

#include "engine/Arithmetic.h"
#include "engine/Block.h"
#include "engine/GroupCodec.h"
#include "engine/Messages.h"

namespace shs {
namespace {

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append(kCrLf);
}

void AppendDecimal(std::string& out, long long value) { out.append(std::to_string(value)); }

}  // namespace

std::optional<std::string_view> CheckTextForEncrypt(std::string_view text) {
  if (text.empty()) return msg::kNoTextToEncrypt;
  if (text.size() > kMaxTextBytes) return msg::kTextTooLong;
  return std::nullopt;
}

std::string WriteBlock(std::string_view text, std::string_view phraseBytes, int method) {
  const std::size_t phraseGroups = (phraseBytes.size() + 2) / 3;
  const std::size_t textGroups = (text.size() + 2) / 3;
  const std::size_t groups = phraseGroups + textGroups;

  std::string block;
  block.reserve(2 * (kHeaderLine.size() + 2) + 64 + groups * 4 + (groups / kGroupsPerLine + 1) * 3);

  AppendLine(block, kHeaderLine);
  block.append("ShS/0123/");
  if (method >= 0 && method < 10) block.push_back('0');
  AppendDecimal(block, method);
  block.push_back('/');
  AppendDecimal(block, static_cast<long long>(phraseBytes.size()));
  block.push_back('/');
  AppendDecimal(block, static_cast<long long>(text.size()));
  block.append(kCrLf);

  TKeystream keystream;
  keystream.SeedFromPhrase(phraseBytes);

  std::string line = "C";
  line.reserve(kDataLineLength);
  auto appendGroup = [&](const Group& group) {
    const GroupChars chars = EncodeGroup(group, method);
    line.append(chars.data(), chars.size());
  };

  // Phrase groups: padding positions stay unencrypted spaces and draw no keystream byte.
  for (std::size_t i = 0; i < phraseBytes.size(); i += 3) {
    Group group{' ', ' ', ' '};
    for (std::size_t j = 0; j < 3 && i + j < phraseBytes.size(); ++j) {
      group[j] = static_cast<std::uint8_t>(phraseBytes[i + j]) ^ keystream.NextByte();
    }
    appendGroup(group);
  }

  // Text groups: the text and its terminating zero byte, from a keystream started over.
  keystream.SeedFromPhrase(phraseBytes);
  TCheckValue check;
  check.Begin();
  const std::size_t withTerminator = text.size() + 1;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    Group group{' ', ' ', ' '};
    for (std::size_t j = 0; j < 3 && i + j < withTerminator; ++j) {
      const std::uint8_t plain = i + j < text.size() ? static_cast<std::uint8_t>(text[i + j]) : 0;
      group[j] = plain ^ keystream.NextByte();
    }
    if (line.size() == static_cast<std::size_t>(kDataLineLength)) {
      AppendLine(block, line);
      line.resize(1);  // back to the leading "C"
    }
    appendGroup(group);
    check.AddGroup(method, group[0], group[1], group[2]);
  }
  if (line != "C") AppendLine(block, line);

  block.append("ShS/");
  AppendDecimal(block, check.Value());
  block.append(kCrLf);
  AppendLine(block, kFooterLine);
  return block;
}

}  // namespace shs
