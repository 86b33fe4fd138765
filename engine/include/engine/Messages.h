// The texts that the engine's callers show. The window and shs use the same ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace shs::msg {

// Every message as X(its constant, its text). The constants below and kMessages, the table
// that the browser page's bindings hand to JavaScript, are both made from this one list.
#define SHS_MESSAGES(X)                                                                                   \
  X(kNoTextToEncrypt, "There is no text to encrypt.")                                                     \
  X(kTextTooLong, "The amount of text to encrypt cannot exceed 22,528 bytes.")                            \
  X(kAlreadyEncrypted, "This text is already encrypted.  Are you sure you want to encrypt it again?")     \
  X(kPhrasesDoNotMatch, "The phrases entered do not match.")                                              \
  X(kPhraseRefusedCharacter,                                                                              \
    "The phrase holds a control character (such as a tab or a zero byte) or a byte-order mark, "          \
    "which cannot be typed as a phrase.")                                                                 \
  X(kPhraseUnassignedCharacter,                                                                           \
    "The phrase holds a character that Unicode 15.0 does not define, so it cannot be used "               \
    "in a phrase: a phrase must mean the same on every computer.")                                        \
  X(kPhraseTooLong,                                                                                       \
    "The phrase cannot exceed 45 characters (45 bytes of UTF-8 when it holds a character "                \
    "that Windows-1252 lacks).")                                                                          \
  X(kPromptEncrypt, "Enter a phrase to password-protect (if desired):")                                   \
  X(kPromptConfirm, "Re-enter phrase to confirm:")                                                        \
  X(kPromptDecrypt, "This text is password-protected.  Enter phrase:")                                    \
  X(kPromptStrong, "Enter a phrase for strong encryption:")                                               \
  X(kNoTextToDecrypt, "There is no text to decrypt.")                                                     \
  X(kNoBlock, "The header and footer lines are not present.  This text does not appear to be encrypted.") \
  X(kParameterLineNotValid, "The header line is not valid.  Unable to decrypt this text.")                \
  X(kPhraseMismatch, "The phrase given does not match the phrase used to password-protect the text.")     \
  X(kTerminatedUnexpectedly,                                                                              \
    "The encrypted text has terminated unexpectedly.  The decrypted text is incomplete "                  \
    "and possibly contains errors.")                                                                      \
  X(kCheckValueMissing,                                                                                   \
    "CRC information was not present in the encrypted text.  Unable to verify that the "                  \
    "encrypted text was error-free.")                                                                     \
  X(kCheckValueWrong, "CRC error.  Errors were present in the encrypted text.")                           \
  /* Strong encryption (method 03). */                                                                    \
  X(kStrongNeedsPhrase, "Strong encryption needs a phrase.")                                              \
  X(kStrongTerminated, "The encrypted text has terminated unexpectedly.  Nothing was decrypted.")         \
  X(kStrongDamaged, "CRC error.  The encrypted text was damaged, so it cannot be decrypted.")             \
  X(kStrongMismatch,                                                                                      \
    "The phrase given does not match, or the encrypted text was changed after it was "                    \
    "encrypted.")                                                                                         \
  /* What the window shows while a key is derived from a phrase, */                                       \
  X(kProgressReading, "Checking the phrase...")                                                           \
  X(kProgressWriting, "Encrypting...")                                                                    \
  /* ... and while a new derivation waits for a cancelled one to end. */                                  \
  X(kProgressFinishing, "Finishing the last try...")

#define SHS_MESSAGE_CONSTANT(name, text) inline constexpr std::string_view name = text;
SHS_MESSAGES(SHS_MESSAGE_CONSTANT)
#undef SHS_MESSAGE_CONSTANT

// A message by the name of its constant ("kNoTextToEncrypt").
struct TMessage {
  std::string_view name;
  std::string_view text;
};

#define SHS_MESSAGE_ENTRY(name, text) TMessage{#name, name},
inline constexpr TMessage kMessages[] = {SHS_MESSAGES(SHS_MESSAGE_ENTRY)};
#undef SHS_MESSAGE_ENTRY
#undef SHS_MESSAGES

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
