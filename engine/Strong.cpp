#include "engine/Strong.h"

#include <sodium.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstring>
#include <vector>

#include "engine/Arithmetic.h"
#include "engine/Block.h"
#include "engine/GroupCodec.h"
#include "engine/Phrase.h"
#include "engine/internal/Crc16.h"
#include "engine/internal/ReadSteps.h"

namespace shs {
namespace {

constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
static_assert(kKeyBytes == 32);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == kStrongNonceBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kStrongTagBytes);
static_assert(crypto_pwhash_SALTBYTES == kStrongSaltBytes);

constexpr std::string_view kStrongParameterPrefix = "ShS/0200/03/0/";
static_assert(kStrongParameterPrefix.starts_with(kMarker));

void StartSodium() {
  static const int started = sodium_init();
  if (started < 0) throw EngineError("The cryptography library cannot start");
}

// Bytes that are wiped when they go, and kept out of swap where the system allows it.
class TSecretBytes {
 public:
  explicit TSecretBytes(std::size_t size) : fBytes(size) {
    fLocked = size > 0 && sodium_mlock(fBytes.data(), size) == 0;
  }
  explicit TSecretBytes(std::string_view bytes) : TSecretBytes(bytes.size()) {
    if (!bytes.empty()) std::memcpy(fBytes.data(), bytes.data(), bytes.size());
  }
  ~TSecretBytes() {
    if (fBytes.empty()) return;
    sodium_memzero(fBytes.data(), fBytes.size());
    if (fLocked) sodium_munlock(fBytes.data(), fBytes.size());
  }
  TSecretBytes(const TSecretBytes&) = delete;
  TSecretBytes& operator=(const TSecretBytes&) = delete;

  unsigned char* Data() { return fBytes.data(); }
  const unsigned char* Data() const { return fBytes.data(); }
  std::size_t Size() const { return fBytes.size(); }

 private:
  std::vector<unsigned char> fBytes;
  bool fLocked = false;
};

// Wipes a string that held a secret before it goes.
void Wipe(std::string& secret) {
  if (!secret.empty()) sodium_memzero(secret.data(), secret.size());
  secret.clear();
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The key for the phrase as typed and the salt at the given cost; the phrase's strong form
// lives only in wiped memory.
void DeriveKey(TSecretBytes& key, std::string_view phraseUtf8, const unsigned char* salt,
               const TStrongCost& cost) {
  StartSodium();
  std::string bytes = StrongPhraseBytes(phraseUtf8);
  const TSecretBytes phrase(bytes);
  Wipe(bytes);
  const std::size_t memoryBytes = std::size_t{1024} << cost.memoryLog2KiB;
  // An empty phrase opens nothing, but it is still tried: with a valid pointer.
  const char* password = phrase.Size() > 0 ? reinterpret_cast<const char*>(phrase.Data()) : "";
  if (crypto_pwhash(key.Data(), key.Size(), password, phrase.Size(), salt, cost.passes, memoryBytes,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw EngineError("Not enough memory to derive the key from the phrase");
  }
}

// The associated data: the parameter line as written and data bytes 0 to 42.
std::string AssociatedData(std::string_view parameterLine, std::string_view header) {
  std::string ad(parameterLine);
  ad.append(header.substr(0, kStrongHeaderBytes));
  return ad;
}

}  // namespace

std::string StrongPhraseBytes(std::string_view phraseUtf8) {
  const std::string capitals = PhraseCapitals(phraseUtf8);
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  std::vector<UChar> utf16(capitals.size() + 1);
  std::int32_t utf16Length = 0;
  u_strFromUTF8(utf16.data(), static_cast<std::int32_t>(utf16.size()), &utf16Length, capitals.data(),
                static_cast<std::int32_t>(capitals.size()), &status);
  // NFC of a phrase is never longer than three times its UTF-16 form.
  std::vector<UChar> normal(static_cast<std::size_t>(utf16Length) * 3 + 1);
  const std::int32_t normalLength = unorm2_normalize(nfc, utf16.data(), utf16Length, normal.data(),
                                                     static_cast<std::int32_t>(normal.size()), &status);
  std::string out(static_cast<std::size_t>(normalLength) * 3 + 1, '\0');
  std::int32_t outLength = 0;
  u_strToUTF8(out.data(), static_cast<std::int32_t>(out.size()), &outLength, normal.data(), normalLength,
              &status);
  std::memset(utf16.data(), 0, utf16.size() * sizeof(UChar));
  std::memset(normal.data(), 0, normal.size() * sizeof(UChar));
  if (U_FAILURE(status)) throw EngineError("The phrase cannot be normalised");
  out.resize(static_cast<std::size_t>(outLength));
  return out;
}

std::string WriteStrongBlock(std::string_view text, std::string_view phraseUtf8,
                             const TStrongOptions& options) {
  StartSodium();
  const TStrongCost& cost = options.cost;

  // Data bytes 0 to 42: scheme, cost, salt, nonce.
  std::string data(kStrongHeaderBytes, '\0');
  data[0] = static_cast<char>(kStrongScheme);
  data[1] = static_cast<char>(cost.passes);
  data[2] = static_cast<char>(cost.memoryLog2KiB);
  auto* salt = reinterpret_cast<unsigned char*>(data.data() + 3);
  auto* nonce = salt + kStrongSaltBytes;
  if (options.fixedRandom) {
    std::memcpy(salt, options.fixedRandom->salt.data(), kStrongSaltBytes);
    std::memcpy(nonce, options.fixedRandom->nonce.data(), kStrongNonceBytes);
  } else {
    randombytes_buf(salt, kStrongSaltBytes);
    randombytes_buf(nonce, kStrongNonceBytes);
  }

  const std::string parameterLine = std::string(kStrongParameterPrefix) + std::to_string(text.size());
  const std::string ad = AssociatedData(parameterLine, data);

  TSecretBytes key(kKeyBytes);
  DeriveKey(key, phraseUtf8, salt, cost);
  data.resize(kStrongHeaderBytes + text.size() + kStrongTagBytes);
  unsigned long long sealedLength = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      reinterpret_cast<unsigned char*>(data.data() + kStrongHeaderBytes), &sealedLength, Bytes(text),
      text.size(), Bytes(ad), ad.size(), nullptr, nonce, key.Data());

  // The groups: three data bytes each, the last filled up with spaces, 16 to a line.
  data.resize((data.size() + 2) / 3 * 3, ' ');
  const std::size_t groups = data.size() / 3;
  std::string block;
  block.reserve(2 * (kHeaderLine.size() + 2) + parameterLine.size() + groups * 4 + groups / 16 * 3 + 16);
  block.append(kHeaderLine).append(kCrLf).append(parameterLine).append(kCrLf);
  std::uint16_t crc = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    if (g % kGroupsPerLine == 0) {
      if (g > 0) block.append(kCrLf);
      block.push_back('C');
    }
    const Group group{static_cast<std::uint8_t>(data[3 * g]), static_cast<std::uint8_t>(data[3 * g + 1]),
                      static_cast<std::uint8_t>(data[3 * g + 2])};
    for (std::uint8_t b : group) crc = detail::Crc16Step(crc, b);
    const GroupChars chars = EncodeGroup(group, 2);
    block.append(chars.data(), chars.size());
  }
  block.append(kCrLf);
  block.append(kMarker).append(std::to_string(crc)).append(kCrLf);
  block.append(kFooterLine).append(kCrLf);
  return block;
}

