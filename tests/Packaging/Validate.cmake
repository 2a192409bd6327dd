# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs VALIDATOR (a command list) on FILE. Fails when the validator fails or,
# with FAIL_ON_OUTPUT, when it has anything at all to say.
execute_process(COMMAND ${VALIDATOR} ${FILE}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FILE} failed validation (exit ${result})")
endif()
if(FAIL_ON_OUTPUT AND NOT output STREQUAL "")
    message(FATAL_ERROR "${FILE} passed validation with remarks")
endif()
