// The byte-level writers, for the engine and its tests. The front ends write through
// EncryptText (engine/Writer.h), which checks the text and the phrase first
// (CheckTextForEncrypt, CheckNewPhrase) and gives these the phrase's forms; the writers do not
// refuse.
#pragma once

#include <string>
#include <string_view>

#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Secret.h"
#include "engine/Strong.h"
#include "engine/internal/PhraseForms.h"

namespace shs {

// The whole block for `text` protected by `phraseBytes` (PhraseBlockBytes; none for no phrase),
// every line ended by CR LF. Methods 0, 1 and 2.
[[nodiscard]] std::string WriteBlock(std::string_view text, const TPhraseBytes& phraseBytes,
                                     int method = kWriteMethod);

// The password the strong method's key is derived from: the phrase's canonical form
// (engine/Phrase.h) as UTF-8.
[[nodiscard]] TSecretBytes StrongPhraseBytes(const TPhrase& phrase);

// The whole method 03 block for `text` protected by `phrase`, every line ended by CR LF.
// Throws EngineError when the key derivation cannot get its memory.
[[nodiscard]] std::string WriteStrongBlock(std::string_view text, const TPhrase& phrase,
                                           const TStrongOptions& options = {});

// The same, made from the phrase as typed: for tests and tools that forge blocks, whatever the
// rules say of the phrase.
[[nodiscard]] TSecretBytes StrongPhraseBytes(TTypedPhrase phrase);
[[nodiscard]] std::string WriteStrongBlock(std::string_view text, TTypedPhrase phrase,
                                           const TStrongOptions& options = {});

}  // namespace shs
