# `cpack -G DEB` in the build folder: one Debian package with every program
# that was built, installed under /usr.
set(LEDGER_MAINTAINER "Ledgerow maintainers <maintainers@ledgerow.example>"
  CACHE STRING "Maintainer line of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LEDGER_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LEDGER_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LEDGER_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/ledgerow/ledgerow)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from the binaries; the fonts that the windows' forms
# name are looked up by name at run time, so they are listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Qt's X11 platform comes with its GUI library; a Wayland session needs
# qt6-wayland, and Qt's own texts (context menus, dialogs) are Russian only
# with its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "register of a city's banks, and a single bank editor
Two small desktop programs with a Russian user interface.

Ledgerow keeps the register of a city's banks (name, address, status,
interest percent and capital): banks are typed in or loaded from a bank
file of fixed-size records, listed, sorted by capital, and the bankrupt
ones removed.

Ledgeone creates one bank object, whose fields are edited live in a
table, and deletes it again.")
if(TARGET bankfile)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "

The command-line tool bankfile converts bank files to CSV and back, and
checks them.")
endif()

include(CPack)
