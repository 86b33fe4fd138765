// The engine as the page and the Node tests see it (embind). Texts go in as JavaScript strings
// (taken as UTF-8) or as Uint8Array bytes; what may not be UTF-8 comes back as Uint8Array.
// A phrase typed enters the engine once, as an engine.Phrase made from its UTF-16 code units
// (Uint16Array), which land straight in guarded memory: the phrase rules run there, once, and
// every call that takes the phrase (its check, its confirmation, Encrypt, a reading's
// tryPhrase) is given that Phrase and nothing else. Its delete() wipes it, so no copy of the
// phrase stays in the WebAssembly memory. The tests may make a Phrase from a string instead.
// The helpers of the phrase field (phraseFits, truncatePhraseToFit, ...) read the field's text
// as it stands.
// An engine failure becomes a JavaScript Error carrying the engine's message.
// What only the tests use is in TestBindings.cpp, which the page's engine leaves out.
#include "Bindings.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Block.h"
#include "engine/Detection.h"
#include "engine/Messages.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Secret.h"
#include "engine/Strong.h"
#include "engine/TextBytes.h"
#include "engine/Writer.h"

using emscripten::val;

namespace shs::web {
namespace {

template <class Unit>
TSecret<Unit> SecretCopy(const val& array) {
  const auto units = array["length"].as<std::size_t>();
  TSecret<Unit> copy(units);
  copy.Resize(units);
  if (units > 0) {
    using TElement = std::conditional_t<sizeof(Unit) == 2, std::uint16_t, std::uint8_t>;
    val(emscripten::typed_memory_view(units, reinterpret_cast<TElement*>(copy.Data())))
        .call<void>("set", array);
  }
  return copy;
}

}  // namespace

val Bytes(std::string_view bytes) {
  return val(emscripten::typed_memory_view(bytes.size(),
                                           reinterpret_cast<const unsigned char*>(bytes.data())))
      .call<val>("slice");
}

TSecretBytes PhraseOf(const val& phrase) {
  if (phrase.isString()) return TSecretBytes(std::string_view(phrase.as<std::string>()));
  if (phrase["BYTES_PER_ELEMENT"].as<int>() == 2) return Utf8OfUtf16(SecretCopy<char16_t>(phrase).View());
  return SecretCopy<char>(phrase);
}

TStrongOptions StrongOptionsFrom(val options) {
  TStrongOptions strong;
  if (options.isUndefined() || options.isNull()) return strong;
  if (!options["passes"].isUndefined())
    strong.cost.passes = static_cast<std::uint8_t>(options["passes"].as<int>());
  if (!options["memoryLog2KiB"].isUndefined())
    strong.cost.memoryLog2KiB = static_cast<std::uint8_t>(options["memoryLog2KiB"].as<int>());
  if (!options["salt"].isUndefined()) {
    TStrongFixedRandom fixed;
    const auto salt = emscripten::convertJSArrayToNumberVector<int>(options["salt"]);
    const auto nonce = emscripten::convertJSArrayToNumberVector<int>(options["nonce"]);
    if (salt.size() != fixed.salt.size() || nonce.size() != fixed.nonce.size())
      throw std::invalid_argument("salt must be 16 bytes and nonce 24");
    for (std::size_t i = 0; i < salt.size(); ++i) fixed.salt[i] = static_cast<std::uint8_t>(salt[i]);
    for (std::size_t i = 0; i < nonce.size(); ++i) fixed.nonce[i] = static_cast<std::uint8_t>(nonce[i]);
    strong.fixedRandom = fixed;
  }
  return strong;
}

namespace {

// A phrase typed, made at the engine's door once (TPhrase), as JavaScript holds it:
// engine.Phrase. Made from the phrase's UTF-16 code units (Uint16Array, the page), its UTF-8
// bytes (Uint8Array) or a string (the tests); delete() wipes it.
class TPagePhrase {
 public:
  explicit TPagePhrase(const val& typed) : fPhrase(Made(typed)) {}

  // engine.Phrase's constructor: a failure (a refused argument, no memory) becomes an Error.
  static TPagePhrase* New(const val& typed) {
    return Guarded([&] { return new TPagePhrase(typed); });
  }

