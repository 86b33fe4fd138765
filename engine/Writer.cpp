/*
 * Checks a text and a new phrase, then writes a strong block or a keystream block. Callers run
 * CheckTextForEncrypt and CheckNewPhrase first, because EncryptText throws on whatever they
 * refuse.
 */
#include "engine/Writer.h"

#include <stdexcept>

#include "engine/Block.h"
#include "engine/Messages.h"
#include "engine/internal/BlockWriters.h"

namespace shs {

std::optional<std::string_view> CheckTextForEncrypt(std::string_view text) {
  if (text.empty()) return msg::kNoTextToEncrypt;
  if (text.size() > kMaxTextBytes) return msg::kTextTooLong;
  return std::nullopt;
}

std::optional<std::string_view> CheckNewPhrase(const TPhrase& phrase, bool strong) {
  if (const auto refusal = phrase.Refusal()) return refusal;
  // An empty phrase passes for a keystream block but not for a strong one.
  if (strong && phrase.Empty()) return msg::kStrongNeedsPhrase;
  return std::nullopt;
}

bool NeedsConfirmation(const TPhrase& phrase) { return !phrase.Empty(); }

bool ConfirmsPhrase(const TPhrase& phrase, const TPhrase& confirmation) {
  // Comparing canonical forms accepts typings that differ only in composition or case.
  return phrase.Canonical() == confirmation.Canonical();
}

std::string EncryptText(std::string_view text, const TPhrase& phrase, const TEncryptOptions& options) {
  // Refused input here is the caller's error, so it throws rather than returning a message.
  if (CheckTextForEncrypt(text)) throw std::logic_error("EncryptText: a text that Encrypt refuses");
  if (CheckNewPhrase(phrase, options.strong))
    throw std::logic_error("EncryptText: a phrase that Encrypt refuses");
  if (options.strong) return WriteStrongBlock(text, phrase, options.strongOptions);
  return WriteBlock(text, PhraseBlockBytes(phrase));
}

}  // namespace shs
