#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The fault-finding runs that CI makes after the normal test run:
#   1. the whole test suite built and run under AddressSanitizer and
#      UndefinedBehaviorSanitizer (preset "asan", build/asan);
#   2. the engine's tests, threads and all, under ThreadSanitizer (preset
#      "tsan", build/tsan; the tests labelled "engine");
#   3. every libFuzzer target for FUZZ_SECONDS (default 30) each, side by
#      side (scripts/fuzz.sh, build/fuzz).
# Each step stops the script at its first failure or sanitizer report.
#
#   scripts/ci-sanitizers.sh [asan|tsan|fuzz...]   default: all three
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/generator.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${SANITIZER_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

jobs=${JOBS:-$(nproc)}
steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(asan tsan fuzz)

for step in "${steps[@]}"; do
    start=$SECONDS
    echo "== $step"
    case "$step" in
    asan | tsan)
        vantora_use_ninja "build/$step"
        cmake --preset "$step" >/dev/null
        cmake --build --preset "$step" --parallel "$jobs"
        ctest --preset "$step" --parallel "$jobs"
        ;;
    fuzz)
        scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-30}" --parallel
        ;;
    *)
        echo "unknown step: $step (asan, tsan or fuzz)" >&2
        exit 2
        ;;
    esac
    echo "== $step: done in $((SECONDS - start)) s"
done
