// Blocks and texts that the engine, shs and window tests share: the worked examples of the
// format, lines joined and edited, a block quoted in a mail reply, and the strong method at its
// cheapest. No Qt.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Block.h"
#include "engine/Strong.h"

namespace shs::test_support {

namespace detail {
template <class Lines>
std::string JoinCrLf(const Lines& lines) {
  std::string text;
  for (std::string_view line : lines) (text += line) += "\r\n";
  return text;
}
}  // namespace detail

// Joins lines with CR LF after each, as a block is written.
inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  return detail::JoinCrLf(lines);
}
inline std::string CrLfLines(const std::vector<std::string>& lines) { return detail::JoinCrLf(lines); }

// The lines of a text, split as the reader splits them (CR LF, a lone LF or a lone CR).
inline std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(text)) lines.emplace_back(line);
  return lines;
}

// The text with line `line` (0-based) replaced, every line ended by CR LF.
inline std::string WithLine(std::string_view text, std::size_t line, std::string_view replacement) {
  std::vector<std::string> lines = LinesOf(text);
  lines[line] = replacement;
  return CrLfLines(lines);
}

// The text without line `line` (0-based), every line ended by CR LF.
inline std::string WithoutLine(std::string_view text, std::size_t line) {
  std::vector<std::string> lines = LinesOf(text);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
  return CrLfLines(lines);
}

// The text with the character at 1-based column `column` of line `line` (0-based) replaced,
// every line ended by CR LF.
inline std::string WithChar(std::string_view text, std::size_t line, std::size_t column, char c) {
  std::vector<std::string> lines = LinesOf(text);
  lines[line][column - 1] = c;
  return CrLfLines(lines);
}

// "Hello" without a phrase, as the format's worked examples give it for methods 0, 1 and 2.
inline std::string HelloBlock(int method = 2) {
  const std::string_view header = kHeaderLine;
  const std::string_view footer = kFooterLine;
  switch (method) {
    case 0:
      return CrLfLines({header, "ShS/0123/00/0/5", "CkEtGiqh^", "ShS/1510", footer});
    case 1:
      return CrLfLines({header, "ShS/0123/01/0/5", "CWD1EVZup", "ShS/1510", footer});
    default:
      return CrLfLines({header, "ShS/0123/02/0/5", "CWD1EVZup", "ShS/59576", footer});
  }
}

// The strong method's worked example: "Hello", phrase "SECRET", salt and nonce of zero bytes,
// 3 passes over 256 MiB (FixedStrong({3, 18})). Its key begins f9 f9 6b 0a 9c 0f 33 9e (two
// independent Argon2id implementations).
inline std::string StrongHelloBlock() {
  return CrLfLines({
      kHeaderLine,
      "ShS/0200/03/0/5",
      "CCQGaAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAzwUA7KCQ",
      "CfZOwesP8MbWktMOKROW7EBbR",
      "ShS/17413",
      kFooterLine,
  });
}

// `text` with `prefix` before every line, as a mail program quotes it in a reply; every line
// ended by CR LF.
inline std::string Quoted(std::string_view text, std::string_view prefix) {
  std::string quoted;
  for (std::string_view line : SplitLines(text)) ((quoted += prefix) += line) += "\r\n";
  return quoted;
}

// A reply around a quoted message: the reply above, the quoted message, a signature below.
inline std::string Reply(std::string_view quotedMessage) {
  return "Thanks, see below.\r\n\r\nOn Monday a friend wrote:\r\n" + std::string(quotedMessage) +
         "\r\n-- \r\nme\r\n";
}

// The text with every line ended by `lineBreak` instead of its own break.
inline std::string WithLineBreaks(std::string_view text, std::string_view lineBreak) {
  std::string out;
  for (std::string_view line : SplitLines(text)) (out += line) += lineBreak;
  return out;
}

// --- Line breaks moved by a mail client ------------------------------------------------------

// The text as a client that wraps hard at `width` characters sends it: every longer line cut
// into pieces of at most `width`, every line ended by CR LF. A line that begins with `prefix`
// keeps it on its first piece, and on every further piece when `prefixOnContinuation`; without
// it the further pieces begin at the margin.
inline std::string Rewrapped(std::string_view text, std::size_t width, std::string_view prefix = "",
                             bool prefixOnContinuation = true) {
  std::string out;
  for (std::string_view line : SplitLines(text)) {
    const std::string_view lead = line.starts_with(prefix) ? prefix : std::string_view();
    std::string_view body = line.substr(lead.size());
    std::string_view pieceLead = lead;
    do {
      const std::size_t room = width > pieceLead.size() ? width - pieceLead.size() : 1;
      ((out += pieceLead) += body.substr(0, room)) += "\r\n";
      body.remove_prefix(room < body.size() ? room : body.size());
      pieceLead = prefixOnContinuation ? lead : std::string_view();
    } while (!body.empty());
  }
  return out;
}

// The text with line `line` (0-based) and the line after it made one line.
inline std::string JoinedWithNext(std::string_view text, std::size_t line) {
  std::vector<std::string> lines = LinesOf(text);
  lines[line] += lines[line + 1];
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line) + 1);
  return CrLfLines(lines);
}

// A way a mail client carried a block that keeps every character of it and moves only its line
// breaks. `quoted`: the block arrives quoted in a reply, so no line begins with "ShS/".
struct TLineBreakTransport {
  const char* name;
  std::string (*carry)(std::string_view block);
  bool quoted;
};

// Six such transports; every block that a writer makes opens after each of them.
inline const std::vector<TLineBreakTransport>& LineBreakTransports() {
  static const std::vector<TLineBreakTransport> transports = {
      {"lines re-wrapped at 64", [](std::string_view b) { return Rewrapped(b, 64); }, false},
      {"quoted \"> > > > \" in a reply and re-wrapped at 72",
       [](std::string_view b) { return Reply(Rewrapped(Quoted(b, "> > > > "), 72, "> > > > ")); }, true},
      {"quoted \"> \" and re-wrapped at 64, the prefix kept on the continuation",
       [](std::string_view b) { return Reply(Rewrapped(Quoted(b, "> "), 64, "> ")); }, true},
      {"quoted \"> \" and re-wrapped at 64, the continuation unquoted",
       [](std::string_view b) { return Reply(Rewrapped(Quoted(b, "> "), 64, "> ", false)); }, true},
      {"line ends doubled (CR CR LF)", [](std::string_view b) { return WithLineBreaks(b, "\r\r\n"); }, false},
      {"the first two data lines joined", [](std::string_view b) { return JoinedWithNext(b, 2); }, false},
  };
  return transports;
}

// The byte values 0 to 255, each once, in order.
inline std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// The key derivation at its cheapest: one pass over 8 MiB.
inline constexpr TStrongCost kCheapestCost{1, 13};

// The strong method at its cheapest, salt and nonce drawn at random.
inline TStrongOptions CheapStrong() { return {kCheapestCost, std::nullopt}; }

// The strong method with salt and nonce of zero bytes, so that every block is known; at its
// cheapest unless a cost is given.
inline TStrongOptions FixedStrong(TStrongCost cost = kCheapestCost) { return {cost, TStrongFixedRandom{}}; }

}  // namespace shs::test_support
