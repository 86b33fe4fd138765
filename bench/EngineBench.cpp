// Encrypt and decrypt of the largest text Encrypt accepts (22,528 bytes) with a phrase of
// 45 characters, as the window and shs run them: the phrase's block form, then the block
// writer; the reading workflow: finding, parsing, verifying the phrase, then decoding.
#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>

#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"

namespace {

// 45 characters, Western letters among them, typed in small letters.
const std::string kPhrase =
    "m\xC3\xBC"
    "de wanderer, \xC3\xA9t\xC3\xA9 sans fin: br\xC3\xBC"
    "cken, stra\xC3\x9F"
    "en";

std::string RandomText() {
  std::mt19937 random(22528);
  std::string text(shs::kMaxTextBytes, '\0');
  for (char& byte : text) byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
  return text;
}

std::string Encrypt(const std::string& text, const std::string& phrase) {
  return shs::WriteBlock(text, shs::PhraseBlockBytes(phrase));
}

std::string Decrypt(const std::string& block, const std::string& phrase) {
  shs::TBlockReading reading(block);
  if (reading.Refusal()) throw std::logic_error(*reading.Refusal());
  if (reading.NeedsPhrase() && reading.TryPhrase(phrase)) throw std::logic_error("phrase mismatch");
  return reading.Finish().bytes;
}

void BM_Encrypt(benchmark::State& state) {
  const std::string text = RandomText();
  for (auto _ : state) benchmark::DoNotOptimize(Encrypt(text, kPhrase));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Encrypt)->Unit(benchmark::kMicrosecond);

void BM_Decrypt(benchmark::State& state) {
  const std::string text = RandomText();
  const std::string block = Encrypt(text, kPhrase);
  if (block.find("\r\nShS/0123/02/45/22528\r\n") == std::string::npos || Decrypt(block, kPhrase) != text) {
    state.SkipWithError("the block is not the one to measure");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Decrypt(block, kPhrase));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decrypt)->Unit(benchmark::kMicrosecond);

}  // namespace
