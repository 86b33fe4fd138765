# The Debian package: `make package` (or `cpack -G DEB` in build/). Its dependencies are the
# shared libraries the programs link (found by dpkg-shlibdeps, the SVG support among them;
# libsodium and utf8proc are linked in, from their static libraries) plus what is loaded at run
# time without the linker's knowledge: the SQLite driver that Qt Help opens its files with.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "shroudscript")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Shroudscript developers <shroudscript@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text editor that turns its text into an encrypted block and back")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Shroudscript is a one-window text editor whose Encrypt command turns the\n"
    "text it holds into a block of plain printable characters that can be\n"
    "saved, mailed or pasted anywhere, and whose Decrypt command finds such a\n"
    "block anywhere in a text, also quoted in a mail reply, and turns it back.\n"
    "Encrypt hides a text from casual eyes only; Encrypt Strongly locks it with\n"
    "a phrase through Argon2id and XChaCha20-Poly1305, so that the block cannot\n"
    "be read without the phrase, and its text, the text's length and its\n"
    "parameters cannot be changed without the block refusing to open. The shs\n"
    "command does the same from scripts and terminals.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
include(CPack)
