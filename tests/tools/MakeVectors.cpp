// make_vectors: writes the known-answer vectors of docs/vectors.json to standard output.
//
//   build/tests/make_vectors > docs/vectors.json
//
// The blocks of the "blocks" table come from the engine's writers, the strong ones with a fixed
// salt and nonce (the writer's test seam). Everything a reader must make of them, and of the
// damaged and hand-made texts of the "readings" table, is written out here by hand from the
// format's rules (docs/FORMAT.md), never taken from the engine's reader; so is every phrase's
// expected bytes. The messages are those of tests/support/MessageTexts.h.
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Block.h"
#include "engine/Phrase.h"
#include "engine/Strong.h"
#include "engine/TextBytes.h"
#include "engine/internal/Arithmetic.h"
#include "engine/internal/BlockWriters.h"
#include "engine/internal/GroupCodec.h"
#include "tests/support/BlockFixtures.h"
#include "tests/support/MessageTexts.h"

namespace {

using namespace shs;
using namespace shs::test_support;
namespace texts = shs::test_support::texts;
using Json = nlohmann::ordered_json;

// Writes each byte as two lowercase hexadecimal digits, high half first, so the byte 0xC9 becomes
// "c9" and an empty view gives an empty string.
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Reading each byte as unsigned char keeps bytes above 127, such as 0xC9, from going negative
  // before the shift and the mask index kDigits.
  for (unsigned char b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

// Bytes as "text" when they are UTF-8, else as "text_hex".
void PutText(Json& row, std::string_view bytes) {
  // Each row gets exactly one of the two keys. Testing first matters because nlohmann's dump
  // refuses strings that are not valid UTF-8 by default, so raw bytes such as EveryByte() must go
  // in as hexadecimal.
  if (IsValidUtf8(bytes)) {
    row["text"] = std::string(bytes);
  } else {
    row["text_hex"] = Hex(bytes);
  }
}

// --- Strong blocks, edited below their groups ------------------------------------------------

// The data lines of a written block: every line between its parameter line and its check line.
struct TLines {
  // Every line of the block as LinesOf split it, with no line breaks.
  std::vector<std::string> all;
  // The parameter line sits at index 1; index 0 holds the star line that opens the block.
  std::size_t parameter = 1;
  // Stays 0 when no later line starts with "ShS/". The data loops then run from parameter + 1 up
  // to 0, so they see no lines at all.
  std::size_t check = 0;  // index of the check line
};

// The search starts after the parameter line, because that line also begins with "ShS/". The first
// such line after it is taken as the check line.
TLines Split(std::string_view block) {
  TLines lines{LinesOf(block)};
  for (std::size_t i = lines.parameter + 1; i < lines.all.size(); ++i) {
    if (lines.all[i].starts_with("ShS/")) {
      lines.check = i;
      break;
    }
  }
  return lines;
}

// The bytes every group of a strong block carries, padding included.
std::string GroupBytes(const TLines& lines) {
  std::string bytes;
  for (std::size_t i = lines.parameter + 1; i < lines.check; ++i) {
    // Counts only complete groups. A line cut to 8 characters has one group, at column 1, because
    // the group at column 5 would need column 8 as well.
    for (std::size_t col = 1; col + 4 <= lines.all[i].size(); col += 4) {
      for (std::uint8_t b : DecodeGroup(std::string_view(lines.all[i]).substr(col, 4), 2))
        bytes.push_back(static_cast<char>(b));
    }
  }
  return bytes;
}

// The strong block with its group bytes changed by `edit`, its groups written again and, when
// `refit`, its check line made to fit.
template <class Edit>
std::string EditStrongBytes(std::string_view block, Edit edit, bool refit = true) {
  // Decodes, edits, then re-encodes the group bytes. Each line gets back as many groups as it had,
  // so the line layout is unchanged and the edit must not shorten the bytes: group g reads bytes
  // 3g to 3g + 2.
  TLines lines = Split(block);
  std::string bytes = GroupBytes(lines);
  // The edit works on bytes that have already been decoded. The only difference from the written
  // block is the field under test, not a spelling of a group.
  edit(bytes);
  std::size_t g = 0;
  for (std::size_t i = lines.parameter + 1; i < lines.check; ++i) {
    // Rebuilt lines always start with "C", whatever their first character was, and lose any
    // characters that came after their last complete group.
    std::string line = "C";
    for (std::size_t col = 1; col + 4 <= lines.all[i].size(); col += 4, ++g) {
      const Group group{static_cast<std::uint8_t>(bytes[3 * g]), static_cast<std::uint8_t>(bytes[3 * g + 1]),
                        static_cast<std::uint8_t>(bytes[3 * g + 2])};
      const GroupChars chars = EncodeGroup(group, 2);
      line.append(chars.data(), chars.size());
    }
    lines.all[i] = line;
  }
  // Refitting puts the CRC-16 of every group byte, padding included, starting from 0, in decimal
  // after "ShS/". The reader then finds nothing wrong except what the edit changed. Without refit
  // the old check value stays.
  if (refit) lines.all[lines.check] = "ShS/" + std::to_string(ComputeCrc16(bytes, 0));
  return CrLfLines(lines.all);
}

// The block with one group spelt another way that decodes to the same bytes (docs/FORMAT.md,
// section 4): a first character "-" becomes "*", or a pair (k, "-") becomes (k + 1, "*").
std::optional<std::string> Respelt(std::string_view block) {
  // Changes only the first group that can be respelt and returns at once. It returns nullopt when
  // no data line has a group holding "-" in a place the two rules cover.
  TLines lines = Split(block);
  for (std::size_t i = lines.parameter + 1; i < lines.check; ++i) {
    std::string& line = lines.all[i];
    for (std::size_t col = 1; col + 4 <= line.size(); col += 4) {
      // Rule one applies when the group's first character is "-".
      if (line[col] == '-') {
        line[col] = '*';
        return CrLfLines(lines.all);
      }
      // Rule two looks at the pairs inside one group (j = col, col + 1, col + 2). It never pairs
      // the last character of a group with the first character of the next one.
      for (std::size_t j = col; j + 1 < col + 4; ++j) {
        // A "-" following another "-" is skipped, so the character that gets raised is never "-"
        // itself.
        if (line[j + 1] == '-' && line[j] != '-') {
          // Replaces the character with the next one in kGroupAlphabet, the k + 1 of the rule.
          line[j] = kGroupAlphabet[kGroupAlphabet.find(line[j]) + 1];
          line[j + 1] = '*';
          return CrLfLines(lines.all);
        }
      }
    }
  }
  return std::nullopt;
}

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("no " + std::string(from) + " in the block");
  return text.replace(at, from.size(), to);
}

// Every line of `text` with `suffix` after it.
std::string EachLineEndingWith(std::string_view text, std::string_view suffix) {
  // The lines are joined again with CR LF whatever breaks the input used. With suffix "  " every
  // line, star lines included, ends in two blanks.
  std::vector<std::string> lines = LinesOf(text);
  for (std::string& line : lines) line += suffix;
  return CrLfLines(lines);
}

// --- The tables --------------------------------------------------------------------------------

Json Block(std::string_view name, int method, std::string_view text, std::string_view phrase) {
  // Writes a block of methods 0 to 2. The phrase goes through the phrase rules into its block
  // bytes first, so "sesame" is stored as SESAME. An empty phrase still records "phrase": "".
  Json row;
  row["name"] = name;
  row["method"] = method;
  PutText(row, text);
  row["phrase"] = phrase;
  row["block"] = WriteBlock(text, PhraseBlockBytes(TTypedPhrase(phrase)), method);
  return row;
}

// `typed` is the phrase the row gives; the block is written from `same`, which the phrase rules
// make the same phrase.
Json BlockOfSamePhrase(std::string_view name, int method, std::string_view text, std::string_view typed,
                       std::string_view same) {
  // With typed "cafe" plus U+0301 and same "café", the block is written from the composed form.
  // The row then claims that the decomposed spelling gives that very block.
  Json row = Block(name, method, text, same);
  row["phrase"] = typed;
  return row;
}

// The salt and nonce are read from options.fixedRandom, so the options must carry fixed random
// bytes, as those from FixedStrong and CountingStrong do. Recording them, with the cost, lets
// another implementation rebuild the same block.
Json Strong(std::string_view name, std::string_view text, std::string_view phrase,
            const TStrongOptions& options) {
  Json row;
  row["name"] = name;
  // The strong method is always written as method 3.
  row["method"] = 3;
  PutText(row, text);
  row["phrase"] = phrase;
  row["salt_hex"] = Hex(std::string_view(reinterpret_cast<const char*>(options.fixedRandom->salt.data()),
                                         options.fixedRandom->salt.size()));
  row["nonce_hex"] = Hex(std::string_view(reinterpret_cast<const char*>(options.fixedRandom->nonce.data()),
                                          options.fixedRandom->nonce.size()));
  row["passes"] = options.cost.passes;
  row["memory_log2_kib"] = options.cost.memoryLog2KiB;
  row["block"] = WriteStrongBlock(text, TTypedPhrase(phrase), options);
  return row;
}

// A salt and nonce that are not all zero: the bytes 1, 2, 3, ... and 101, 102, 103, ...
TStrongOptions CountingStrong() {
  // Every salt byte and nonce byte is set here, so whatever the fields held before does not
  // matter.
  TStrongFixedRandom random;
  for (std::size_t i = 0; i < random.salt.size(); ++i) random.salt[i] = static_cast<std::uint8_t>(1 + i);
  for (std::size_t i = 0; i < random.nonce.size(); ++i) random.nonce[i] = static_cast<std::uint8_t>(101 + i);
  // Uses the cheapest cost, so these rows stay quick to make and to check.
  return {kCheapestCost, random};
}

// A phrase that is too long is written by passing nullopt for both. "fits" is then false and
// neither hex key appears, as for 46 letters a against 45.
Json Phrase(std::string_view phrase, std::optional<std::string_view> blockBytesHex,
            std::optional<std::string_view> passwordHex) {
  Json row;
  row["phrase"] = phrase;
  // "fits" is true exactly when block bytes are given.
  row["fits"] = blockBytesHex.has_value();
  if (blockBytesHex) row["block_bytes_hex"] = *blockBytesHex;
  if (passwordHex) row["password_hex"] = *passwordHex;
  return row;
}

// A phrase refused for a character it holds, with `message`; it keeps within the limits.
Json RefusedPhrase(std::string_view phrase, std::string_view message) {
  // Builds the row with both hex keys left out, then sets "fits" back to true. The phrase is
  // refused for a character, not for its length.
  Json row = Phrase(phrase, std::nullopt, std::nullopt);
  row["fits"] = true;
  row["refusal"] = message;
  return row;
}

// Rows that need no phrase carry no "phrase" key at all, rather than an empty one.
Json Reading(std::string_view name, std::string_view input, std::string_view phrase) {
  Json row;
  row["name"] = name;
  row["input"] = input;
  if (!phrase.empty()) row["phrase"] = phrase;
  return row;
}

Json Opens(std::string_view name, std::string_view input, std::string_view text,
           std::string_view phrase = "") {
  // Expects the reading to give this text with no warning.
  Json row = Reading(name, input, phrase);
  row["expect"] = "text";
  PutText(row, text);
  return row;
}

Json Warns(std::string_view name, std::string_view input, std::string_view text, std::string_view warning,
           std::string_view phrase = "") {
  // Expects the text to be given together with the warning message.
  Json row = Reading(name, input, phrase);
  row["expect"] = "warning";
  PutText(row, text);
  row["message"] = warning;
  return row;
}

Json Refused(std::string_view name, std::string_view input, std::string_view message) {
  // A refusal row never carries a phrase: the block is refused before any phrase could matter.
  Json row = Reading(name, input, "");
  row["expect"] = "refusal";
  row["message"] = message;
  return row;
}

Json Mismatch(std::string_view name, std::string_view input, std::string_view phrase,
              std::string_view message) {
  // Expects the phrase to be turned away with this message, which is not always a wrong-phrase
  // message; see the Todhri rows.
  Json row = Reading(name, input, phrase);
  row["expect"] = "mismatch";
  row["message"] = message;
  return row;
}

// Gives an empty string when times is 0 or less.
std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Rows for methods 0 to 2 come first, then the strong rows. The strong rows rely on the writer's
// fixed salt and nonce so that their blocks are the same on every run.
Json Blocks() {
  Json rows = Json::array();
  rows.push_back(Block("Hello, no phrase, method 2 (the README's example)", 2, "Hello", ""));
  rows.push_back(Block("Hello, no phrase, method 1", 1, "Hello", ""));
  rows.push_back(Block("Hello, no phrase, method 0", 0, "Hello", ""));
  rows.push_back(Block("Hello, phrase sesame, method 2", 2, "Hello", "sesame"));
  rows.push_back(Block("Hello, phrase sesame, method 1", 1, "Hello", "sesame"));
  rows.push_back(Block("Hello, phrase sesame, method 0", 0, "Hello", "sesame"));
  rows.push_back(Block("phrase café: Windows-1252 bytes 43 41 46 C9", 2, "Hello", "café"));
  rows.push_back(BlockOfSamePhrase("phrase café typed as e and U+0301: NFC first, the same block", 2, "Hello",
                                   "cafe\xCC\x81", "café"));
  rows.push_back(Block("phrase straße: ß has no single capital and stays", 2, "Hello", "straße"));
  rows.push_back(Block("Cyrillic phrase: UTF-8 bytes, P = 12", 2, "Привет", "пароль"));
  rows.push_back(Block("phrase Łódź: Ł has no Windows-1252 form, so all of it is UTF-8", 2, "Hello", "Łódź"));
  // The phrase a45 is stored as 45 bytes, the most the phrase table lets fit.
  rows.push_back(Block("a 45-character phrase and a 4-byte text: the second text group on a line of its own",
                       2, "Four", Repeat("a", 45)));
  // 48 bytes are 16 groups of 3, which is 1 + 16 × 4 = 65 characters, one full line. The 49th byte
  // needs one more group on a second line.
  rows.push_back(Block("48 bytes: one full data line", 2, Repeat("abcdefghijklmnop", 3), ""));
  rows.push_back(
      Block("49 bytes: a second data line of one group", 2, Repeat("abcdefghijklmnop", 3) + "q", ""));
  rows.push_back(Block("every byte 0 to 255, phrase sesame", 2, EveryByte(), "sesame"));
  rows.push_back(
      Block("a text of three lines, CR LF", 2, "Dear Bob,\r\nthe key is under the mat.\r\nAlice", ""));
  rows.push_back(Block("one byte", 2, "A", ""));
  rows.push_back(Block("three bytes: no terminator carried", 2, "abc", ""));

  // The cost pair here is 3 passes and a memory of 2^18 KiB.
  rows.push_back(Strong("strong worked example: Hello, SECRET, zero salt and nonce, t 3, m 18", "Hello",
                        "SECRET", FixedStrong({3, 18})));
  rows.push_back(Strong("strong Hello, phrase typed secret, t 1, m 13", "Hello", "secret", FixedStrong()));
  rows.push_back(
      Strong("strong, phrase café: the password is UTF-8 43 41 46 C3 89", "Hello", "café", FixedStrong()));
  rows.push_back(Strong("strong, Cyrillic text and phrase, counting salt and nonce", "Привет, мир", "пароль",
                        CountingStrong()));
  rows.push_back(Strong("strong, three lines of text, counting salt and nonce",
                        "Dear Bob,\r\nthe key is under "
                        "the mat.\r\nAlice",
                        "copper lantern drizzle oblong", CountingStrong()));
  return rows;
}

// The rows show the stored bytes: Windows-1252 capitals when every character has a Windows-1252
// form (café gives 43 41 46 C9, ÿ gives 9f for Ÿ), else UTF-8 capitals for the whole phrase. The
// password is always the UTF-8 of the capitals.
Json Phrases() {
  Json rows = Json::array();
  rows.push_back(Phrase("sesame", "534553414d45", "534553414d45"));
  rows.push_back(Phrase("café", "434146c9", "434146c389"));
  rows.push_back(Phrase("cafe\xCC\x81", "434146c9", "434146c389"));
  rows.push_back(Phrase("straße", "53545241df45", "53545241c39f45"));
  rows.push_back(Phrase("µ", "b5", "c2b5"));
  rows.push_back(Phrase("ÿ", "9f", "c5b8"));
  rows.push_back(Phrase("€uro", "8055524f", "e282ac55524f"));
  // Dotless ı is capitalised to a plain I, 49.
  rows.push_back(Phrase("ı", "49", "49"));
  // The ligature ﬁ stays as typed, and with no Windows-1252 form it is stored as UTF-8.
  rows.push_back(Phrase("ﬁ", "efac81", "efac81"));
  rows.push_back(Phrase("пароль", "d007918a69e5864ae7105923", "d007918a69e5864ae7105923"));
  rows.push_back(Phrase("Łódź", "c581c39344c5b9", "c581c39344c5b9"));
  const std::string a45 = Repeat("a", 45);
  // The password is also the 45 capital letters, because ASCII bytes are the same in both
  // encodings.
  rows.push_back(Phrase(a45, Hex(Repeat("A", 45)), Hex(Repeat("A", 45))));
  // These rows put the limit at 45 stored bytes: 44 a plus ж is 46 bytes of UTF-8, 22 ж are 44
  // bytes, and 23 ж are 46 bytes.
  rows.push_back(Phrase(Repeat("a", 46), std::nullopt, std::nullopt));
  rows.push_back(Phrase(Repeat("a", 44) + "ж", std::nullopt, std::nullopt));
  rows.push_back(Phrase(Repeat("ж", 22), Hex(Repeat("Ж", 22)), Hex(Repeat("Ж", 22))));
  rows.push_back(Phrase(Repeat("ж", 23), std::nullopt, std::nullopt));
  // The marks Unicode 15.0 added, each where its class reorders it (a reader on an older Unicode
  // takes it for a starter and keeps the order as typed).
  // a, U+1E08F (class 230), U+0323 (220): the dot below comes first and composes: U+1EA0 U+1E08F.
  rows.push_back(Phrase("a\U0001E08F\u0323", "e1baa0f09e828f", "e1baa0f09e828f"));
  // o, U+10EFD (220), U+031B (216): the horn comes first and composes: U+01A0 U+10EFD.
  rows.push_back(Phrase("o\U00010EFD\u031B", "c6a0f090bbbd", "c6a0f090bbbd"));
  // a, U+05B0 (10), U+11F41 (9): A U+11F41 U+05B0.
  rows.push_back(Phrase("a\u05B0\U00011F41", "41f091bd81d6b0", "41f091bd81d6b0"));
  // a, U+1E4EC (232), U+0301 (230): the acute comes first and composes: U+00C1 U+1E4EC.
  rows.push_back(Phrase("a\U0001E4EC\u0301", "c381f09e93ac", "c381f09e93ac"));
  // Todhri, assigned in Unicode 16.0 (which composes U+105D2 U+0307): refused.
  rows.push_back(RefusedPhrase("\U000105D2\u0307", texts::kPhraseUnassignedCharacter));
  // The rows are kept in the order they were pushed, since the table is an ordered_json array.
  return rows;
}

Json Readings() {
  Json rows = Json::array();
  // The fixture blocks have these lines: 0 the star line, 1 the parameter line, 2 data, 3 the
  // check line, 4 the star line. The strong block has two data lines, 2 and 3, its check line at 4
  // and its star line at 5.
  const std::string hello = HelloBlock(2);
  const std::string sesame = WriteBlock("Hello", PhraseBlockBytes(TTypedPhrase("sesame")), 2);
  const std::string cafe = WriteBlock("Hello", PhraseBlockBytes(TTypedPhrase("café")), 2);
  // Written with empty phrase bytes, so a reader needs no phrase to open it.
  const std::string long49 = WriteBlock(Repeat("abcdefghijklmnop", 3) + "q", TPhraseBytes(), 2);
  const std::string strong = WriteStrongBlock("Hello", TTypedPhrase("SECRET"), FixedStrong());

  // Finding the block.
  rows.push_back(Refused("an empty text", "", texts::kNoTextToDecrypt));
  rows.push_back(Refused("blanks and line breaks only", "   \r\n \r\n", texts::kNoBlock));
  rows.push_back(Opens("in a mail, text before and after",
                       "From: alice\r\n\r\nHi Bob,\r\n" + hello + "-- \r\nAlice\r\n", "Hello"));
  rows.push_back(Opens("without the star lines", WithoutLine(WithoutLine(hello, 4), 0), "Hello"));
  rows.push_back(Opens("LF line breaks", WithLineBreaks(hello, "\n"), "Hello"));
  {
    std::string crOnly = WithLineBreaks(hello, "\r");
    // Drops the final CR, so the last line of the block has no break after it.
    crOnly.pop_back();
    rows.push_back(Opens("CR line breaks, no break at the end", crOnly, "Hello"));
  }
  rows.push_back(Refused("shs/ in small letters is not found",
                         Replace(Replace(hello, "ShS/", "shs/"), "ShS/", "shs/"), texts::kNoBlock));
  rows.push_back(Refused("only one ShS/ line (the check line lost)", WithoutLine(hello, 3), texts::kNoBlock));
  // The blank before "ShS/" makes this line not count as a plain "ShS/" line. Only the check line
  // is left plain.
  rows.push_back(Refused(" ShS/ after a blank, and the other line plain: one plain line is no block",
                         WithLine(hello, 1, " ShS/0123/02/0/5"), texts::kNoBlock));
  // Only the first block opens without a phrase; the second needs "sesame". Opening with no phrase
  // therefore shows that the first pair of "ShS/" lines was used.
  rows.push_back(Opens("two blocks: the first two ShS/ lines are used", hello + sesame, "Hello"));
  rows.push_back(Opens("quoted with \"> \" in a reply", Reply(Quoted(hello, "> ")), "Hello"));
  rows.push_back(Opens("quoted with \">\"", Quoted(hello, ">"), "Hello"));
  rows.push_back(Opens("quoted twice with \"> > \"", Quoted(hello, "> > "), "Hello"));
  rows.push_back(Opens("quoted twice with \">> \"", Quoted(hello, ">> "), "Hello"));
  rows.push_back(Opens("indented by four blanks", "Here it is:\r\n\r\n" + Quoted(hello, "    "), "Hello"));
  rows.push_back(Opens("indented by a tab", Quoted(hello, "\t"), "Hello"));
  rows.push_back(Opens("indented, then quoted: \"  > \"", Quoted(hello, "  > "), "Hello"));
  // Only the data line has lost the "> " prefix, while the two "ShS/" lines keep it.
  rows.push_back(Opens("quoted, a data line without the prefix",
                       WithLine(Quoted(hello, "> "), 2, "CWD1EVZup"), "Hello"));
  rows.push_back(Refused("\"| \" is not a quote prefix", Quoted(hello, "| "), texts::kNoBlock));
  rows.push_back(Refused("\"# \" is not a quote prefix", Quoted(hello, "# "), texts::kNoBlock));
  rows.push_back(Refused("nine blanks are not a prefix", Quoted(hello, "         "), texts::kNoBlock));
  rows.push_back(Refused("the two ShS/ lines quoted differently",
                         WithLine(Quoted(hello, "> "), 3, ">> ShS/59576"), texts::kNoBlock));
  rows.push_back(Refused("one plain ShS/ line: a quoted block is not looked for",
                         "ShS/ is our tag\r\n" + Reply(Quoted(hello, "> ")), texts::kNoBlock));

  // The parameter line.
  rows.push_back(
      Refused("parameter line of 14 characters", WithLine(hello, 1, "ShS/0123/02/0/"), texts::kNotValid));
  // Text length 1 with the single group "CWD1E" and its own check value opens to "H". This shows
  // 15 characters is the shortest parameter line accepted.
  rows.push_back(Opens("parameter line of 15 characters is valid",
                       WithLine(WithLine(WithLine(hello, 1, "ShS/0123/02/0/1"), 2, "CWD1E"), 3, "ShS/14702"),
                       "H"));
  rows.push_back(Refused("a fifth slash", WithLine(hello, 1, "ShS/0123/02/0/5/"), texts::kNotValid));
  rows.push_back(Refused("only three slashes", WithLine(hello, 1, "ShS/0123/02/00005"), texts::kNotValid));
  rows.push_back(Refused("a negative text length", WithLine(hello, 1, "ShS/0123/02/0/-5"), texts::kNotValid));
  rows.push_back(Opens("version 2.00 with method 2: the version is not compared",
                       WithLine(hello, 1, "ShS/0200/02/0/5"), "Hello"));
  rows.push_back(Opens("a blank before the method number", WithLine(hello, 1, "ShS/0123/ 2/0/5"), "Hello"));
  rows.push_back(Opens("blanks at the end of every line", EachLineEndingWith(hello, "  "), "Hello"));
  rows.push_back(Refused("method 3 from version 1.23", WithLine(hello, 1, "ShS/0123/03/0/5"),
                         texts::MethodTooHigh("1.23")));
  rows.push_back(Refused("method 4", WithLine(hello, 1, "ShS/0200/04/0/5"), texts::MethodTooHigh("2.00")));
  // A version with no digits is read as 0.00, as the message shows.
  rows.push_back(Refused("method 3, version without digits", WithLine(hello, 1, "ShS/v2.0/03/0/5"),
                         texts::MethodTooHigh("0.00")));
  rows.push_back(Warns("a negative method: every group is 0 0 0, the sum check",
                       WithLine(hello, 1, "ShS/0123/-1/0/5"), std::string("\x00\x08\xDC\x33\x45", 5),
                       texts::kCheckValueWrong));
  rows.push_back(Warns("text length 0 in a hand-made block: no text, then the check",
                       WithLine(hello, 1, "ShS/0123/02/0/0"), "", texts::kCheckValueWrong));

  // Damage that methods 0 to 2 see, and damage they do not.
  rows.push_back(Warns("check line empty", WithLine(hello, 3, "ShS/"), "Hello", texts::kCheckValueMissing));
  rows.push_back(Warns("check value 0", WithLine(hello, 3, "ShS/0"), "Hello", texts::kCheckValueMissing));
  rows.push_back(
      Warns("check value wrong", WithLine(hello, 3, "ShS/59577"), "Hello", texts::kCheckValueWrong));
  // Column 9 is the last character of the second group. It changes the fourth byte, so "Hello"
  // reads as "HelRo".
  rows.push_back(Warns("last character p -> q: the fourth byte, seen by the CRC", WithChar(hello, 2, 9, 'q'),
                       "HelRo", texts::kCheckValueWrong));
  // Column 2 is the first character of the first group. It moves only that group's third byte, l
  // to d, which the method 2 CRC does not cover while method 1's sum does.
  rows.push_back(Opens("first character of a group W -> X: only its third byte, which the CRC skips",
                       WithChar(hello, 2, 2, 'X'), "Hedlo"));
  rows.push_back(Warns("the same change in method 1: the sum sees it", WithChar(HelloBlock(1), 2, 2, 'X'),
                       "Hedlo", texts::kCheckValueWrong));
  rows.push_back(
      Opens("text length 5 -> 4: Hell, no warning", WithLine(hello, 1, "ShS/0123/02/0/4"), "Hell"));
  rows.push_back(Opens("text length 5 -> 6: the decrypted terminator, no warning",
                       WithLine(hello, 1, "ShS/0123/02/0/6"), std::string("Hello\0", 6)));
  // With 8 characters only the group at column 1 is complete, so 3 bytes, "Hel", are read before
  // the cut.
  rows.push_back(
      Warns("data line cut by one character", WithLine(hello, 2, "CWD1EVZu"), "Hel", texts::kTerminated));
  rows.push_back(Warns("data line lost", WithoutLine(hello, 2), "", texts::kTerminated));
  rows.push_back(Opens("another first character than C", WithChar(hello, 2, 1, 'X'), "Hello"));
  // The characters past column 65 are ignored. Index 2 is the first data line of long49.
  rows.push_back(Opens("characters after column 65", WithLine(long49, 2, LinesOf(long49)[2] + "extra"),
                       Repeat("abcdefghijklmnop", 3) + "q"));
  // A respelt group decodes to the same bytes, so the block still opens with its phrase.
  rows.push_back(Opens("a group spelt another way (a first - as *)", *Respelt(sesame), "Hello", "sesame"));

  // Phrases.
  rows.push_back(Opens("phrase typed in small letters", sesame, "Hello", "sesame"));
  rows.push_back(Mismatch("wrong phrase of the same length", sesame, "SESAMO", texts::kPhraseMismatch));
  rows.push_back(Mismatch("phrase one character short", sesame, "SESAM", texts::kPhraseMismatch));
  rows.push_back(Opens("café typed as e and U+0301", cafe, "Hello", "cafe\xCC\x81"));
  rows.push_back(Opens("a block that stored café in UTF-8 (P = 5) opens with café",
                       WriteBlock("Hello", TPhraseBytes("CAF\xC3\x89"), 2), "Hello", "café"));
  rows.push_back(
      Mismatch("phrase groups cut short", WithLine(sesame, 2, "CI92uXF"), "SESAME", texts::kPhraseMismatch));
  {
    // Written with the bytes the rules gave the phrase before code points that Unicode 15.0 does
    // not assign were refused: the phrase is refused, never called a wrong phrase.
    const std::string todhri = "\U000105D2\u0307";
    // Writes the phrase bytes directly with TPhraseBytes, not through PhraseBlockBytes, so the
    // block exists even though the phrase rules now refuse this phrase.
    const std::string block = WriteBlock("Hello", TPhraseBytes(todhri), 2);
    rows.push_back(Mismatch("a phrase holding Todhri (Unicode 16.0) is refused", block, todhri,
                            texts::kPhraseUnassignedCharacter));
    rows.push_back(Mismatch("strong: a phrase holding Todhri (Unicode 16.0) is refused",
                            WriteStrongBlock("Hello", TTypedPhrase(todhri), FixedStrong()), todhri,
                            texts::kPhraseUnassignedCharacter));
  }

  // Method 03.
  rows.push_back(Opens("strong: phrase typed in small letters", strong, "Hello", "secret"));
  rows.push_back(Mismatch("strong: wrong phrase", strong, "SECRETS", texts::kStrongMismatch));
  rows.push_back(Refused("strong: last data line lost", WithoutLine(strong, 3), texts::kStrongTerminated));
  rows.push_back(Refused("strong: data lines lost, only \"C\" left", WithoutLine(WithLine(strong, 2, "C"), 3),
                         texts::kStrongTerminated));
  // Column 30 of the first data line falls in the nonce.
  rows.push_back(Refused("strong: a character of the nonce changed", WithChar(strong, 2, 30, 'B'),
                         texts::kStrongDamaged));
  // Column 3 lies in the first group, which holds the scheme, passes and memory bytes.
  rows.push_back(Refused("strong: the first group damaged (t becomes 33, m 14)", WithChar(strong, 2, 3, 'R'),
                         texts::kStrongDamaged));
  rows.push_back(
      Mismatch("strong: a ciphertext byte changed, check line made to fit",
               EditStrongBytes(strong, [](std::string& b) { b[45] = static_cast<char>(b[45] ^ 1); }),
               "SECRET", texts::kStrongMismatch));
  rows.push_back(Mismatch("strong: a salt byte changed, check line made to fit",
                          EditStrongBytes(strong, [](std::string& b) { b[3] = 7; }), "SECRET",
                          texts::kStrongMismatch));
  // A scheme, passes value or memory value outside what the reader accepts is answered as a method
  // too high for version 2.00. The check line still fits.
  rows.push_back(Refused("strong: scheme 2, check line made to fit",
                         EditStrongBytes(strong, [](std::string& b) { b[0] = 2; }),
                         texts::MethodTooHigh("2.00")));
  rows.push_back(Refused("strong: 11 passes, check line made to fit",
                         EditStrongBytes(strong, [](std::string& b) { b[1] = 11; }),
                         texts::MethodTooHigh("2.00")));
  rows.push_back(Refused("strong: 2^21 KiB, check line made to fit",
                         EditStrongBytes(strong, [](std::string& b) { b[2] = 21; }),
                         texts::MethodTooHigh("2.00")));
  rows.push_back(Refused("strong: 2^12 KiB, check line made to fit",
                         EditStrongBytes(strong, [](std::string& b) { b[2] = 12; }),
                         texts::MethodTooHigh("2.00")));
  rows.push_back(Refused("strong: a padding byte not a blank, check line made to fit",
                         EditStrongBytes(strong, [](std::string& b) { b[b.size() - 1] = 'x'; }),
                         texts::kStrongDamaged));
  rows.push_back(
      Refused("strong: text length 5 -> 4", WithLine(strong, 1, "ShS/0200/03/0/4"), texts::kStrongDamaged));
  // Length 6 takes in one more group byte. That byte is still the blank padding, so the block is
  // not called damaged; the phrase check then fails.
  rows.push_back(Mismatch("strong: text length 5 -> 6 (one more group byte, still a blank)",
                          WithLine(strong, 1, "ShS/0200/03/0/6"), "SECRET", texts::kStrongMismatch));
  rows.push_back(
      Refused("strong: phrase length 5", WithLine(strong, 1, "ShS/0200/03/5/5"), texts::kNotValid));
  rows.push_back(Refused("strong: text length 0", WithLine(strong, 1, "ShS/0200/03/0/0"), texts::kNotValid));
  rows.push_back(
      Refused("strong: version 1.99", WithLine(strong, 1, "ShS/0199/03/0/5"), texts::MethodTooHigh("1.99")));
  // Changing the version alone gives a mismatch, not damage.
  rows.push_back(Mismatch("strong: version 3.00 is read as strong, and the version is sealed",
                          WithLine(strong, 1, "ShS/0300/03/0/5"), "SECRET", texts::kStrongMismatch));
  rows.push_back(
      Refused("strong: version 3.00 with scheme 2",
              WithLine(EditStrongBytes(strong, [](std::string& b) { b[0] = 2; }), 1, "ShS/0300/03/0/5"),
              texts::MethodTooHigh("3.00")));
  rows.push_back(Opens("strong: a blank after the parameter line's text length",
                       WithLine(strong, 1, "ShS/0200/03/0/5 "), "Hello", "SECRET"));
  rows.push_back(
      Opens("strong: a tab at the end of every line", EachLineEndingWith(strong, "\t"), "Hello", "SECRET"));
  rows.push_back(Opens("strong: the data lines begin with X",
                       WithChar(WithChar(strong, 2, 1, 'X'), 3, 1, 'X'), "Hello", "SECRET"));
  rows.push_back(Opens("strong: characters after column 65", WithLine(strong, 2, LinesOf(strong)[2] + "junk"),
                       "Hello", "SECRET"));
  rows.push_back(
      Opens("strong: without the star lines", WithoutLine(WithoutLine(strong, 5), 0), "Hello", "SECRET"));
  {
    std::vector<std::string> lines = LinesOf(strong);
    // Inserted at index 4, the extra line falls after the last data line and just before the check
    // line.
    lines.insert(lines.begin() + 4, "an extra line");
    rows.push_back(Opens("strong: an extra line before the check line", CrLfLines(lines), "Hello", "SECRET"));
  }
  rows.push_back(
      Opens("strong: quoted with \"> \" in a reply", Reply(Quoted(strong, "> ")), "Hello", "SECRET"));
  rows.push_back(Opens("strong: indented by a tab", Quoted(strong, "\t"), "Hello", "SECRET"));
  const std::string counting =
      WriteStrongBlock("Dear Bob,\r\nthe key is under the mat.\r\nAlice",
                       TTypedPhrase("copper lantern drizzle oblong"), CountingStrong());
  // Throws when no group of the counting block can be respelt. main catches it, so the tool fails
  // and writes nothing.
  if (const auto respelt = Respelt(counting)) {
    rows.push_back(Opens("strong: a group spelt another way", *respelt,
                         "Dear Bob,\r\nthe key is under the mat.\r\nAlice", "COPPER LANTERN DRIZZLE OBLONG"));
  } else {
    throw std::logic_error("no group of the counting block can be spelt another way");
  }

  // Line breaks moved by a mail client: every character kept, the lines cut, re-wrapped, joined
  // or their ends doubled. The data lines hold exactly the characters the writer made, so they
  // are joined and cut again every 65 characters, and the block opens to its text.
  const std::string letter =
      "Dear Bob,\r\nthe key is under the mat, the code of the gate is the year we met, and the dog "
      "knows you.\r\nAlice";
  // One block to carry through the mail transports, with the phrase needed to open it.
  struct TMethodBlock {
    const char* name;
    std::string block;
    const char* phrase;
  };
  // Blocks for methods 0, 1 and 2, each with and without a phrase, plus one strong block, all
  // holding the same letter.
  const TMethodBlock methodBlocks[] = {
      {"method 0", WriteBlock(letter, TPhraseBytes(), 0), ""},
      {"method 0, phrase sesame", WriteBlock(letter, PhraseBlockBytes(TTypedPhrase("sesame")), 0), "sesame"},
      {"method 1", WriteBlock(letter, TPhraseBytes(), 1), ""},
      {"method 1, phrase sesame", WriteBlock(letter, PhraseBlockBytes(TTypedPhrase("sesame")), 1), "sesame"},
      {"method 2", WriteBlock(letter, TPhraseBytes(), 2), ""},
      {"method 2, phrase sesame", WriteBlock(letter, PhraseBlockBytes(TTypedPhrase("sesame")), 2), "sesame"},
      {"strong, phrase SECRET", WriteStrongBlock(letter, TTypedPhrase("SECRET"), FixedStrong()), "SECRET"},
  };
  // The worked example of FORMAT.md: 64 + 1 + 5 characters are the 70 the writer made; with the
  // "W" lost they are 69, read as they stand, and the first line is too short for its 16th group.
  const std::string rewrapped49 = Rewrapped(long49, 64);
  // The exact characters of the data lines are what let them be joined and cut again every 65
  // characters.
  rows.push_back(Opens("49 bytes re-wrapped at 64: 70 characters, cut again every 65", rewrapped49,
                       Repeat("abcdefghijklmnop", 3) + "q"));
  rows.push_back(Warns("49 bytes re-wrapped at 64, the continuation lost: read as it stands",
                       WithoutLine(rewrapped49, 4), Repeat("abcdefghijklmnop", 3).substr(0, 45),
                       texts::kTerminated));
  // One row for each pair of transport and block, so there are seven rows for each transport.
  for (const TLineBreakTransport& transport : LineBreakTransports()) {
    for (const TMethodBlock& method : methodBlocks) {
      rows.push_back(Opens(std::string(method.name) + ": " + transport.name, transport.carry(method.block),
                           letter, method.phrase));
    }
  }
  return rows;
}

}  // namespace

// All three tables are built before anything is printed. A failure while building them leaves
// standard output empty and reports on standard error.
int main() {
  try {
    Json vectors;
    // ordered_json keeps the keys in the order they are set: about, blocks, phrases, readings.
    vectors["about"] =
        "Known answers of the Shroudscript block format (docs/FORMAT.md); the structure is described "
        "in docs/vectors.md. Made by tests/tools/MakeVectors.cpp: build/tests/make_vectors > "
        "docs/vectors.json.";
    vectors["blocks"] = Blocks();
    vectors["phrases"] = Phrases();
    vectors["readings"] = Readings();
    std::cout << vectors.dump(1, ' ', false) << '\n';
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "make_vectors: " << failure.what() << '\n';
    return 1;
  }
}
