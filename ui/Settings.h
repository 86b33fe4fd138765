// The settings file SHS.INI: the editor's font, word wrap and background colour from one
// run to the next, in the section "Shroudscript". It lives in the user's configuration
// folder, ~/.config/Shroudscript/SHS.INI (QStandardPaths::GenericConfigLocation).
//
// Colours keep their stored encoding: a value with the top bit clear is RGB 0x00BBGGRR
// (red in the lowest byte); one with the top bit set is a system colour, 0x80000000 plus
// its index, kept as that value and mapped to the desktop palette only when shown.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shs::ui {

// A colour as stored in the settings file.
using TColor = std::int32_t;

inline constexpr TColor kSystemColorFlag = INT32_MIN;         // 0x80000000
inline constexpr TColor clWindow = kSystemColorFlag | 5;      // window background, -2147483643
inline constexpr TColor clWindowText = kSystemColorFlag | 8;  // window text
inline constexpr TColor clBtnFace = kSystemColorFlag | 15;    // button face
inline constexpr TColor clBlack = 0;
// A stored BackColor of this value leaves the editor's background as it is.
inline constexpr TColor kBackColorUnchanged = -6;

inline bool IsSystemColor(TColor value) { return value < 0; }

// The desktop colour that a system colour index stands for, or nullopt for an index
// without one.
std::optional<QColor> SystemColor(int index, const QPalette& palette);

// The colour that a stored value shows: its RGB bytes, or the palette's colour for a
// system colour. Invalid (QColor()) for a system colour index that names none.
QColor ColorToQColor(TColor value, const QPalette& palette);

// The stored RGB value of a colour: 0x00BBGGRR.
TColor QColorToColor(const QColor& colour);

// The settings file's name and section.
inline constexpr const char* kSettingsFileName = "SHS.INI";
inline constexpr const char* kSettingsSection = "Shroudscript";

// ~/.config/Shroudscript/SHS.INI, or the same under $XDG_CONFIG_HOME.
QString DefaultSettingsPath();

// What the settings file keeps, as the editor holds it.
struct TEditorSettings {
  QString fontName = QStringLiteral("Fixedsys");
  int fontSize = 10;
  TColor fontColor = clBlack;
  bool fontBold = false;
  bool fontItalic = false;
  bool wordWrap = false;
  TColor backColor = clWindow;

  bool operator==(const TEditorSettings&) const = default;
};

enum class TSettingType { Text, Integer, Boolean, Colour };

struct TSettingKey {
  const char* name;
  TSettingType type;
  const char* initialValue;  // what a run that changed nothing writes
};

// The keys in the order in which they are read and written.
inline constexpr std::array<TSettingKey, 7> kSettingKeys = {{
    {"FontName", TSettingType::Text, "Fixedsys"},
    {"FontSize", TSettingType::Integer, "10"},
    {"FontColor", TSettingType::Colour, "0"},
    {"FontBold", TSettingType::Boolean, "0"},
    {"FontItalic", TSettingType::Boolean, "0"},
    {"WordWrap", TSettingType::Boolean, "0"},
    {"BackColor", TSettingType::Colour, "-2147483643"},
}};

// A stored integer: "0x"/"0X" followed by at least one digit, or "$" followed by digits,
// is hexadecimal taken as a 32-bit pattern ("0x80000005" is -2147483643); otherwise signed
// decimal. Nullopt when the text does not convert whole or does not fit in 32 bits.
std::optional<std::int32_t> ParseStoredInteger(std::string_view text);

// The settings file. Reads come from the file as loaded; Write reads the file again as it
// is on disk, sets the seven keys and replaces the file in one step, so other sections,
// keys and comments survive and a failed write leaves the old file whole.
class TSettingsFile {
 public:
  explicit TSettingsFile(QString path = DefaultSettingsPath());

  const QString& Path() const { return m_path; }

  // Loads the file. A missing or unreadable file reads as empty: every key its default.
  void Load();

  // The raw value of a key in the section, or nullopt when the key is missing.
  std::optional<std::string> RawValue(const char* key) const;

  // Text of at most 1,023 characters; a missing key gives the default.
  QString ReadString(const char* key, const QString& defaultValue) const;
  // A missing key or a value that does not convert gives the default.
  std::int32_t ReadInteger(const char* key, std::int32_t defaultValue) const;
  // Read as an integer with the default 1 or 0; any non-zero value is true.
  bool ReadBool(const char* key, bool defaultValue) const;

  // The values that a start-up reads, each key defaulting as the editor's state `current`
  // says (bold, italic and word wrap default to false).
  TEditorSettings ReadEditorSettings(const TEditorSettings& current) const;

  // Writes all seven keys, in order, from `settings`. The folder is created when missing.
  // Throws std::runtime_error("Unable to write to SHS.INI") when the file cannot be
  // written; the old file then stays as it was.
  void Write(const TEditorSettings& settings);

 private:
  QString m_path;
  std::string m_contents;  // the file's bytes as loaded
};

// The text that Write produces for `settings` over an existing file's bytes.
std::string RenderSettings(std::string_view existing, const TEditorSettings& settings);

}  // namespace shs::ui
