// The editor's appearance: its font, colours and word wrap, as the main window holds them and
// the settings file keeps them, and what a stored colour or font face shows on this desktop.
//
// Colours keep their stored encoding: a value with the top bit clear is RGB 0x00BBGGRR
// (red in the lowest byte); one with the top bit set is a system colour, 0x80000000 plus
// its index, kept as that value and mapped to the desktop palette only when shown.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <optional>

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

// The colour that a stored value shows now, in the application's palette; black for a
// system colour index that names none.
QColor ColorFromStored(TColor value);

// The stored RGB value of a colour (top bit clear): 0x00BBGGRR.
TColor QColorToColor(const QColor& colour);

// The font that a face name stands for: "Fixedsys" the desktop's fixed-width font,
// "MS Sans Serif" its general font, any other name that face; plain, at `points` when
// positive.
QFont DesignFont(const QString& face, int points);

// The editor's appearance. `fontName` is the face as given and written: "Fixedsys" stays
// "Fixedsys" however the desktop shows it (DesignFont). The settings file reads and writes
// each member through its table of keys (Settings.h).
struct TEditorAppearance {
  QString fontName = QStringLiteral("Fixedsys");
  std::int32_t fontSize = 10;  // points
  TColor fontColor = clBlack;
  bool fontBold = false;
  bool fontItalic = false;
  bool wordWrap = false;
  TColor backColor = clWindow;

  bool operator==(const TEditorAppearance&) const = default;
};

// The font the editor shows: the face mapped by DesignFont, the size, bold and italic.
QFont DisplayFont(const TEditorAppearance& appearance);

}  // namespace shs::ui
