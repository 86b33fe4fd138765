// What the program says of itself: the title that its windows and the general error box
// show, and the help file that its help commands open. main hands one value to the
// application object, the Qt user exchange and the main window; tests use the defaults.
#pragma once

#include <QString>

namespace shs::ui {

inline constexpr const char* kApplicationTitle = "Shroudscript";
inline constexpr const char* kHelpFileName = "SHS.HLP";

struct TProgramInfo {
  QString title = QString::fromLatin1(kApplicationTitle);
  // Looked up by the help engine's rules (FindHelpCollection in ui/platform/Help.h).
  QString helpFile = QString::fromLatin1(kHelpFileName);
  // The folder that Save as Page looks for the browser page from (PagePlaces in
  // engine/CarrierPage.h); empty: the running program's own folder.
  QString pageFolder;
};

}  // namespace shs::ui