  const TPhrase& Phrase() const { return fPhrase; }
  bool HoldsRefusedCharacter() const { return fPhrase.HoldsRefusedCharacter(); }

 private:
  static TPhrase Made(const val& typed) {
    if (typed.isString()) return TPhrase(TTypedPhrase(typed.as<std::string>()));
    const bool array = val::global("ArrayBuffer").call<bool>("isView", typed);
    const val unit = array ? typed["BYTES_PER_ELEMENT"] : val::undefined();
    if (unit.strictlyEquals(val(2))) return TPhrase(SecretCopy<char16_t>(typed).View());
    if (unit.strictlyEquals(val(1))) return TPhrase(TTypedPhrase(SecretCopy<char>(typed).View()));
    throw std::invalid_argument("a phrase is made from a Uint16Array, a Uint8Array or a string");
  }

  TPhrase fPhrase;
};

template <class T>
val OrNull(const std::optional<T>& value) {
  return value ? Text(*value) : val::null();
}

// The messages' names are their constants' names: "k" and a capital.
constexpr bool MessageNamesAreConstants() {
  for (const msg::TMessage& message : msg::kMessages) {
    if (message.name.size() < 2 || message.name[0] != 'k' || message.name[1] < 'A' || message.name[1] > 'Z')
      return false;
  }
  return true;
}
static_assert(MessageNamesAreConstants());

// Every message of the engine, under its constant's name without the "k" (kNoTextToEncrypt
// becomes noTextToEncrypt), and the two limits.
val Messages() {
  val m = val::object();
  for (const msg::TMessage& message : msg::kMessages) {
    std::string name(message.name.substr(1));
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    m.set(name, Text(message.text));
  }
  m.set("maxTextBytes", val(static_cast<double>(kMaxTextBytes)));
  m.set("maxPhraseChars", val(static_cast<double>(kMaxPhraseChars)));
  return m;
}

std::string MethodTooHigh(int versionField) { return msg::MethodTooHigh(versionField); }

val CheckText(const std::string& text) { return OrNull(CheckTextForEncrypt(text)); }

bool HoldsBlock(const std::string& text) { return TextHoldsBlock(text); }

bool Fits(const val& phrase) {
  return Guarded([&] { return PhraseFits(TTypedPhrase(PhraseOf(phrase).View())); });
}

// The part of a phrase that fits: a string for a string, else its UTF-8 bytes (Uint8Array).
val Truncate(const val& phrase) {
  return Guarded([&] {
    const TSecretBytes fitting = TruncatePhraseToFit(TTypedPhrase(PhraseOf(phrase).View()));
    return phrase.isString() ? Text(fitting.View()) : Bytes(fitting.View());
  });
}

bool HoldsRefused(const val& phrase) {
  return Guarded([&] { return PhraseHoldsRefusedCharacter(TTypedPhrase(PhraseOf(phrase).View())); });
}

bool HoldsUnassigned(const val& phrase) {
  return Guarded([&] { return PhraseHoldsUnassignedCharacter(TTypedPhrase(PhraseOf(phrase).View())); });
}

bool Same(const val& first, const val& second) {
  return Guarded([&] {
    return SamePhrase(TTypedPhrase(PhraseOf(first).View()), TTypedPhrase(PhraseOf(second).View()));
  });
}

// The writing workflow of Writer.h, as the page's Encrypt and Encrypt Strongly go through it.
// Each takes the Phrase made at the door.
val NewPhraseRefusal(const TPagePhrase& phrase, bool strong) {
  return Guarded([&] { return OrNull(CheckNewPhrase(phrase.Phrase(), strong)); });
}

bool Confirmation(const TPagePhrase& phrase) {
  return Guarded([&] { return NeedsConfirmation(phrase.Phrase()); });
}

bool Confirms(const TPagePhrase& phrase, const TPagePhrase& confirmation) {
  return Guarded([&] { return ConfirmsPhrase(phrase.Phrase(), confirmation.Phrase()); });
}

std::string Encrypt(const std::string& text, const TPagePhrase& phrase, bool strong, val options) {
  return Guarded([&] { return EncryptText(text, phrase.Phrase(), {strong, StrongOptionsFrom(options)}); });
}

std::string EditorText(const std::string& bytes) { return DecryptedEditorText(bytes); }

std::string LineBreaks(const std::string& bytes) { return NormalizeLineBreaks(bytes); }

std::string FromFileBytes(const std::string& bytes) { return EditorTextFromBytes(bytes); }

// The reading workflow of Reader.h over its own copy of the text.
class TReading {
 public:
  explicit TReading(std::string text) : fText(std::move(text)), fReading(fText) {}

