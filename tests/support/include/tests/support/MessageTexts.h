// The texts that Encrypt and Decrypt show, in the window and from shs, written out as the user
// reads them. Tests compare with these, never with the engine's own constants, so a changed
// word in the program shows up as a failing test. No Qt.
#pragma once

#include <string>
#include <string_view>

namespace shs::test_support::texts {

using namespace std::string_view_literals;

inline constexpr auto kNoTextToEncrypt = "There is no text to encrypt."sv;
inline constexpr auto kTextTooLong = "The amount of text to encrypt cannot exceed 22,528 bytes."sv;
inline constexpr auto kPhrasesDoNotMatch = "The phrases entered do not match."sv;
inline constexpr auto kPhraseTooLong =
    "The phrase cannot exceed 45 characters (45 bytes of UTF-8 when it holds a character that "
    "Windows-1252 lacks)."sv;

inline constexpr auto kPromptEncrypt = "Enter a phrase to password-protect (if desired):"sv;
inline constexpr auto kPromptConfirm = "Re-enter phrase to confirm:"sv;
inline constexpr auto kPromptDecrypt = "This text is password-protected.  Enter phrase:"sv;
inline constexpr auto kPromptStrong = "Enter a phrase for strong encryption:"sv;
inline constexpr auto kPhraseRefusedCharacter =
    "The phrase holds a control character (such as a tab or a zero byte) or a byte-order mark, which "
    "cannot be typed as a phrase."sv;
inline constexpr auto kPhraseUnassignedCharacter =
    "The phrase holds a character that Unicode 15.0 does not define, so it cannot be used in a "
    "phrase: a phrase must mean the same on every computer."sv;
// What the progress box says while a key is derived.
inline constexpr auto kProgressReading = "Checking the phrase..."sv;
inline constexpr auto kProgressWriting = "Encrypting..."sv;
inline constexpr auto kProgressFinishing = "Finishing the last try..."sv;

inline constexpr auto kNoTextToDecrypt = "There is no text to decrypt."sv;
inline constexpr auto kNoBlock =
    "The header and footer lines are not present.  This text does not appear to be encrypted."sv;
inline constexpr auto kNotValid = "The header line is not valid.  Unable to decrypt this text."sv;
inline constexpr auto kPhraseMismatch =
    "The phrase given does not match the phrase used to password-protect the text."sv;
inline constexpr auto kTerminated =
    "The encrypted text has terminated unexpectedly.  The decrypted text is incomplete and possibly "
    "contains errors."sv;
inline constexpr auto kCheckValueMissing =
    "CRC information was not present in the encrypted text.  Unable to verify that the encrypted text "
    "was error-free."sv;
inline constexpr auto kCheckValueWrong = "CRC error.  Errors were present in the encrypted text."sv;

inline constexpr auto kStrongNeedsPhrase = "Strong encryption needs a phrase."sv;
inline constexpr auto kStrongTerminated =
    "The encrypted text has terminated unexpectedly.  Nothing was decrypted."sv;
inline constexpr auto kStrongDamaged =
    "CRC error.  The encrypted text was damaged, so it cannot be decrypted."sv;
inline constexpr auto kStrongMismatch =
    "The phrase given does not match, or the encrypted text was changed after it was encrypted."sv;

// The refusal of a block whose method this version cannot read; `version` as shown ("1.23").
inline std::string MethodTooHigh(std::string_view version) {
  return "This version of Shroudscript cannot handle the encryption method used to encrypt this text.  "
         "You should try using Shroudscript version " +
         std::string(version) + " or higher.";
}

}  // namespace shs::test_support::texts
