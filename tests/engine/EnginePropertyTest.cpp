// Properties of the writer and reader together, over random texts and phrases from fixed
// seeds: every block comes back whole, and damage to a text group shows the same way
// wherever it falls.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BlockTestUtil.h"
#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/GroupCodec.h"
#include "engine/internal/PhraseForms.h"
#include "tests/support/BlockFixtures.h"

namespace shs {
namespace {

using testing::ReadBlock;
using Stop = testing::ReadResult::Stop;

// Characters phrases are made of, as typed: small letters (the reader and the writer both
// turn them into capitals), Western letters that Windows-1252 holds, and letters it lacks.
const std::vector<std::string> kAsciiChars = {"a", "b", "q", "z", "0", "7", " ", "!", "#", "-", ".", "~"};
const std::vector<std::string> kWesternChars = {"\xC3\xA9",     "\xC3\x9F", "\xC3\xBC",
                                                "\xC3\xB8",     "\xC3\xB1", "\xC2\xB5",
                                                "\xE2\x82\xAC", "\xC5\x93", "\xC3\xBF"};
const std::vector<std::string> kOtherChars = {"\xD0\xB4",     "\xD0\xB6",     "\xCE\xBB",        "\xCF\x89",
                                              "\xE4\xB8\xAD", "\xE0\xB8\x81", "\xF0\x9F\x98\x80"};

class TRandomInput {
 public:
  explicit TRandomInput(unsigned seed) : fEngine(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(fEngine); }

  // 1 to 22,528 bytes of every value; short texts as often as long ones.
  std::string Text() {
    const int length = Between(0, 1) == 0 ? Between(1, 100) : Between(1, static_cast<int>(kMaxTextBytes));
    return Bytes(static_cast<std::size_t>(length));
  }

  std::string Bytes(std::size_t length) {
    std::string bytes(length, '\0');
    for (char& byte : bytes) byte = static_cast<char>(Between(0, 255));
    return bytes;
  }

  // 0 to 45 characters; some phrases only ASCII, some Western, some with other scripts.
  // A phrase over the byte limit is cut to what fits, as the phrase field cuts it.
  std::string Phrase() {
    const int kind = Between(0, 2);
    const int length = Between(0, static_cast<int>(kMaxPhraseChars));
    std::string phrase;
    for (int i = 0; i < length; ++i) {
      const int pool = Between(0, kind);
      const std::vector<std::string>& chars = pool == 0   ? kAsciiChars
                                              : pool == 1 ? kWesternChars
                                                          : kOtherChars;
      phrase += chars[static_cast<std::size_t>(Between(0, static_cast<int>(chars.size()) - 1))];
    }
    return PhraseFits(TTypedPhrase(phrase)) ? phrase
                                            : std::string(TruncatePhraseToFit(TTypedPhrase(phrase)).View());
  }

