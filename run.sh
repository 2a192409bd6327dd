#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Vantora in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
source scripts/generator.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${RUNTIME_PACKAGES[@]}"

BUILD_DIR=${BUILD_DIR:-build/release}
vantora_use_ninja "$BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DVANTORA_BUILD_TESTS=OFF -DVANTORA_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
exec "$BUILD_DIR/Vantora/vantora" "$@"
