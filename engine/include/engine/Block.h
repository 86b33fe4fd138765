// The encrypted block: writing one, and reading one back step by step.
//
// A block is the header line, the parameter line "ShS/0123/MM/P/T", data lines of
// "C" + up to 16 groups, the check line "ShS/<value>" and the footer line, each ended
// by CR LF. Writing one is the workflow of Writer.h, reading one back that of Reader.h; this
// header has the pieces of the format that both and their users share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shs {

inline constexpr std::string_view kHeaderLine =
    "********************** START  Shroudscript **********************";
inline constexpr std::string_view kFooterLine =
    "**********************  END   Shroudscript **********************";
// The tag that begins the parameter line and the check line of every block.
inline constexpr std::string_view kMarker = "ShS/";
inline constexpr std::string_view kCrLf = "\r\n";

inline constexpr std::size_t kMaxTextBytes = 22528;
inline constexpr int kWriteMethod = 2;  // every block that Encrypt writes
inline constexpr int kHighestKeystreamMethod =
    2;  // the highest method read with the keystream (3 is Strong.h)
inline constexpr int kGroupsPerLine = 16;
inline constexpr int kDataLineLength = 65;  // "C" + 16 groups of 4

// --- Reading -----------------------------------------------------------------------

// The lines of a text, as views into it. Breaks are CR LF, a lone LF or a lone CR; a final
// break does not start another line ("a\r\n" is one line, "" is no line).
[[nodiscard]] std::vector<std::string_view> SplitLines(std::string_view text);

struct BlockParameters {
  std::int32_t version = 0;
  std::int32_t method = 0;
  std::int32_t phraseLength = 0;
  std::int32_t textLength = 0;
  std::int32_t storedCheckValue = 0;  // 0 means "not present"
};

enum class DecodeOutcome { Complete, Truncated };
enum class CheckJudgement { Verified, Missing, Wrong };

// A decrypted text and how its reading ended.
struct DecodedText {
  std::string bytes;  // the text; on Truncated, the bytes of the groups read so far
  DecodeOutcome outcome = DecodeOutcome::Complete;
  CheckJudgement check = CheckJudgement::Verified;  // meaningful only when Complete
  std::int32_t computedCheckValue = 0;
};

}  // namespace shs
