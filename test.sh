#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Vantora with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/generator.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

BUILD_DIR=${BUILD_DIR:-build/debug}
vantora_use_ninja "$BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
# The QML lints clean: any warning fails the run.
lint=$(cmake --build "$BUILD_DIR" --target vantora_dashboard_qmllint 2>&1 | grep -v '^\[' || true)
if [ -n "$lint" ]; then
    printf '%s\n' "$lint"
    echo "qmllint reported the warnings above" >&2
    exit 1
fi
# All but the real-stack check (label realstack: root, real servers and a
# load of its own for half a minute), which `ctest --preset realstack` runs.
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" --label-exclude realstack
