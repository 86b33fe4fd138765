// The known-answer vectors of docs/vectors.json (described in docs/vectors.md), checked both
// ways: every block is written exactly as given and reads back to its text; every phrase takes
// its bytes; every reading ends as given (the text and its warning, a refusal, or a phrase
// that does not open the block).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/internal/BlockWriters.h"

namespace shs {
namespace {

using Json = nlohmann::json;

// Parses the vectors file once, on first use, and every later test shares the parsed tree. If the
// file cannot be opened this throws, which fails whichever test calls it first. The file macro is
// a string literal joined onto the message at compile time.
const Json& Vectors() {
  static const Json vectors = [] {
    std::ifstream file(SHS_VECTORS_FILE, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " SHS_VECTORS_FILE);
    return Json::parse(file);
  }();
  return vectors;
}

// Each pair of hex digits becomes one byte, so "4142" gives "AB". A trailing odd digit is dropped.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// A row's text: "text", or "text_hex" for bytes that are not UTF-8.
std::string TextOf(const Json& row) {
  // When a row has both fields, "text" wins.
  return row.contains("text") ? row["text"].get<std::string>() : FromHex(row["text_hex"].get<std::string>());
}

// Reads a fixed-size field given in hex, such as the strong salt or nonce. A wrong length is
// reported as a failure; the array is then cut at N or left zero past the bytes given.
template <std::size_t N>
std::array<std::uint8_t, N> BytesOf(const Json& hex) {
  const std::string bytes = FromHex(hex.get<std::string>());
  std::array<std::uint8_t, N> out{};
  EXPECT_EQ(bytes.size(), N);
  for (std::size_t i = 0; i < N && i < bytes.size(); ++i) out[i] = static_cast<std::uint8_t>(bytes[i]);
  return out;
}

// How a reading ended: the refusal before any phrase, the mismatch of the phrase given, or the
// text and its warning.
struct Outcome {
  // One of "refusal", "mismatch", "warning" or "text", compared with the row's "expect" string.
  std::string expect;
  std::string message;
  std::string text;
};

// Follows the reading order. A refusal is checked before any phrase, the phrase is tried only when
// the block needs one, and Finish runs only when nothing stopped the reading. The phrase passes
// through TTypedPhrase and TPhrase just as typed input would.
Outcome Read(const std::string& input, const std::string& phrase) {
  TBlockReading reading(input);
  if (reading.Refusal()) return {"refusal", *reading.Refusal(), ""};
  if (reading.NeedsPhrase()) {
    if (const auto mismatch = reading.TryPhrase(TPhrase(TTypedPhrase(phrase))))
      return {"mismatch", std::string(*mismatch), ""};
  }
  const DecodedText decoded = reading.Finish();
  const auto warning = ReadWarning(decoded);
  if (warning) return {"warning", std::string(*warning), decoded.bytes};
  return {"text", "", decoded.bytes};
}

// Guards the loops below, which would pass without checking anything on a missing or empty table.
TEST(Vectors, EveryTableHasRows) {
  for (const char* table : {"blocks", "phrases", "readings"}) {
    SCOPED_TRACE(table);
    ASSERT_TRUE(Vectors().contains(table));
    EXPECT_FALSE(Vectors()[table].empty());
  }
}

TEST(Vectors, BlocksAreWrittenAsGiven) {
  for (const Json& row : Vectors()["blocks"]) {
    SCOPED_TRACE(row["name"].get<std::string>());
    const std::string text = TextOf(row);
    const std::string phrase = row["phrase"];
    const int method = row["method"];
    std::string written;
    // A strong row fixes the cost, salt and nonce, so the random draw cannot change the output.
    // Other methods take the phrase's block bytes and the row's method number.
    if (method == 3) {
      TStrongOptions options;
      options.cost = {row["passes"].get<std::uint8_t>(), row["memory_log2_kib"].get<std::uint8_t>()};
      options.fixedRandom = TStrongFixedRandom{BytesOf<kStrongSaltBytes>(row["salt_hex"]),
                                               BytesOf<kStrongNonceBytes>(row["nonce_hex"])};
      written = WriteStrongBlock(text, TTypedPhrase(phrase), options);
    } else {
      written = WriteBlock(text, PhraseBlockBytes(TTypedPhrase(phrase)), method);
    }
    EXPECT_EQ(written, row["block"].get<std::string>());
  }
}

TEST(Vectors, BlocksOpenToTheirText) {
  for (const Json& row : Vectors()["blocks"]) {
    SCOPED_TRACE(row["name"].get<std::string>());
    const Outcome outcome = Read(row["block"], row["phrase"]);
    EXPECT_EQ(outcome.expect, "text") << outcome.message;
    EXPECT_EQ(outcome.text, TextOf(row));
  }
}

TEST(Vectors, PhrasesTakeTheirBytes) {
  for (const Json& row : Vectors()["phrases"]) {
    const std::string phrase = row["phrase"];
    SCOPED_TRACE(phrase);
    // A given refusal must match exactly, and a fitting phrase with no refusal listed must have
    // none. A phrase that does not fit and lists no refusal is not checked for one. The byte
    // fields are compared only when the row has them.
    EXPECT_EQ(PhraseFits(TTypedPhrase(phrase)), row["fits"].get<bool>());
    const std::optional<std::string_view> refusal = CheckPhrase(TTypedPhrase(phrase));
    if (row.contains("refusal")) {
      EXPECT_EQ(refusal, row["refusal"].get<std::string>());
    } else if (row["fits"].get<bool>()) {
      EXPECT_EQ(refusal, std::nullopt);
    }
    if (row.contains("block_bytes_hex")) {
      EXPECT_EQ(PhraseBlockBytes(TTypedPhrase(phrase)).View(),
                FromHex(row["block_bytes_hex"].get<std::string>()));
    }
    if (row.contains("password_hex")) {
      EXPECT_EQ(StrongPhraseBytes(TTypedPhrase(phrase)).View(),
                FromHex(row["password_hex"].get<std::string>()));
    }
  }
}

TEST(Vectors, ReadingsEndAsGiven) {
  for (const Json& row : Vectors()["readings"]) {
    SCOPED_TRACE(row["name"].get<std::string>());
    // A missing "phrase" or "message" counts as empty, so a row that expects plain text must end
    // with no message at all.
    const Outcome outcome = Read(row["input"], row.value("phrase", std::string()));
    EXPECT_EQ(outcome.expect, row["expect"].get<std::string>()) << outcome.message;
    EXPECT_EQ(outcome.message, row.value("message", std::string()));
    if (row.contains("text") || row.contains("text_hex")) {
      EXPECT_EQ(outcome.text, TextOf(row));
    }
  }
}

}  // namespace
}  // namespace shs
