// The browser page that carries a block: found next to the program (the build folder, or where
// the package installs it) and written with the block inside it. The one place shs and the window
// find the page and write it. Not in the browser page itself.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace shs {

// The page's empty element that a carrier fills with the block.
inline constexpr std::string_view kCarrierElement = "<pre id=\"carried-block\"></pre>";

// The page cannot be had or cannot carry a block; what() is the message both programs show.
class PageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder of the running program's executable.
[[nodiscard]] std::string ProgramFolder();

// Where the page is looked for, in this order, for a program in `programFolder`: its web/
// folder (the build folder), then ../share/shroudscript/web/ (installed).
[[nodiscard]] std::vector<std::string> PagePlaces(const std::string& programFolder);

// The page's text, from the first of PagePlaces that holds it. Throws PageError naming the
// places looked at when none does, or the place and the reason when the page cannot be read.
[[nodiscard]] std::string FindPage(const std::string& programFolder);

// Throws the PageError PageCarrying would throw for `page`, without writing a page: a page that
// cannot carry a block is refused before anything is asked.
void CheckPageCarries(std::string_view page);

// `page` with its empty carrier element holding `text` HTML-escaped (& < > "), so the text stays
// readable in the file's source. Throws PageError when the page does not hold the empty element
// exactly once.
[[nodiscard]] std::string PageCarrying(std::string_view page, std::string_view text);

}  // namespace shs
