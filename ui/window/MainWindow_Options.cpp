// The editor's appearance: Font, Text Color, Background Color, Word Wrap and the settings file.
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPalette>

#include "ui/platform/Settings.h"
#include "ui/widgets/CTextEdit.h"
#include "ui/window/MainWindow.h"

namespace shs::ui {

namespace {

// Whether the dialog's face is the one the editor already shows, so a design name such as
// "Fixedsys" is kept when the face itself was not changed.
bool SameFace(const QString& chosen, const QFont& shown) {
  return chosen.compare(shown.family(), Qt::CaseInsensitive) == 0 ||
         chosen.compare(QFontInfo(shown).family(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The dialog starts from the colour shown. Stored values are compared, so a system colour
// differs from its own RGB value.
void TMainWindow::ChooseColour(TColor TEditorAppearance::*colour) {
  QColor chosen = ColorFromStored(fAppearance.*colour);
  if (!fExchange.ExecColorDialog(this, chosen)) return;
  TEditorAppearance appearance = fAppearance;
  appearance.*colour = QColorToColor(chosen);
  if (appearance != fAppearance) SetAppearance(appearance);
}

void TMainWindow::Font1Click() {
  const QFont shown = EditorDisplayFont();
  QFont font = shown;
  if (!fExchange.ExecFontDialog(this, font)) return;
  // Face, size and style from the dialog; the colour is the editor's, since the dialog
  // offers none.
  TEditorAppearance chosen = fAppearance;
  if (!SameFace(font.family(), shown)) chosen.fontName = font.family();
  if (font.pointSize() > 0) chosen.fontSize = font.pointSize();
  chosen.fontBold = font.bold();
  chosen.fontItalic = font.italic();
  SetAppearance(chosen);
}

void TMainWindow::TextColor1Click() { ChooseColour(&TEditorAppearance::fontColor); }

void TMainWindow::BackgroundColor1Click() { ChooseColour(&TEditorAppearance::backColor); }

void TMainWindow::WordWrap1Click() {
  TEditorAppearance wrapped = fAppearance;
  wrapped.wordWrap = !wrapped.wordWrap;
  SetAppearance(wrapped);
}

// ---- Appearance -----------------------------------------------------------------------------

QFont TMainWindow::EditorDisplayFont() const { return DisplayFont(fAppearance); }

void TMainWindow::SetAppearance(const TEditorAppearance& appearance) {
  const bool wrapChanges = appearance.wordWrap != fAppearance.wordWrap;
  fAppearance = appearance;
  const QFont shown = EditorDisplayFont();
  txt_CText->setFont(shown);
  txt_CText->setTabStopDistance(8 * QFontMetricsF(shown).horizontalAdvance(u' '));
  QPalette palette = txt_CText->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Text, ColorFromStored(fAppearance.fontColor));
    palette.setColor(group, QPalette::Base, ColorFromStored(fAppearance.backColor));
  }
  txt_CText->setPalette(palette);
  WordWrap1->setChecked(fAppearance.wordWrap);
  if (wrapChanges) ApplyWordWrap(fAppearance.wordWrap);
}

// ---- Settings file ------------------------------------------------------------------------

QString TMainWindow::SettingsPath() const {
  return fSettingsPath.isEmpty() ? DefaultSettingsPath() : fSettingsPath;
}

void TMainWindow::ReadSettings() {
  TSettingsFile file(SettingsPath());
  file.Load();
  SetAppearance(AppearanceAfterStartUp(fAppearance, file.ReadAppearance(fAppearance)));
}

void TMainWindow::WriteSettings() { TSettingsFile(SettingsPath()).Write(fAppearance); }

}  // namespace shs::ui
