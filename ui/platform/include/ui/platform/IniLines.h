// An INI file read and edited line by line, so that setting values changes those values'
// bytes and nothing else: every other byte stays as it stood (comments anywhere, text after a
// section's "]", spacing, blank lines, CR LF, LF or CR line breaks, mixed too, a byte-order
// mark, zero bytes, lines of no known kind, a missing final line break).
//
// How lines are read. Blanks are spaces and tabs.
// - "[name]" opens a section: blanks may stand around the name and any text after "]". "[]"
//   and an unclosed "[name" open none. A line whose first non-blank is ';' or '#' is a comment.
// - "name=value" is a key: the name is what stands before the first "=", without its blanks.
//   Section and key names are matched ignoring case (ASCII letters).
// - The value is the text after "=" without the blanks around it. A ';' or '#' after a blank
//   begins a comment that is not part of the value ("FontSize=12 ; mine" holds 12). A value that
//   opens with a quote runs to the first same quote that only blanks follow, or blanks and a
//   comment; one pair of enclosing quotes is removed. A value ends at its first zero byte.
// - A section may appear more than once: a key is looked up in each, and a key given more than
//   once is read where it first stands. Only that line is ever changed; the others are left.
// - Any other line (no "=", "=" first, an unclosed "[") holds no key and leaves the section
//   it stands in as it was.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shs::ui {

// A key and the value to write for it.
struct TIniValue {
  std::string_view key;
  std::string value;
};

// The value of each of `keys` in `section`, in the order of `keys`; nullopt for a key that no
// occurrence of the section holds.
std::vector<std::optional<std::string>> ReadIniValues(std::string_view file, std::string_view section,
                                                      std::span<const std::string_view> keys);

// `file` with each of `values` set in `section`. A key that stands in the section keeps its
// line: only its value's bytes change (the blanks around "=", a comment after the value and
// the line break stay; a value that was in quotes stays in the same quotes). A value that
// would read back otherwise (blanks at its ends, " ;" inside) or that begins with ';' or '#' is
// written in quotes; one that no quotes hold (both kinds, each before a comment mark) is cut to
// its longest beginning that they do, so that what is written reads back whole. Keys that
// are missing follow the last key line of the section's first occurrence (its section line
// when it has none), in the order of `values`; a missing section is added at the end of the
// file, after an empty line unless the file's last line is empty. Added
// lines take the file's first line break (LF in a file without one), except that a break which
// would run into a neighbouring one and read as one CR LF with it (a lone CR before an LF, a lone
// LF after a CR) is written CR LF; after a last line without a break, each comes after a break,
// so that the file still ends without one. A value cannot
// hold a line break or a zero byte: it ends before the first.
std::string WriteIniValues(std::string_view file, std::string_view section,
                           std::span<const TIniValue> values);

}  // namespace shs::ui
