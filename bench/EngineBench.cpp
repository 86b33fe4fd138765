// Encrypt and decrypt of the largest text Encrypt accepts (22,528 bytes) with a phrase of
// 45 characters, as the window and shs run them: the phrase's block form, then the block
// writer; the reading workflow: finding, parsing, verifying the phrase, then decoding. The same
// for the strong method, and the reader over a hostile text of 64 MiB of line breaks.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <stdexcept>
#include <string>

#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Reader.h"
#include "engine/Strong.h"
#include "engine/Writer.h"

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
  return shs::EncryptText(text, shs::TPhrase(shs::TTypedPhrase(phrase)));
}

std::string Decrypt(const std::string& block, const std::string& phrase) {
  shs::TBlockReading reading(block);
  if (reading.Refusal()) throw std::logic_error(*reading.Refusal());
  if (reading.NeedsPhrase() && reading.TryPhrase(shs::TPhrase(shs::TTypedPhrase(phrase))))
    throw std::logic_error("phrase mismatch");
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

// The process's largest resident size so far, in MiB: each benchmark below raises it to its own
// peak, in the order they run.
double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Reading a hostile text: 64 MiB of line breaks, with the block's two lines at its ends, so that
// every break stands between the parameter line and the check line.
void BM_DecryptManyEmptyLines(benchmark::State& state) {
  const std::string text = "ShS/0123/02/0/5\n" + std::string(std::size_t{64} << 20, '\n') + "ShS/59576\n";
  for (auto _ : state) {
    shs::TBlockReading reading(text);
    benchmark::DoNotOptimize(reading.Finish());
  }
  state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_DecryptManyEmptyLines)->Unit(benchmark::kMillisecond);

// The strong method at the program's own cost (3 passes over 256 MiB): the key derivation is
// nearly all of the time, and its memory is the peak.
void BM_StrongEncrypt(benchmark::State& state) {
  const std::string text = RandomText();
  for (auto _ : state)
    benchmark::DoNotOptimize(shs::EncryptText(text, shs::TPhrase(shs::TTypedPhrase(kPhrase)), {true, {}}));
  state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_StrongEncrypt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StrongDecrypt(benchmark::State& state) {
  const std::string text = RandomText();
  const std::string block = shs::EncryptText(text, shs::TPhrase(shs::TTypedPhrase(kPhrase)), {true, {}});
  if (block.find("\r\nShS/0200/03/0/22528\r\n") == std::string::npos || Decrypt(block, kPhrase) != text) {
    state.SkipWithError("the block is not the one to measure");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Decrypt(block, kPhrase));
  state.counters["peak_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_StrongDecrypt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
