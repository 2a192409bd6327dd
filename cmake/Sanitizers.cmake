# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Build flavours for finding faults.
#
# VANTORA_SANITIZE names the sanitizers that every target is compiled and
# linked with: empty (none), "address;undefined" or "thread".
# VANTORA_FUZZ builds the libFuzzer targets under tests/Fuzz; it needs clang
# and instruments the engine for coverage with AddressSanitizer and
# UndefinedBehaviorSanitizer.

set(VANTORA_SANITIZE "" CACHE STRING
    "Sanitizers for every target: empty, \"address;undefined\" or \"thread\"")
set_property(CACHE VANTORA_SANITIZE PROPERTY STRINGS "" "address;undefined" "address" "undefined"
             "thread")
option(VANTORA_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(VANTORA_SANITIZE)
    if("thread" IN_LIST VANTORA_SANITIZE AND "address" IN_LIST VANTORA_SANITIZE)
        message(FATAL_ERROR "VANTORA_SANITIZE: thread and address cannot be combined")
    endif()
    if(VANTORA_FUZZ)
        message(FATAL_ERROR "VANTORA_FUZZ brings its own sanitizers; leave VANTORA_SANITIZE empty")
    endif()
    list(JOIN VANTORA_SANITIZE "," vantora_sanitizers)
    add_compile_options(-fsanitize=${vantora_sanitizers} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${vantora_sanitizers})
    if("undefined" IN_LIST VANTORA_SANITIZE)
        # GCC's "undefined" leaves out out-of-range float to integer casts.
        add_compile_options(-fsanitize=float-cast-overflow)
        add_link_options(-fsanitize=float-cast-overflow)
        # A report is a failure, not a line in a log that nobody reads.
        add_compile_options(-fno-sanitize-recover=undefined,float-cast-overflow)
        add_link_options(-fno-sanitize-recover=undefined,float-cast-overflow)
    endif()
    message(STATUS "Vantora: sanitizers ${vantora_sanitizers}")
endif()

if(VANTORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VANTORA_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    # Everything gets coverage hooks and the sanitizers; only the fuzz
    # targets link libFuzzer's main (see tests/Fuzz).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
    message(STATUS "Vantora: fuzz targets with libFuzzer, address and undefined")
endif()
