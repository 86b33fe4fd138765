/*
 * Writes and reads the strong (method 3) block. Its data area holds a scheme byte, the pass count,
 * the memory exponent, the salt, the nonce and the sealed text, padded with spaces to whole groups
 * of three and written as encoded groups with a running CRC-16. The key comes from the phrase, the
 * salt and the cost, and the parameter line plus header bytes are sealed as associated data.
 * Reading runs in order: IsStrongBlock picks the block, ReadStrongData checks it, and only data it
 * passes with no stop reaches OpenStrongData.
 */
#include "engine/Strong.h"

#include <algorithm>
#include <cstring>

#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/BlockLines.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/Crc16.h"
#include "engine/internal/GroupCodec.h"
#include "engine/internal/PhraseForms.h"
#include "engine/internal/Primitives.h"
#include "engine/internal/ReadSteps.h"

namespace shs {
namespace {

static_assert(platform::kNonceBytes == kStrongNonceBytes);
static_assert(platform::kTagBytes == kStrongTagBytes);
static_assert(platform::kSaltBytes == kStrongSaltBytes);

// The salt follows the scheme, passes and memory bytes; the nonce follows the salt, and the sealed
// text starts at kStrongHeaderBytes.
constexpr std::size_t kSaltOffset = 3;
constexpr std::size_t kNonceOffset = kSaltOffset + kStrongSaltBytes;

// The parameter line as the writer writes it: "ShS/", the version as (at least) four digits,
// "/03/0/", the text length in decimal.
std::string ParameterLine(std::int32_t versionField, std::size_t textLength) {
  std::string version = std::to_string(versionField);
  // Pads to four digits and no more: 12 becomes "0012", while 12345 stays five digits.
  if (version.size() < 4) version.insert(0, 4 - version.size(), '0');
  std::string line(kMarker);
  line.append(version).append("/03/0/").append(std::to_string(textLength));
  return line;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
unsigned char* Bytes(TSecretBytes& s) { return reinterpret_cast<unsigned char*>(s.Data()); }

// The key for the phrase and the salt at the given cost.
TSecretBytes DeriveKey(const TPhrase& phrase, const unsigned char* salt, const TStrongCost& cost) {
  const TSecretBytes password = StrongPhraseBytes(phrase);
  TSecretBytes key(platform::kKeyBytes);
  // Gives the key its full length before platform::DeriveKey writes into it.
  key.Resize(platform::kKeyBytes);
  // The exponent counts KiB: 16 gives 1024 << 16 = 67,108,864 bytes.
  const std::size_t memoryBytes = std::size_t{1024} << cost.memoryLog2KiB;
  if (!platform::DeriveKey(Bytes(key), Bytes(password.View()), password.Size(), salt, cost.passes,
                           memoryBytes)) {
    throw EngineError("Not enough memory to derive the key from the phrase");
  }
  return key;
}

// The associated data: the parameter line and data bytes 0 to 42.
std::string AssociatedData(std::string_view parameterLine, std::string_view data) {
  std::string associated(parameterLine);
  // Binding these bytes to the tag means a changed text length, cost, salt or nonce makes Open
  // fail.
  associated.append(data.substr(0, kStrongHeaderBytes));
  return associated;
}

// The data bytes padded with spaces to whole groups.
std::size_t PaddedSize(std::size_t dataBytes) { return (dataBytes + 2) / 3 * 3; }

}  // namespace

TSecretBytes StrongPhraseBytes(const TPhrase& phrase) { return PhraseCapitals(phrase); }

TSecretBytes StrongPhraseBytes(TTypedPhrase phrase) { return StrongPhraseBytes(TPhrase(phrase)); }

std::string WriteStrongBlock(std::string_view text, TTypedPhrase phrase, const TStrongOptions& options) {
  return WriteStrongBlock(text, TPhrase(phrase), options);
}

std::string WriteStrongBlock(std::string_view text, const TPhrase& phrase, const TStrongOptions& options) {
  const TStrongCost& cost = options.cost;
  // Every data byte at its final place before any pointer into them is taken: the buffer never
  // moves while libsodium reads or writes it.
  const std::size_t dataBytes = kStrongOverheadBytes + text.size();
  // The padding spaces stay after the sealed text and count in the CRC; 10 data bytes give (10 +
  // 2) / 3 * 3 = 12.
  std::string data(PaddedSize(dataBytes), ' ');
  data[0] = static_cast<char>(kStrongScheme);
  data[1] = static_cast<char>(cost.passes);
  data[2] = static_cast<char>(cost.memoryLog2KiB);
  unsigned char* salt = Bytes(data) + kSaltOffset;
  unsigned char* nonce = Bytes(data) + kNonceOffset;
  // Fixed salt and nonce from the options make the same text and phrase give the same block;
  // otherwise both are fresh random bytes.
  if (options.fixedRandom) {
    std::memcpy(salt, options.fixedRandom->salt.data(), kStrongSaltBytes);
    std::memcpy(nonce, options.fixedRandom->nonce.data(), kStrongNonceBytes);
  } else {
    platform::RandomBytes(salt, kStrongSaltBytes);
    platform::RandomBytes(nonce, kStrongNonceBytes);
  }

  const std::string parameterLine = ParameterLine(kStrongVersionField, text.size());
  // Built only after salt and nonce are in place, since the header bytes it copies include them.
  const std::string associated = AssociatedData(parameterLine, data);
  const TSecretBytes key = DeriveKey(phrase, salt, cost);
  platform::Seal(Bytes(data) + kStrongHeaderBytes, Bytes(text), text.size(), Bytes(associated),
                 associated.size(), nonce, Bytes(key.View()));

  // The groups: three data bytes each.
  const std::size_t groups = data.size() / 3;
  detail::TBlockLines lines(parameterLine, groups);
  std::uint16_t crc = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    const Group group{static_cast<std::uint8_t>(data[3 * g]), static_cast<std::uint8_t>(data[3 * g + 1]),
                      static_cast<std::uint8_t>(data[3 * g + 2])};
    // The CRC covers every data byte, padding included, and Finish writes it to the check line.
    for (std::uint8_t b : group) crc = detail::Crc16Step(crc, b);
    lines.AddGroup(EncodeGroup(group, 2));
  }
  return std::move(lines).Finish(crc);
}

namespace detail {

std::optional<TStrongCost> StrongCostOf(const Group& first, const TReadLimits& limits) {
  // The first group is a strong header only when the scheme matches, passes run from 1 to
  // maxPasses and the exponent lies within the limits.
  if (first[0] != kStrongScheme) return std::nullopt;
  if (first[1] < 1 || first[1] > limits.maxPasses) return std::nullopt;
  if (first[2] < limits.minMemoryLog2KiB || first[2] > limits.maxMemoryLog2KiB) return std::nullopt;
  return TStrongCost{first[1], first[2]};
}

bool IsStrongBlock(const BlockParameters& params, std::string_view firstDataLine, const TReadLimits& limits) {
  if (params.method != kStrongMethod || params.version < kStrongVersionField) return false;
  if (params.version == kStrongVersionField) return true;
  // A later version of the same scheme is read when its first group says so.
  if (firstDataLine.size() < 5) return false;
  return StrongCostOf(DecodeGroup(firstDataLine.substr(1, 4), 2), limits).has_value();
}

TStrongData ReadStrongData(std::string_view dataLines, const BlockParameters& params,
                           const TReadLimits& limits) {
  TStrongData result;
  const std::int64_t dataBytes = std::int64_t{params.textLength} + std::int64_t{kStrongOverheadBytes};
  // Widened to 64 bits so a large textLength from the parameter line cannot overflow the sum.
  const std::int64_t groups = GroupCount(dataBytes);
  result.bytes.reserve(GroupBytesRoom(groups, dataLines));
  std::uint16_t crc = 0;
  const std::int64_t read = ReadGroups(dataLines, kFirstGroupColumn, groups, [&](std::string_view chars) {
    for (std::uint8_t b : DecodeGroup(chars, 2)) {
      crc = Crc16Step(crc, b);
      result.bytes.push_back(static_cast<char>(b));
    }
  });
  // Stops are checked in order: missing groups, a CRC mismatch, header bytes that fail
  // StrongCostOf, then padding that is not all spaces.
  if (read < groups) {
    result.stop = TStrongDataStop::Terminated;
  } else if (params.storedCheckValue != crc) {
    result.stop = TStrongDataStop::Damaged;
  } else if (const std::optional<TStrongCost> cost = StrongCostOf(
                 {static_cast<std::uint8_t>(result.bytes[0]), static_cast<std::uint8_t>(result.bytes[1]),
                  static_cast<std::uint8_t>(result.bytes[2])},
                 limits)) {
    result.cost = *cost;
    const std::string_view padding =
        std::string_view(result.bytes).substr(static_cast<std::size_t>(dataBytes));
    const bool spaces = std::all_of(padding.begin(), padding.end(), [](char c) { return c == ' '; });
    result.stop = spaces ? TStrongDataStop::None : TStrongDataStop::Damaged;
  } else {
    result.stop = TStrongDataStop::Unreadable;
  }
  // On any stop the bytes are dropped, so a caller never holds partial or unchecked data.
  if (result.stop != TStrongDataStop::None) result.bytes.clear();
  return result;
}

std::optional<std::string> OpenStrongData(const BlockParameters& params, const TStrongData& data,
                                          const TPhrase& phrase) {
  const auto textLength = static_cast<std::size_t>(params.textLength);
  // The parameter line is rebuilt in the writer's form from the version and length read, so any
  // change to them makes the associated data differ.
  const std::string associated = AssociatedData(ParameterLine(params.version, textLength), data.bytes);
  const TSecretBytes key = DeriveKey(phrase, Bytes(data.bytes) + kSaltOffset, data.cost);
  std::string text(textLength, '\0');
  if (!platform::Open(Bytes(text), Bytes(data.bytes) + kStrongHeaderBytes, textLength + kStrongTagBytes,
                      Bytes(associated), associated.size(), Bytes(data.bytes) + kNonceOffset,
                      Bytes(key.View()))) {
    // A wrong phrase and a change to the sealed bytes or associated data fail here alike.
    return std::nullopt;
  }
  return text;
}

}  // namespace detail
}  // namespace shs
