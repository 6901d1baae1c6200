# Run by cpack on the staged .deb.
#
# Writes the stamp file into the program folder. The launcher compares it with the user's
# folder to see that the package changed. It names the version and the moment of packaging,
# so even a rebuilt package of the same version counts as new.
#
# Writes /usr/share/doc/ravolin/changelog.Debian.gz from packaging/changelog, compressed as
# Debian packages have it (gzip -9n: no file name, no time in the header). When the package
# is made under another version than the newest entry's, an entry for it comes first.

string(TIMESTAMP built "%Y-%m-%dT%H:%M:%SZ" UTC)
set(stamp "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_RAVOLIN_SYSTEM_FOLDER}/.ravolin-package")
file(WRITE "${stamp}" "Ravolin ${CPACK_PACKAGE_VERSION}\nbuilt ${built}\n")
file(CHMOD "${stamp}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/doc/ravolin")
file(READ "${CPACK_RAVOLIN_CHANGELOG}" changelog)
string(REGEX MATCH "^ravolin \\(([^)]*)\\)" newest "${changelog}")
if(NOT CMAKE_MATCH_1 STREQUAL CPACK_PACKAGE_VERSION)
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(changelog "ravolin (${CPACK_PACKAGE_VERSION}) stable; urgency=medium

  * Packaged from the sources of ${CMAKE_MATCH_1} under the version ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${date}

${changelog}")
endif()
file(MAKE_DIRECTORY "${doc}")
file(WRITE "${doc}/changelog.Debian" "${changelog}")
execute_process(COMMAND gzip -9nf "${doc}/changelog.Debian" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${doc}/changelog.Debian")
endif()
file(CHMOD "${doc}/changelog.Debian.gz" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
