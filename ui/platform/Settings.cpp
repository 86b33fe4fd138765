/*
 * Keeps the editor's appearance in one section of an INI-style settings file. Load reads the file,
 * capped in size, and stores the raw value of each key in kSettingsKeys in fValues. ReadAppearance
 * then applies those values over a copy of a given appearance. Write reads the file again,
 * replaces or adds only this section's keys through WriteIniValues, saves it with QSaveFile, and
 * only then updates fValues to match. Integers may be stored in decimal, or in hex with a "0x" or
 * "$" prefix.
 */
#include "ui/platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

#include "engine/FileInput.h"
#include "engine/TextBytes.h"
#include "ui/platform/IniLines.h"

namespace shs::ui {

namespace {

// What the profile reader returns of a text value at most.
constexpr qsizetype kMaxTextValue = 1023;
// A settings file larger than this is not ours to read or rewrite.
constexpr std::size_t kMaxSettingsFileSize = 1 << 20;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to 32 bits are accepted and wrap into int32, so "FFFFFFFF" gives -1. A 33rd bit, an empty
// string or a non-hex digit gives nullopt.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
    // Checked after every digit, so the value never goes past 36 bits before the check stops it.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// A lone sign with no digits gives nullopt.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The file's bytes, or nullopt when it exists but is not ours to read or rewrite: not a regular
// file (a pipe or a device, which are never opened, so nothing waits), larger than
// kMaxSettingsFileSize (refused unread), or unreadable. A missing file reads as empty.
std::optional<std::string> ReadSettingsBytes(const QString& path) {
  try {
    return ReadFileUpTo(QFile::encodeName(path).toStdString(), kMaxSettingsFileSize,
                        {.regularFileOnly = true});
  } catch (const FileError& failure) {
    // A missing file reads as empty, so Load keeps the defaults and Write creates the file. Any
    // other failure gives nullopt. Load treats that as empty, while Write refuses to overwrite.
    if (failure.SystemError() == ENOENT) return std::string();
    return std::nullopt;
  }
}

template <typename... Visitors>
struct TOverloaded : Visitors... {
  using Visitors::operator()...;
};

// Sets `field` from its key's value, as ReadAppearance says.
void ReadField(TEditorAppearance& appearance, const TAppearanceField& field,
               const std::optional<std::string>& value) {
  std::visit(TOverloaded{
                 [&](QString TEditorAppearance::*text) {
                   // Text is decoded and cut to kMaxTextValue characters. An absent key keeps the
                   // current text.
                   if (value)
                     appearance.*text = QString::fromStdString(DecodeTextBytes(*value)).left(kMaxTextValue);
                 },
                 [&](std::int32_t TEditorAppearance::*number) {
                   // An absent or unparseable number keeps the current value.
                   if (value) appearance.*number = ParseStoredInteger(*value).value_or(appearance.*number);
                 },
                 [&](bool TEditorAppearance::*flag) {
                   // Unlike text and numbers, a flag with no key or an unparseable value becomes
                   // false, not the current value. For example, "2" gives true and "abc" gives
                   // false.
                   appearance.*flag = value && ParseStoredInteger(*value).value_or(0) != 0;
                 },
             },
             field);
}

// The value written for `field`.
std::string StoredValue(const TEditorAppearance& appearance, const TAppearanceField& field) {
  return std::visit(
      TOverloaded{
          [&](QString TEditorAppearance::*text) { return (appearance.*text).toStdString(); },
          [&](std::int32_t TEditorAppearance::*number) { return std::to_string(appearance.*number); },
          [&](bool TEditorAppearance::*flag) { return std::string(appearance.*flag ? "1" : "0"); },
      },
      field);
}

}  // namespace

QString DefaultSettingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Shroudscript/") + QLatin1String(kSettingsFileName);
}

std::optional<std::int32_t> ParseStoredInteger(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2));
  // "0x" alone is too short for hex and falls through to ParseDecimal, which rejects it.
  if (!text.empty() && text[0] == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

TSettingsFile::TSettingsFile(QString path) : fPath(std::move(path)) {}

void TSettingsFile::Load() {
  std::array<std::string_view, kSettingsKeys.size()> keys;
  std::ranges::transform(kSettingsKeys, keys.begin(), &TSettingsKey::name);
  const auto values = ReadIniValues(ReadSettingsBytes(fPath).value_or(std::string()), kSettingsSection, keys);
  std::ranges::copy(values, fValues.begin());
}

TEditorAppearance TSettingsFile::ReadAppearance(const TEditorAppearance& current) const {
  TEditorAppearance read = current;
  for (std::size_t i = 0; i < kSettingsKeys.size(); ++i) ReadField(read, kSettingsKeys[i].field, fValues[i]);
  return read;
}

TEditorAppearance AppearanceAfterStartUp(const TEditorAppearance& current, const TEditorAppearance& read) {
  TEditorAppearance shown = read;
  // A size of zero or less keeps the current size.
  if (read.fontSize <= 0) shown.fontSize = current.fontSize;
  shown.fontBold = current.fontBold || read.fontBold;
  shown.fontItalic = current.fontItalic || read.fontItalic;
  // The stored flag toggles the current one. For example, current true and read true give false.
  shown.wordWrap = current.wordWrap != read.wordWrap;
  // The sentinel colour keeps the current background.
  if (read.backColor == kBackColorUnchanged) shown.backColor = current.backColor;
  return shown;
}

std::string RenderSettings(std::string_view existing, const TEditorAppearance& appearance) {
  std::vector<TIniValue> values;
  for (const TSettingsKey& key : kSettingsKeys)
    values.push_back({key.name, StoredValue(appearance, key.field)});
  return WriteIniValues(existing, kSettingsSection, values);
}

void TSettingsFile::Write(const TEditorAppearance& appearance) {
  const auto fail = [] { throw std::runtime_error(std::string("Unable to write to ") + kSettingsFileName); };
  // The file as it is now, so that what others wrote to it since the start survives.
  const auto existing = ReadSettingsBytes(fPath);
  if (!existing) fail();
  const std::string rendered = RenderSettings(*existing, appearance);

  // Creates the settings folder on the first save.
  if (!QDir().mkpath(QFileInfo(fPath).absolutePath())) fail();
  QSaveFile file(fPath);
  if (!file.open(QIODevice::WriteOnly)) fail();
  if (file.write(rendered.data(), static_cast<qint64>(rendered.size())) !=
      static_cast<qint64>(rendered.size())) {
    // Cancelling means the later commit will not replace the target, so the old file stays.
    file.cancelWriting();
    fail();
  }
  if (!file.commit()) fail();
  // Only reached after a successful commit. On failure, fValues still holds what was last loaded
  // or written.
  for (std::size_t i = 0; i < kSettingsKeys.size(); ++i)
    fValues[i] = StoredValue(appearance, kSettingsKeys[i].field);
}

}  // namespace shs::ui
