// Appearance commands (Font, Text Color, Background Color, Word Wrap) and the settings file.
#include <QFontInfo>

#include "ui/CTextEdit.h"
#include "ui/Settings.h"
#include "ui/Unit1.h"

namespace shs::ui {

namespace {

// Whether the dialog's face is the one the editor already shows, so a design name such as
// "Fixedsys" is kept when the face itself was not changed.
bool SameFace(const QString& chosen, const QFont& shown) {
  return chosen.compare(shown.family(), Qt::CaseInsensitive) == 0 ||
         chosen.compare(QFontInfo(shown).family(), Qt::CaseInsensitive) == 0;
}

}  // namespace

void Tfrm_CText::Font1Click() {
  const QFont shown = EditorDisplayFont();
  QFont font = shown;
  if (!fExchange.ExecFontDialog(this, font)) return;
  // Face, size and style from the dialog; the colour is the editor's, since the dialog
  // offers none.
  TEditorFont chosen = fEditorFont;
  if (!SameFace(font.family(), shown)) chosen.name = font.family();
  if (font.pointSize() > 0) chosen.size = font.pointSize();
  chosen.bold = font.bold();
  chosen.italic = font.italic();
  SetEditorFont(chosen);
}

void Tfrm_CText::TextColor1Click() {
  QColor colour = ColorFromStored(fEditorFont.color);
  if (!fExchange.ExecColorDialog(this, colour)) return;
  // Stored values are compared: a system colour differs from its own RGB value.
  const TColor chosen = StoredFromRgb(colour);
  if (chosen == fEditorFont.color) return;
  TEditorFont font = fEditorFont;
  font.color = chosen;
  SetEditorFont(font);
}

void Tfrm_CText::BackgroundColor1Click() {
  QColor colour = ColorFromStored(fBackColor);
  if (!fExchange.ExecColorDialog(this, colour)) return;
  const TColor chosen = StoredFromRgb(colour);
  if (chosen != fBackColor) SetBackColor(chosen);
}

void Tfrm_CText::WordWrap1Click() {
  SetWordWrapChecked(!WordWrapChecked());
  ApplyWordWrap(WordWrapChecked());
}

// ---- Settings file ------------------------------------------------------------------------

QString Tfrm_CText::SettingsPath() const {
  return fSettingsPath.isEmpty() ? DefaultSettingsPath() : fSettingsPath;
}

void Tfrm_CText::ReadSettings() {
  TSettingsFile file(SettingsPath());
  file.Load();
  TEditorSettings current;
  current.fontName = fEditorFont.name;
  current.fontSize = fEditorFont.size;
  current.fontColor = fEditorFont.color;
  current.backColor = fBackColor;
  const TEditorSettings read = file.ReadEditorSettings(current);

  // Applied in the order of the keys. Bold and italic are only ever added.
  TEditorFont font = fEditorFont;
  font.name = read.fontName;
  if (read.fontSize > 0) font.size = read.fontSize;
  font.color = read.fontColor;
  font.bold = font.bold || read.fontBold;
  font.italic = font.italic || read.fontItalic;
  SetEditorFont(font);
  if (read.wordWrap) WordWrap1Click();
  if (read.backColor != kBackColorUnchanged) SetBackColor(read.backColor);
}

void Tfrm_CText::WriteSettings() {
  TEditorSettings settings;
  settings.fontName = fEditorFont.name;
  settings.fontSize = fEditorFont.size;
  settings.fontColor = fEditorFont.color;
  settings.fontBold = fEditorFont.bold;
  settings.fontItalic = fEditorFont.italic;
  settings.wordWrap = WordWrapChecked();
  settings.backColor = fBackColor;
  TSettingsFile(SettingsPath()).Write(settings);
}

}  // namespace shs::ui
