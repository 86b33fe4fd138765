#include "ui/platform/Settings.h"

// The only file that includes SimpleIni, so its implementation is compiled here.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>

#include "engine/Block.h"
#include "engine/TextBytes.h"

namespace shs::ui {

namespace {

// What the profile reader returns of a text value at most.
constexpr qsizetype kMaxTextValue = 1023;
// A settings file larger than this is not ours to read or rewrite.
constexpr qint64 kMaxSettingsFileSize = 1 << 20;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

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

// The value as the profile reader gives it: one pair of enclosing quotes removed.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// ---- The text that SimpleIni reads ---------------------------------------------------------
// SimpleIni ends the file at a zero byte, drops a line that is neither a section, a key nor a
// comment, and an unclosed "[Name" even swallows the next key's name into a section of its
// own. So it reads the file with each such line turned into a key of ours whose value is the
// line in hexadecimal, and with zero bytes escaped; FileText turns its rendering back, so
// those lines and bytes come out as they stood, each line where it was.

// kEscape and the byte after it stand for a zero byte, for the escape byte itself, or, at the
// start of a line, begin the key of a kept line: "\x01L7=5B5368..." holds the 7th such line.
constexpr char kEscape = '\x01';
constexpr char kEscapedZero = 'z';
constexpr char kEscapedEscape = 'e';
constexpr char kKeptLine = 'L';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whether SimpleIni reads the line as it stands: blank, a comment, a section "[name]" with a
// name, or a key "name=value" with a name.
bool ReadableLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] == ';' || line[first] == '#') return true;
  if (line[first] == '[') {
    const std::size_t close = line.find(']', first);
    if (close == std::string_view::npos) return false;
    return line.substr(first + 1, close - first - 1).find_first_not_of(" \t") != std::string_view::npos;
  }
  return line[first] != '=' && line.find('=', first) != std::string_view::npos;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\0' || c == kEscape) {
      out += kEscape;
      out += c == '\0' ? kEscapedZero : kEscapedEscape;
    } else {
      out += c;
    }
  }
}

std::string Unescaped(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == kEscape && i + 1 < bytes.size()) {
      out += bytes[++i] == kEscapedZero ? '\0' : kEscape;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

// The file as SimpleIni reads it; each line ends with LF. A byte-order mark at the start is
// read past.
std::string ParserText(std::string_view file) {
  if (file.starts_with(kByteOrderMark)) file.remove_prefix(kByteOrderMark.size());
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(file.size() + file.size() / 8);
  int keptLines = 0;
  for (std::string_view line : SplitLines(file)) {
    if (ReadableLine(line)) {
      AppendEscaped(out, line);
    } else {
      out += kEscape;
      out += kKeptLine;
      out += std::to_string(++keptLines);
      out += '=';
      for (unsigned char c : line) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
      }
    }
    out += '\n';
  }
  return out;
}

// The file's text from SimpleIni's rendering of ParserText.
std::string FileText(std::string_view rendered) {
  std::string out;
  out.reserve(rendered.size());
  for (std::string_view line : SplitLines(rendered)) {
    if (line.size() > 1 && line[0] == kEscape && line[1] == kKeptLine) {
      const std::string_view hex = line.substr(line.find('=') + 1);
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(HexDigit(hex[i]) << 4 | HexDigit(hex[i + 1]));
      }
    } else {
      out += Unescaped(line);
    }
    out += '\n';
  }
  return out;
}

// Loads text made by ParserText.
void LoadIni(CSimpleIniA& ini, std::string_view parserText) {
  ini.SetUnicode(false);
  ini.SetMultiKey(false);
  ini.SetMultiLine(false);
  ini.SetSpaces(false);
  ini.LoadData(parserText.data(), parserText.size());
}

