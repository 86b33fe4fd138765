/*
 * Turns stored colour values into Qt colours and back, and builds the editor's fonts from stored
 * face names. A stored value with the top bit set is looked up as a system colour index in the
 * desktop palette through SystemColor; any other value is split into its RGB bytes.
 * ColorFromStored reads the application palette and shows black for an index that names no colour.
 * DesignFont maps the design faces "Fixedsys" and "MS Sans Serif" to the system's fixed and
 * general fonts, and DisplayFont then adds bold and italic.
 */
#include "ui/platform/Appearance.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace shs::ui {

namespace {

// Always holds a colour; the optional only matches the nullopt of SystemColor's default case. The
// Active group is used unless another is named.
std::optional<QColor> PaletteColor(const QPalette& palette, QPalette::ColorRole role,
                                   QPalette::ColorGroup group = QPalette::Active) {
  return palette.color(group, role);
}

}  // namespace

std::optional<QColor> SystemColor(int index, const QPalette& palette) {
  using R = QPalette::ColorRole;
  // Indexes without a case, such as 25 or anything above 30, give nullopt.
  switch (index) {
    case 0:   // scroll bar
    case 15:  // button face
      return PaletteColor(palette, R::Button);
    case 1:   // desktop
    case 4:   // menu
    case 10:  // active border
    case 11:  // inactive border
    case 30:  // menu bar
      return PaletteColor(palette, R::Window);
    case 2:   // active caption
    case 13:  // highlight
    case 27:  // gradient of the active caption
    case 29:  // highlighted menu item
      return PaletteColor(palette, R::Highlight);
    case 3:   // inactive caption
    case 28:  // gradient of the inactive caption
      return PaletteColor(palette, R::Highlight, QPalette::Inactive);
    case 5:  // window
      return PaletteColor(palette, R::Base);
    case 6:   // window frame
    case 21:  // dark 3-D shadow
      return PaletteColor(palette, R::Shadow);
    case 7:  // menu text
      return PaletteColor(palette, R::WindowText);
    case 8:  // window text
      return PaletteColor(palette, R::Text);
    case 9:   // caption text
    case 14:  // highlighted text
      return PaletteColor(palette, R::HighlightedText);
    case 19:  // inactive caption text
      return PaletteColor(palette, R::HighlightedText, QPalette::Inactive);
    case 12:  // application workspace
    case 16:  // button shadow
      return PaletteColor(palette, R::Dark);
    case 17:  // grey text
      return PaletteColor(palette, R::Text, QPalette::Disabled);
    case 18:  // button text
      return PaletteColor(palette, R::ButtonText);
    case 20:  // button highlight
      return PaletteColor(palette, R::Light);
    case 22:  // 3-D light
      return PaletteColor(palette, R::Midlight);
    case 23:  // tooltip text
      return PaletteColor(palette, R::ToolTipText);
    case 24:  // tooltip background
      return PaletteColor(palette, R::ToolTipBase);
    case 26:  // hot-tracked item
      return PaletteColor(palette, R::Link);
    default:
      return std::nullopt;
  }
}

QColor ColorToQColor(TColor value, const QPalette& palette) {
  if (IsSystemColor(value)) {
    // Masking off the flag leaves the index: clWindow, 0x80000005, gives index 5, the palette's
    // Base colour.
    const auto colour = SystemColor(value & ~kSystemColorFlag, palette);
    return colour ? *colour : QColor();
  }
  const auto bits = static_cast<std::uint32_t>(value);
  // Example: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF; the top byte is ignored.
  return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& colour) {
  // toRgb converts colours held in other specs, such as HSV, so red, green and blue are true RGB
  // components.
  const QColor rgb = colour.toRgb();
  // Blue shifted by 16 reaches at most 0x00FF0000, so the result never has the top bit set and is
  // always an RGB value, never a system colour.
  return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

QColor ColorFromStored(TColor value) {
  const QColor colour = ColorToQColor(value, QGuiApplication::palette());
  // An invalid colour, from a system index with no palette role, is shown as black.
  return colour.isValid() ? colour : QColor(Qt::black);
}

QFont DesignFont(const QString& face, int points) {
  QFont font;
  // The comparison ignores case, so "FIXEDSYS" also gets the system's fixed font, hinted as
  // typewriter.
  if (face.compare(QLatin1String("Fixedsys"), Qt::CaseInsensitive) == 0) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
  } else if (face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  } else {
    font.setFamilies({face});
  }
  // A size of zero or less keeps the base font's own size.
  if (points > 0) font.setPointSize(points);
  // Style is cleared so that nothing carries over from the system font; DisplayFont then sets bold
  // and italic from the appearance.
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

QFont DisplayFont(const TEditorAppearance& appearance) {
  QFont font = DesignFont(appearance.fontName, appearance.fontSize);
  font.setBold(appearance.fontBold);
  font.setItalic(appearance.fontItalic);
  return font;
}

}  // namespace shs::ui