namespace detail {

std::optional<TStrongCost> StrongCostOf(const BlockParameters& params, std::string_view firstDataLine,
                                        const TReadLimits& limits) {
  if (params.method != kStrongMethod || params.version < kStrongVersionField) return std::nullopt;
  if (firstDataLine.size() < 5) return std::nullopt;
  const Group first = DecodeGroup(firstDataLine.substr(1, 4), 2);
  if (first[0] != kStrongScheme) return std::nullopt;
  if (first[1] < 1 || first[1] > limits.maxPasses) return std::nullopt;
  if (first[2] < limits.minMemoryLog2KiB || first[2] > limits.maxMemoryLog2KiB) return std::nullopt;
  return TStrongCost{first[1], first[2]};
}

std::optional<std::string> ReadStrongData(std::string_view dataLines, const BlockParameters& params,
                                          TStrongDataStop& stop) {
  const std::int64_t groups =
      GroupCount(std::int64_t{params.textLength} + std::int64_t{kStrongOverheadBytes});
  std::string data;
  data.reserve(GroupBytesRoom(groups, dataLines));
  std::uint16_t crc = 0;
  const std::int64_t read = ReadGroups(dataLines, kFirstGroupColumn, groups, [&](std::string_view chars) {
    for (std::uint8_t b : DecodeGroup(chars, 2)) {
      crc = Crc16Step(crc, b);
      data.push_back(static_cast<char>(b));
    }
  });
  if (read < groups) {
    stop = TStrongDataStop::Terminated;
    return std::nullopt;
  }
  if (params.storedCheckValue != crc) {
    stop = TStrongDataStop::Damaged;
    return std::nullopt;
  }
  stop = TStrongDataStop::None;
  return data;
}

std::optional<std::string> OpenStrongData(std::string_view parameterLine, const BlockParameters& params,
                                          std::string_view data, std::string_view phraseUtf8) {
  const auto textLength = static_cast<std::size_t>(params.textLength);
  const std::string ad = AssociatedData(parameterLine, data);
  const auto* salt = Bytes(data) + 3;
  const auto* nonce = salt + kStrongSaltBytes;
  const TStrongCost cost{static_cast<std::uint8_t>(data[1]), static_cast<std::uint8_t>(data[2])};

  TSecretBytes key(kKeyBytes);
  DeriveKey(key, phraseUtf8, salt, cost);
  std::string text(textLength, '\0');
  unsigned long long openedLength = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(text.data()), &openedLength,
                                                 nullptr, Bytes(data) + kStrongHeaderBytes,
                                                 textLength + kStrongTagBytes, Bytes(ad), ad.size(), nonce,
                                                 key.Data()) != 0) {
    return std::nullopt;
  }
  return text;
}

}  // namespace detail
}  // namespace shs
