// The forms of a phrase that blocks carry (internal): its canonical form as UTF-8, the bytes a
// block of methods 0 to 2 stores, and the forms a block's phrase may have been written in.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Phrase.h"
#include "engine/Secret.h"

namespace shs {

// The bytes that a block of methods 0 to 2 carries for its phrase (PhraseBlockBytes), in guarded
// memory; none for a block without a phrase. A type of its own, like TTypedPhrase.
class TPhraseBytes {
 public:
  TPhraseBytes() noexcept = default;
  explicit TPhraseBytes(TSecretBytes bytes) noexcept : fBytes(std::move(bytes)) {}
  // Bytes as they stand in a block: for tests and for the forms of older blocks.
  explicit TPhraseBytes(std::string_view bytes) : fBytes(bytes) {}
  std::string_view View() const noexcept { return fBytes.View(); }
  std::size_t Size() const noexcept { return fBytes.Size(); }
  bool Empty() const noexcept { return fBytes.Empty(); }

 private:
  TSecretBytes fBytes;
};

// The message that refuses a typed phrase, or nullopt: TPhrase::Refusal.
[[nodiscard]] std::optional<std::string_view> CheckPhrase(TTypedPhrase phrase);

// The canonical form of the phrase, as UTF-8.
[[nodiscard]] TSecretBytes PhraseCapitals(const TPhrase& phrase);

// The bytes written into a block of methods 0 to 2 for this phrase: the canonical form's
// Windows-1252 form when there is one, else its UTF-8 form. The caller has checked that the
// phrase fits (TPhrase::Refusal).
[[nodiscard]] TPhraseBytes PhraseBlockBytes(const TPhrase& phrase);

// The forms a block's phrase may have been written in, for reading: the Windows-1252 form
// (when there is one) first, then the UTF-8 form when it differs; then, for blocks written
// before the canonical composition was part of the rules, the same forms of the capitals of
// the characters as given, where they differ.
[[nodiscard]] std::vector<TSecretBytes> PhraseReadForms(const TPhrase& phrase);

// The same, made from the phrase as typed: for tests and tools that forge blocks, whatever the
// rules say of the phrase.
[[nodiscard]] TSecretBytes PhraseCapitals(TTypedPhrase phrase);
[[nodiscard]] TPhraseBytes PhraseBlockBytes(TTypedPhrase phrase);
[[nodiscard]] std::vector<TSecretBytes> PhraseReadForms(TTypedPhrase phrase);

}  // namespace shs
