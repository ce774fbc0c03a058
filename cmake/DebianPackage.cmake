# The Debian package, made by CPack (scripts/package.sh): the program, its desktop files, icons
# and documents as installed under /usr, with the copyright and changelog files Debian asks for.

set(MURVEL_MAINTAINER "The Murvel developers <murvel@murvel.github.io>"
    CACHE STRING "The Debian package's maintainer, a name and a mail address")

# /usr/share/doc/murvel/copyright in Debian's machine-readable form, the licence from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE MURVEL_LICENSE_TEXT)
string(REGEX REPLACE "\n+$" "" MURVEL_LICENSE_TEXT "${MURVEL_LICENSE_TEXT}")
string(REGEX REPLACE "\n\n" "\n.\n" MURVEL_LICENSE_TEXT "${MURVEL_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " MURVEL_LICENSE_TEXT "${MURVEL_LICENSE_TEXT}")
file(WRITE ${PROJECT_BINARY_DIR}/package/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: Murvel\n"
    "Source: ${MURVEL_HOMEPAGE}\n"
    "\n"
    "Files: *\n"
    "Copyright: 2026 The Murvel developers\n"
    "License: MIT\n"
    " ${MURVEL_LICENSE_TEXT}\n")

# A native package's changelog, compressed without a time stamp so that builds are the same.
file(WRITE ${PROJECT_BINARY_DIR}/package/changelog
    "murvel (${PROJECT_VERSION}) unstable; urgency=medium\n"
    "\n"
    "  * Release ${PROJECT_VERSION}.\n"
    "\n"
    " -- ${MURVEL_MAINTAINER}  Fri, 18 Dec 2026 00:00:00 +0000\n")
find_program(MURVEL_GZIP gzip)
if(MURVEL_GZIP)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
        COMMAND ${MURVEL_GZIP} -9nc ${PROJECT_BINARY_DIR}/package/changelog >
            ${PROJECT_BINARY_DIR}/package/changelog.gz
        DEPENDS ${PROJECT_BINARY_DIR}/package/changelog
        VERBATIM)
    add_custom_target(murvel_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
    install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${PROJECT_BINARY_DIR}/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murvel)
set(CPACK_PACKAGE_VENDOR "The Murvel developers")
set(CPACK_PACKAGE_CONTACT "${MURVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small task queue that always shows the current task")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MURVEL_HOMEPAGE}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY murvel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Debian's binaries carry no symbols; the build's own tree keeps them for debugging.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MURVEL_MAINTAINER}")
# The long description only: CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Murvel keeps up to 128 short tasks in a queue and shows the current one in a\n"
    "narrow borderless strip that stays above all other windows. Add stores a new\n"
    "task, Del finishes the current task and writes it to a completion log, Skip\n"
    "moves on to the next one. The strip folds into a small coloured square, and an\n"
    "icon in the notification area shows or hides it. Everything is kept in plain\n"
    "text files.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# The libraries' packages from what the binary links (dpkg-shlibdeps); the font is for the
# Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
# Files owned by root, directories 0755, whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