  val Refusal() const { return OrNull(fReading.Refusal()); }
  bool NeedsPhrase() const { return fReading.NeedsPhrase(); }
  bool IsStrong() const { return fReading.IsStrong(); }

  val Parameters() const {
    const BlockParameters& p = fReading.Parameters();
    val out = val::object();
    out.set("version", p.version);
    out.set("method", p.method);
    out.set("phraseLength", p.phraseLength);
    out.set("textLength", p.textLength);
    out.set("storedCheckValue", p.storedCheckValue);
    return out;
  }

  // null when the phrase opens the block, else the mismatch message.
  val TryPhrase(const TPagePhrase& phrase) {
    return Guarded([&] { return OrNull(fReading.TryPhrase(phrase.Phrase())); });
  }

  // { bytes, editorBytes, warning, zeroByte, complete, check }: the text as decrypted and the
  // UTF-8 the editor places (bytes, so that no decoder drops a byte-order mark), the warning to
  // show after it (or null), then what the editor says of a zero byte (or null), how the
  // reading ended.
  val Finish() {
    return Guarded([&] {
      const DecodedText decoded = fReading.Finish();
      val out = val::object();
      out.set("bytes", Bytes(decoded.bytes));
      out.set("editorBytes", Bytes(DecryptedEditorText(decoded.bytes)));
      out.set("warning", OrNull(ReadWarning(decoded)));
      out.set("zeroByte", OrNull(ZeroByteWarning(decoded)));
      out.set("complete", decoded.outcome == DecodeOutcome::Complete);
      out.set("check", std::string(decoded.check == CheckJudgement::Verified  ? "verified"
                                   : decoded.check == CheckJudgement::Missing ? "missing"
                                                                              : "wrong"));
      return out;
    });
  }

 private:
  std::string fText;
  TBlockReading fReading;
};

}  // namespace

EMSCRIPTEN_BINDINGS(shroudscript) {
  using namespace emscripten;
  function("messages", &Messages);
  function("methodTooHigh", &MethodTooHigh);
  function("checkTextForEncrypt", &CheckText);
  function("textHoldsBlock", &HoldsBlock);
  function("phraseFits", &Fits);
  function("truncatePhraseToFit", &Truncate);
  function("phraseHoldsRefusedCharacter", &HoldsRefused);
  function("phraseHoldsUnassignedCharacter", &HoldsUnassigned);
  function("samePhrase", &Same);
  class_<TPagePhrase>("Phrase")
      .constructor(&TPagePhrase::New, allow_raw_pointers())
      .function("holdsRefusedCharacter", &TPagePhrase::HoldsRefusedCharacter);
  function("checkNewPhrase", &NewPhraseRefusal);
  function("needsConfirmation", &Confirmation);
  function("confirmsPhrase", &Confirms);
  function("encryptText", &Encrypt);
  function("decryptedEditorText", &EditorText);
  function("normalizeLineBreaks", &LineBreaks);
  function("editorTextFromBytes", &FromFileBytes);
  class_<TReading>("Reading")
      .constructor<std::string>()
      .function("refusal", &TReading::Refusal)
      .function("needsPhrase", &TReading::NeedsPhrase)
      .function("isStrong", &TReading::IsStrong)
      .function("parameters", &TReading::Parameters)
      .function("tryPhrase", &TReading::TryPhrase)
      .function("finish", &TReading::Finish);
}

}  // namespace shs::web
