# The Debian package: `make package` (or `cpack -G DEB` in build/). Its dependencies are the
# shared libraries the programs link (found by dpkg-shlibdeps, the SVG support among them) plus
# what is loaded at run time without the linker's knowledge: the SQLite driver that Qt Help
# opens its files with.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "shroudscript")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Shroudscript developers <shroudscript@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor that turns its text into an encrypted block and back")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Shroudscript is a one-window text editor whose Encrypt command turns the\n"
    "text it holds into a block of plain printable characters that can be\n"
    "saved, mailed or pasted anywhere, and whose Decrypt command finds such a\n"
    "block anywhere in a text and turns it back. The shs command does the same\n"
    "from scripts and terminals. The encryption hides text from casual eyes;\n"
    "it is not strong encryption.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
include(CPack)
