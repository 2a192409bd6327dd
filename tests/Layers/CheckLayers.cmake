# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds each layer probe and compares with what it should do.
#   -DBUILD_DIR=<the build tree> -DCONFIG=<its configuration>
#   -DCASES=<target>:<builds|fails>:<header>;...
set(wrong 0)
foreach(case IN LISTS CASES)
    string(REPLACE ":" ";" fields "${case}")
    list(GET fields 0 target)
    list(GET fields 1 expect)
    list(GET fields 2 header)
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --config ${CONFIG} --target ${target}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expect STREQUAL "builds")
        if(result EQUAL 0)
            message(STATUS "${target}: ${header} is in reach, as it should be")
        else()
            message(SEND_ERROR "${target} should build, and does not:\n${output}")
            math(EXPR wrong "${wrong} + 1")
        endif()
        continue()
    endif()
    string(REPLACE "." "\\." pattern "${header}")
    # g++: "fatal error: X.h: No such file or directory";
    # clang: "fatal error: 'X.h' file not found".
    string(REGEX MATCH "[^\n]*(${pattern}: No such file or directory|'${pattern}' file not found)"
           missing "${output}")
    if(NOT result EQUAL 0 AND missing)
        string(STRIP "${missing}" missing)
        message(STATUS "${target}: out of reach, as it should be (${missing})")
    elseif(result EQUAL 0)
        message(SEND_ERROR "${target} builds: ${header} is in reach of a layer that must not see it")
        math(EXPR wrong "${wrong} + 1")
    else()
        message(SEND_ERROR "${target} fails for another reason than ${header} out of reach:\n${output}")
        math(EXPR wrong "${wrong} + 1")
    endif()
endforeach()
if(wrong GREATER 0)
    message(FATAL_ERROR "${wrong} layer probe(s) wrong")
endif()
