/*
 * Finds the browser page and makes copies of it that carry a block's text. ProgramFolder gives the
 * folder of the running program, PagePlaces the two paths where the page may lie, and FindPage
 * reads the first of them that exists, up to a size cap. CheckPageCarries and PageCarrying both go
 * through CarrierAt, so a page is used only when the carrier element occurs in it exactly once.
 */
#include "engine/CarrierPage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/FileInput.h"

namespace shs {

namespace {

// Far above the page's size (about 1.5 MB); a larger file is not the page.
constexpr std::size_t kMaxPageBytes = 64u << 20;

// Appends `text` to `out` with & < > " written as their entities.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

std::string ProgramFolder() {
  std::error_code error;
  // The Linux link to the running program; when it cannot be read, "." makes PagePlaces look
  // relative to the current folder.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  return self.parent_path().string();
}

std::vector<std::string> PagePlaces(const std::string& programFolder) {
  // lexically_normal folds the "..": "/usr/bin" gives
  // "/usr/share/shroudscript/web/shroudscript.html" as the second place.
  const std::filesystem::path folder(programFolder.empty() ? "." : programFolder);
  return {
      (folder / "web" / "shroudscript.html").lexically_normal().string(),
      (folder / ".." / "share" / "shroudscript" / "web" / "shroudscript.html").lexically_normal().string()};
}

std::string FindPage(const std::string& programFolder) {
  const std::vector<std::string> places = PagePlaces(programFolder);
  for (const std::string& place : places) {
    std::optional<std::string> page;
    try {
      page = ReadFileUpTo(place, kMaxPageBytes, {.regularFileOnly = true});
    } catch (const FileError& failure) {
      // A missing file or a path part that is not a folder moves on to the next place; any other
      // failure ends the search.
      if (failure.SystemError() == ENOENT || failure.SystemError() == ENOTDIR) continue;
      throw PageError("Cannot read the browser page " + place + ": " + std::strerror(failure.SystemError()) +
                      ".");
    }
    // ReadFileUpTo gives nullopt when the file passes kMaxPageBytes.
    if (!page) throw PageError("The browser page " + place + " is too large to be the page.");
    return std::move(*page);
  }
  std::string message = "The browser page was not found; looked for ";
  // With two places the message reads "looked for A and B."
  for (std::size_t i = 0; i < places.size(); ++i) message.append(i == 0 ? "" : " and ").append(places[i]);
  message.append(".  \"make web\" builds it.");
  throw PageError(message);
}

namespace {

// Where the page's one empty carrier element starts; throws PageError when it has none or more.
std::size_t CarrierAt(std::string_view page) {
  const std::size_t at = page.find(kCarrierElement);
  // The second search starts one past the first match, so any later copy of the element is caught.
  if (at == std::string_view::npos || page.find(kCarrierElement, at + 1) != std::string_view::npos)
    throw PageError("The browser page does not have one empty place for the block.");
  return at;
}

}  // namespace

void CheckPageCarries(std::string_view page) { static_cast<void>(CarrierAt(page)); }

std::string PageCarrying(std::string_view page, std::string_view text) {
  const std::size_t at = CarrierAt(page);
  // The offset of "</pre>" within the element: the escaped text goes just before it, and the page
  // is copied on from that point, closing tag included.
  const std::size_t open = kCarrierElement.find("</pre>");
  std::string out;
  out.reserve(page.size() + text.size() * 2);
  out.append(page.substr(0, at));
  out.append(kCarrierElement.substr(0, open));
  AppendEscaped(out, text);
  out.append(page.substr(at + open));
  return out;
}

}  // namespace shs
