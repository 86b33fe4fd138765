// Routines of the main window's help and About commands.
#pragma once

#include <string>
#include <string_view>

namespace shs::ui {

// Each byte replaced by its bitwise complement (255 minus its code); the same length.
// Applied twice it gives back the text it was first given. The About box's contact lines
// are stored in this form and turned back when the box opens.
std::string ComplementText(std::string_view text);

}  // namespace shs::ui
