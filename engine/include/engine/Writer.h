// Writing a block: the one workflow of Encrypt and Encrypt Strongly, as Reader.h is the one of
// Decrypt. Every front end goes the same way:
//
//   if (auto refusal = CheckTextForEncrypt(text)) show *refusal and stop;
//   ask the phrase, made once at the door: const TPhrase phrase(typed);
//   if (auto refusal = CheckNewPhrase(phrase, strong)) show it and ask again;
//   if (NeedsConfirmation(phrase)) ask it again; unless ConfirmsPhrase(phrase, TPhrase(again)),
//     say msg::kPhrasesDoNotMatch and ask again;
//   block = EncryptText(text, phrase, {strong, cost});
//
// EncryptText writes method 2, or method 03 (Strong.h) for a strong block.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Phrase.h"
#include "engine/Strong.h"

namespace shs {

struct TEncryptOptions {
  bool strong = false;           // method 03 instead of method 2
  TStrongOptions strongOptions;  // its cost (and, for tests, its salt and nonce)
};

// The message that refuses `text` for Encrypt (empty, or over 22,528 bytes), or nullopt.
[[nodiscard]] std::optional<std::string_view> CheckTextForEncrypt(std::string_view text);

// The message that refuses `phrase` for a new block, or nullopt: a control character or a
// byte-order mark, longer than the phrase rules allow, or empty for a strong block.
[[nodiscard]] std::optional<std::string_view> CheckNewPhrase(const TPhrase& phrase, bool strong);

// True when a new phrase is typed a second time to confirm it: when it is not empty.
[[nodiscard]] bool NeedsConfirmation(const TPhrase& phrase);

// True when `confirmation` confirms `phrase`: the two have the same canonical form, so they
// open the same blocks.
[[nodiscard]] bool ConfirmsPhrase(const TPhrase& phrase, const TPhrase& confirmation);

// The block for `text` protected by `phrase` (empty for none), every line ended by CR LF.
// Throws std::logic_error when CheckTextForEncrypt or CheckNewPhrase refuses what it is given:
// the caller checks first and shows the message. Throws EngineError when the strong method's
// key derivation cannot get its memory.
[[nodiscard]] std::string EncryptText(std::string_view text, const TPhrase& phrase,
                                      const TEncryptOptions& options = {});

}  // namespace shs
