// The settings file SHS.INI: the editor's appearance (Appearance.h) from one run to the next,
// in the section "Shroudscript". It lives in the user's configuration folder,
// ~/.config/Shroudscript/SHS.INI (QStandardPaths::GenericConfigLocation).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ui/platform/Appearance.h"

namespace shs::ui {

// The settings file's name and section.
inline constexpr const char* kSettingsFileName = "SHS.INI";
inline constexpr const char* kSettingsSection = "Shroudscript";

// ~/.config/Shroudscript/SHS.INI, or the same under $XDG_CONFIG_HOME.
QString DefaultSettingsPath();

// The member of the appearance that a key holds. Its type says how the value is stored: text;
// a 32-bit integer (sizes and colours), written in decimal; or a boolean, written "1" or "0".
using TAppearanceField =
    std::variant<QString TEditorAppearance::*, std::int32_t TEditorAppearance::*, bool TEditorAppearance::*>;

struct TSettingsKey {
  const char* name;
  TAppearanceField field;
};

// The keys of the section, in the order in which they are read and written.
inline constexpr std::array<TSettingsKey, 7> kSettingsKeys = {{
    {"FontName", &TEditorAppearance::fontName},
    {"FontSize", &TEditorAppearance::fontSize},
    {"FontColor", &TEditorAppearance::fontColor},
    {"FontBold", &TEditorAppearance::fontBold},
    {"FontItalic", &TEditorAppearance::fontItalic},
    {"WordWrap", &TEditorAppearance::wordWrap},
    {"BackColor", &TEditorAppearance::backColor},
}};

// A stored integer: "0x"/"0X" followed by at least one digit, or "$" followed by digits,
// is hexadecimal taken as a 32-bit pattern ("0x80000005" is -2147483643); otherwise signed
// decimal. Nullopt when the text does not convert whole or does not fit in 32 bits.
std::optional<std::int32_t> ParseStoredInteger(std::string_view text);

// The settings file, the user's as much as ours: it is read and written line by line
// (IniLines.h says how), so that a run changes the values of our keys and nothing else. Of a
// key given twice in our section, or in a second "[Shroudscript]" section, the first is read
// and written and the others are left as they stand. Reads come from the file as loaded;
// Write reads the file again as it is on disk, sets every key and replaces the file in one
// step, so a failed write leaves the old file whole. A run that changes nothing writes the
// same bytes again once every key is there, in the form Write gives it ("0x0C" becomes "12").
class TSettingsFile {
 public:
  explicit TSettingsFile(QString path = DefaultSettingsPath());

  const QString& Path() const { return fPath; }

  // Reads and parses the file. A missing or unreadable file reads as empty: every key its
  // default. So does one that is not ours: anything but a regular file (a pipe or a device,
  // which is not even opened, so start-up never waits) or a file over 1 MiB (not read).
  void Load();

  // The appearance that the section holds, key by key (kSettingsKeys). A missing key or a
  // value that does not convert gives `current`'s value for text and integers, and false for
  // booleans (any non-zero integer is true). A value ends at its first zero byte; text is
  // cut to 1,023 characters.
  TEditorAppearance ReadAppearance(const TEditorAppearance& current) const;

  // Writes every key from `appearance`: in place where the section holds it, keeping the
  // line's spacing, comment and line break; the missing ones in order after the section's
  // last key, the section added at the end of the file when it has none. The folder is
  // created when missing.
  // Throws std::runtime_error("Unable to write to SHS.INI") when the file cannot be
  // written, or is not ours as Load says; the old file then stays as it was.
  void Write(const TEditorAppearance& appearance);

 private:
  QString fPath;
  // The value of each key of kSettingsKeys in the section, in the table's order; nullopt
  // for a missing key.
  std::array<std::optional<std::string>, kSettingsKeys.size()> fValues;
};

// The text that Write produces for `appearance` over an existing file's bytes.
std::string RenderSettings(std::string_view existing, const TEditorAppearance& appearance);

// What start-up shows, from the editor's appearance `current` and what the file holds,
// `read`: face and colours as read, the size when positive, bold and italic only ever added,
// Word Wrap run once when read as on, the background left as it is when read as
// kBackColorUnchanged.
TEditorAppearance AppearanceAfterStartUp(const TEditorAppearance& current, const TEditorAppearance& read);

}  // namespace shs::ui