// The file's bytes, or nullopt when it exists but cannot be read whole. A missing file
// reads as empty.
std::optional<std::string> ReadSettingsBytes(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return std::string();
  QFile file(path);
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(kMaxSettingsFileSize + 1);
  if (bytes.size() > kMaxSettingsFileSize || file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes.toStdString();
}

template <typename... Visitors>
struct TOverloaded : Visitors... {
  using Visitors::operator()...;
};

// Each key's value in the section, in the order of kSettingsKeys: a value ends at its first
// zero byte, and one pair of enclosing quotes is removed.
std::array<std::optional<std::string>, kSettingsKeys.size()> SectionValues(std::string_view file) {
  CSimpleIniA ini;
  LoadIni(ini, ParserText(file));
  std::array<std::optional<std::string>, kSettingsKeys.size()> values;
  for (std::size_t i = 0; i < kSettingsKeys.size(); ++i) {
    const char* value = ini.GetValue(kSettingsSection, kSettingsKeys[i].name, nullptr);
    if (value == nullptr) continue;
    std::string text = Unescaped(value);
    text.resize(std::min(text.size(), text.find('\0')));
    values[i] = std::string(Unquoted(text));
  }
  return values;
}

// Sets `field` from its key's value, as ReadAppearance says.
void ReadField(TEditorAppearance& appearance, const TAppearanceField& field,
               const std::optional<std::string>& value) {
  std::visit(TOverloaded{
                 [&](QString TEditorAppearance::*text) {
                   if (value)
                     appearance.*text = QString::fromStdString(DecodeTextBytes(*value)).left(kMaxTextValue);
                 },
                 [&](std::int32_t TEditorAppearance::*number) {
                   if (value) appearance.*number = ParseStoredInteger(*value).value_or(appearance.*number);
                 },
                 [&](bool TEditorAppearance::*flag) {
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
  if (!text.empty() && text[0] == '$') return ParseHex(text.substr(1));
  return ParseDecimal(text);
}

TSettingsFile::TSettingsFile(QString path) : m_path(std::move(path)) {}

void TSettingsFile::Load() { m_values = SectionValues(ReadSettingsBytes(m_path).value_or(std::string())); }

TEditorAppearance TSettingsFile::ReadAppearance(const TEditorAppearance& current) const {
  TEditorAppearance read = current;
  for (std::size_t i = 0; i < kSettingsKeys.size(); ++i) ReadField(read, kSettingsKeys[i].field, m_values[i]);
  return read;
}

TEditorAppearance AppearanceAfterStartUp(const TEditorAppearance& current, const TEditorAppearance& read) {
  TEditorAppearance shown = read;
  if (read.fontSize <= 0) shown.fontSize = current.fontSize;
  shown.fontBold = current.fontBold || read.fontBold;
  shown.fontItalic = current.fontItalic || read.fontItalic;
  shown.wordWrap = current.wordWrap != read.wordWrap;
  if (read.backColor == kBackColorUnchanged) shown.backColor = current.backColor;
  return shown;
}

namespace {

// Splits the file after its last section or key line. The parser keeps the comments
// that stand before a section or key, but drops those after the last one.
std::pair<std::string_view, std::string> SplitTrailingComments(std::string_view text) {
  std::size_t end = 0;  // just past the last line that holds a section or key
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = text.find('\n', pos);
    next = next == std::string_view::npos ? text.size() : next + 1;
    const std::string_view line = text.substr(pos, next - pos);
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && line[first] != ';' && line[first] != '#') end = next;
    pos = next;
  }
  std::string tail;
  for (char c : text.substr(end)) {
    if (c != '\r') tail += c;
  }
  if (!tail.empty() && tail.back() != '\n') tail += '\n';
  return {text.substr(0, end), tail};
}

}  // namespace

std::string RenderSettings(std::string_view existing, const TEditorAppearance& appearance) {
  const std::string parserText = ParserText(existing);
  const auto [head, tail] = SplitTrailingComments(parserText);
  CSimpleIniA ini;
  LoadIni(ini, head);
  for (const TSettingsKey& key : kSettingsKeys) {
    std::string value;
    AppendEscaped(value, StoredValue(appearance, key.field));
    ini.SetValue(kSettingsSection, key.name, value.c_str());
  }
  std::string out;
  ini.Save(out);
  // Comments after the last key stay at the end; a file of nothing but comments keeps
  // them above the section.
  if (!tail.empty()) out = head.empty() ? tail + "\n" + out : out + tail;
  return FileText(out);
}

void TSettingsFile::Write(const TEditorAppearance& appearance) {
  const auto fail = [] { throw std::runtime_error(std::string("Unable to write to ") + kSettingsFileName); };
  // The file as it is now, so that what others wrote to it since the start survives.
  const auto existing = ReadSettingsBytes(m_path);
  if (!existing) fail();
  const std::string rendered = RenderSettings(*existing, appearance);

  if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) fail();
  QSaveFile file(m_path);
  if (!file.open(QIODevice::WriteOnly)) fail();
  if (file.write(rendered.data(), static_cast<qint64>(rendered.size())) !=
      static_cast<qint64>(rendered.size())) {
    file.cancelWriting();
    fail();
  }
  if (!file.commit()) fail();
  for (std::size_t i = 0; i < kSettingsKeys.size(); ++i)
    m_values[i] = StoredValue(appearance, kSettingsKeys[i].field);
}

}  // namespace shs::ui
