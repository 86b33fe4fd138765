// The texts that the engine's callers show. The window and shs use the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace shs::msg {

inline constexpr std::string_view kNoTextToEncrypt = "There is no text to encrypt.";
inline constexpr std::string_view kTextTooLong = "The amount of text to encrypt cannot exceed 22,528 bytes.";
inline constexpr std::string_view kAlreadyEncrypted =
    "This text is already encrypted.  Are you sure you want to encrypt it again?";
inline constexpr std::string_view kPhrasesDoNotMatch = "The phrases entered do not match.";

inline constexpr std::string_view kPhraseRefusedCharacter =
    "The phrase holds a control character (such as a tab or a zero byte) or a byte-order mark, which "
    "cannot be typed as a phrase.";

inline constexpr std::string_view kPhraseUnassignedCharacter =
    "The phrase holds a character that Unicode 15.0 does not define, so it cannot be used in a "
    "phrase: a phrase must mean the same on every computer.";

inline constexpr std::string_view kPhraseTooLong =
    "The phrase cannot exceed 45 characters (45 bytes of UTF-8 when it holds a character that "
    "Windows-1252 lacks).";

inline constexpr std::string_view kPromptEncrypt = "Enter a phrase to password-protect (if desired):";
inline constexpr std::string_view kPromptConfirm = "Re-enter phrase to confirm:";
inline constexpr std::string_view kPromptDecrypt = "This text is password-protected.  Enter phrase:";
inline constexpr std::string_view kPromptStrong = "Enter a phrase for strong encryption:";

inline constexpr std::string_view kNoTextToDecrypt = "There is no text to decrypt.";
inline constexpr std::string_view kNoBlock =
    "The header and footer lines are not present.  This text does not appear to be encrypted.";
inline constexpr std::string_view kParameterLineNotValid =
    "The header line is not valid.  Unable to decrypt this text.";
inline constexpr std::string_view kPhraseMismatch =
    "The phrase given does not match the phrase used to password-protect the text.";
inline constexpr std::string_view kTerminatedUnexpectedly =
    "The encrypted text has terminated unexpectedly.  The decrypted text is incomplete and possibly "
    "contains errors.";
inline constexpr std::string_view kCheckValueMissing =
    "CRC information was not present in the encrypted text.  Unable to verify that the encrypted "
    "text was error-free.";
inline constexpr std::string_view kCheckValueWrong = "CRC error.  Errors were present in the encrypted text.";

// Strong encryption (method 03).
inline constexpr std::string_view kStrongNeedsPhrase = "Strong encryption needs a phrase.";
inline constexpr std::string_view kStrongTerminated =
    "The encrypted text has terminated unexpectedly.  Nothing was decrypted.";
inline constexpr std::string_view kStrongDamaged =
    "CRC error.  The encrypted text was damaged, so it cannot be decrypted.";
inline constexpr std::string_view kStrongMismatch =
    "The phrase given does not match, or the encrypted text was changed after it was encrypted.";

// What the window shows while a key is derived from a phrase.
inline constexpr std::string_view kProgressReading = "Checking the phrase...";
inline constexpr std::string_view kProgressWriting = "Encrypting...";
// ... and while a new derivation waits for a cancelled one to end.
inline constexpr std::string_view kProgressFinishing = "Finishing the last try...";

// What a failure that no message foresaw says, for the window's general error box and shs
// alike, without the final full stop: "Out of memory", the failure's own text, or "Unknown
// failure" for what is not a standard exception.
[[nodiscard]] std::string FailureText(const std::exception_ptr& failure);

// What the editor says when a text it is given (`source`: "file", "decrypted text") holds a zero
// byte: it shows the text up to the byte, and says how many bytes after it were left out.
[[nodiscard]] std::string ZeroByteLeftOut(std::string_view source, std::size_t bytesAfterZero);

// "This version of Shroudscript cannot handle ... version <1.23> or higher."
[[nodiscard]] std::string MethodTooHigh(std::int32_t versionField);

}  // namespace shs::msg
