# Installs the client component into PREFIX and checks the layout: exactly
# the EXPECTED files, an executable client, a desktop entry and metainfo that
# pass their validators and point at each other, the icon and the binary.
# A flavour without desktop files (DESKTOP_ID empty) installs the binary alone.
# cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=a;b -DCLIENT=<flavour> -DDESKTOP_ID=<id or empty>
#       -DDESKTOP_FILE_VALIDATE=... -DAPPSTREAMCLI=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component client --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected ${EXPECTED})
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ\n  installed: ${installed}\n  expected:  ${expected}")
endif()
execute_process(COMMAND test -x ${PREFIX}/bin/${CLIENT} RESULT_VARIABLE not_executable)
if(not_executable)
  message(FATAL_ERROR "bin/${CLIENT} is not executable")
endif()
if(NOT DESKTOP_ID)
  message(STATUS "installed: ${installed}")
  return()
endif()

set(desktop ${PREFIX}/share/applications/${DESKTOP_ID}.desktop)
set(metainfo ${PREFIX}/share/metainfo/${DESKTOP_ID}.metainfo.xml)
foreach(check "${DESKTOP_FILE_VALIDATE};${desktop}" "${APPSTREAMCLI};validate;--no-net;${metainfo}")
  execute_process(COMMAND ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${check} failed (${rc}):\n${out}")
  endif()
endforeach()

# The entry starts the installed binary, with the installed icon, and the
# metainfo launches this entry.
file(STRINGS ${desktop} exec REGEX "^Exec=")
file(STRINGS ${desktop} icon REGEX "^Icon=")
file(STRINGS ${desktop} wmclass REGEX "^StartupWMClass=")
if(NOT exec STREQUAL "Exec=${CLIENT}" OR NOT icon STREQUAL "Icon=${DESKTOP_ID}"
   OR NOT wmclass STREQUAL "StartupWMClass=${CLIENT}")
  message(FATAL_ERROR "desktop entry: ${exec} ${icon} ${wmclass}")
endif()
file(READ ${metainfo} meta)
if(NOT meta MATCHES "<launchable type=\"desktop-id\">${DESKTOP_ID}.desktop</launchable>")
  message(FATAL_ERROR "the metainfo does not launch ${DESKTOP_ID}.desktop")
endif()
message(STATUS "installed and valid: ${installed}")
