# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs BUILD_DIR into a fresh STAGE_DIR and checks that the desktop finds
# Vantora there: the binary, its desktop entry, its icon and its metainfo, and
# that the three files point at each other and at the binary by the names they
# were installed under; that the metainfo names the project's LICENSE, and
# that the Debian copyright file names it and carries its text.
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(binary ${STAGE_DIR}/bin/vantora)
set(desktop ${STAGE_DIR}/share/applications/${APP_ID}.desktop)
set(icon ${STAGE_DIR}/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
set(metainfo ${STAGE_DIR}/share/metainfo/${APP_ID}.metainfo.xml)
set(copyright ${STAGE_DIR}/share/doc/vantora/copyright)

set(failures "")
foreach(path ${binary} ${desktop} ${icon} ${metainfo} ${copyright})
    if(NOT EXISTS ${path})
        string(APPEND failures "missing: ${path}\n")
    endif()
endforeach()
if(EXISTS ${binary} AND NOT IS_DIRECTORY ${binary})
    execute_process(COMMAND test -x ${binary} RESULT_VARIABLE not_executable)
    if(not_executable)
        string(APPEND failures "not executable: ${binary}\n")
    endif()
endif()

if(EXISTS ${desktop})
    file(STRINGS ${desktop} exec_line REGEX "^Exec=")
    string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec_command "${exec_line}")
    if(NOT EXISTS ${STAGE_DIR}/bin/${exec_command})
        string(APPEND failures "Exec=${exec_command} names no installed binary\n")
    endif()
    file(STRINGS ${desktop} icon_line REGEX "^Icon=")
    if(NOT icon_line STREQUAL "Icon=${APP_ID}")
        string(APPEND failures "desktop entry has '${icon_line}', the icon is ${APP_ID}\n")
    endif()
endif()

if(EXISTS ${metainfo})
    file(READ ${metainfo} metainfo_text)
    foreach(expected "<id>${APP_ID}</id>"
            "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
            "<project_license>${LICENSE}</project_license>")
        string(FIND "${metainfo_text}" "${expected}" at)
        if(at EQUAL -1)
            string(APPEND failures "metainfo lacks ${expected}\n")
        endif()
    endforeach()
endif()

if(EXISTS ${copyright})
    file(READ ${copyright} copyright_text)
    foreach(expected "\nLicense: ${LICENSE}\n" "GNU GENERAL PUBLIC LICENSE"
            "END OF TERMS AND CONDITIONS")
        string(FIND "${copyright_text}" "${expected}" at)
        if(at EQUAL -1)
            string(APPEND failures "the copyright file lacks '${expected}'\n")
        endif()
    endforeach()
endif()

if(NOT failures STREQUAL "")
    file(GLOB_RECURSE staged RELATIVE ${STAGE_DIR} ${STAGE_DIR}/*)
    list(JOIN staged "\n  " staged)
    message(FATAL_ERROR "${failures}installed:\n  ${staged}")
endif()