 private:
  std::mt19937 fEngine;
};

// What an undamaged block's check line makes the reader say: a stored 0 reads as "missing".
CheckJudgement UndamagedJudgement(const std::string& block) {
  return block.find("\r\nShS/0\r\n") != std::string::npos ? CheckJudgement::Missing
                                                          : CheckJudgement::Verified;
}

TEST(EngineProperty, RandomTextsAndPhrasesComeBackWhole) {
  for (int method : {0, 1, 2}) {
    TRandomInput random(1000u + static_cast<unsigned>(method));
    // The sizes where lines and groups turn over, then random ones.
    std::vector<std::size_t> lengths = {1, 2, 3, 4, 48, 49, 50, kMaxTextBytes - 1, kMaxTextBytes};
    for (int extra = 0; extra < 10; ++extra) lengths.push_back(random.Text().size());
    for (std::size_t length : lengths) {
      const std::string text = random.Bytes(length);
      const std::string phrase = random.Phrase();
      SCOPED_TRACE("method " + std::to_string(method) + ", " + std::to_string(length) + " bytes, phrase \"" +
                   phrase + "\"");
      ASSERT_TRUE(PhraseFits(TTypedPhrase(phrase)));
      const std::string block = WriteBlock(text, PhraseBlockBytes(TTypedPhrase(phrase)), method);
      // Read with the phrase as typed and with its capitals: both open the block.
      for (const std::string& typed : {phrase, std::string(PhraseCapitals(TTypedPhrase(phrase)).View())}) {
        const testing::ReadResult read = ReadBlock(block, typed);
        ASSERT_EQ(read.stop, Stop::None);
        EXPECT_EQ(read.decoded.outcome, DecodeOutcome::Complete);
        EXPECT_EQ(read.decoded.check, UndamagedJudgement(block));
        EXPECT_TRUE(read.decoded.bytes == text);
      }
    }
  }
}

// The sextet that a group character stands for under the method.
int SextetOf(char character, int method) {
  return method == 0 ? static_cast<unsigned char>(character) - kMethod0Offset
                     : static_cast<int>(kGroupAlphabet.find(character));
}

char CharacterOf(int sextet, int method) {
  return method == 0 ? static_cast<char>(kMethod0Offset + sextet)
                     : kGroupAlphabet[static_cast<std::size_t>(sextet)];
}

// Replacing one character of a text group by another character of the method's set:
// methods 0 and 1 always fail their check sum. Method 2's CRC covers the first two bytes of
// each group, so there a change that alters only the third byte (any change of the first
// character; a change of the second that keeps its low four bits) passes unnoticed and
// changes exactly that byte of the text; every other change fails the CRC.
TEST(EngineProperty, DamageToATextGroupFailsTheSameWayAnywhere) {
  for (int method : {0, 1, 2}) {
    TRandomInput random(2000u + static_cast<unsigned>(method));
    for (int blockNumber = 0; blockNumber < 4; ++blockNumber) {
      const std::string text = random.Text();
      const std::string phrase = random.Phrase();
      const std::string block = WriteBlock(text, PhraseBlockBytes(TTypedPhrase(phrase)), method);

      // Where the text groups stand: after the phrase groups on the line after the
      // parameter line, 16 groups a line from column 2.
      std::vector<std::string> lines = test_support::LinesOf(block);
      const std::size_t firstDataLine = 2;  // after the header and the parameter line
      const std::size_t phraseGroups = (PhraseBlockBytes(TTypedPhrase(phrase)).Size() + 2) / 3;
      const std::size_t textGroups = (text.size() + 2) / 3;

      for (int damage = 0; damage < 60; ++damage) {
        const std::size_t group =
            static_cast<std::size_t>(random.Between(0, static_cast<int>(textGroups) - 1));
        const std::size_t place = static_cast<std::size_t>(random.Between(0, 3));
        const std::size_t sequence = phraseGroups + group;
        std::string& line = lines[firstDataLine + sequence / kGroupsPerLine];
        char& character = line[1 + 4 * (sequence % kGroupsPerLine) + place];
        const char original = character;
        const int oldSextet = SextetOf(original, method);
        const int newSextet = (oldSextet + random.Between(1, 63)) % 64;
        character = CharacterOf(newSextet, method);
        std::string damaged;
        for (const std::string& each : lines) damaged += each + "\r\n";
        character = original;

        SCOPED_TRACE("method " + std::to_string(method) + ", group " + std::to_string(group) +
                     ", character " + std::to_string(place + 1));
        const testing::ReadResult read = ReadBlock(damaged, phrase);
        ASSERT_EQ(read.stop, Stop::None);
        ASSERT_EQ(read.decoded.outcome, DecodeOutcome::Complete);
        const bool onlyThirdByte =
            method == 2 && (place == 0 || (place == 1 && (oldSextet & 15) == (newSextet & 15)));
        if (!onlyThirdByte) {
          EXPECT_EQ(read.decoded.check, CheckJudgement::Wrong);
          continue;
        }
        EXPECT_EQ(read.decoded.check, UndamagedJudgement(block));
        ASSERT_EQ(read.decoded.bytes.size(), text.size());
        std::vector<std::size_t> differences;
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (read.decoded.bytes[i] != text[i]) differences.push_back(i);
        }
        // The third byte of the last group may be the zero terminator or padding, outside the text.
        const std::size_t third = 3 * group + 2;
        EXPECT_EQ(differences,
                  third < text.size() ? std::vector<std::size_t>{third} : std::vector<std::size_t>{});
      }
    }
  }
}

}  // namespace
}  // namespace shs
