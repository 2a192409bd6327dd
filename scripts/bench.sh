#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in Release and runs the engine's. Pass Google
# Benchmark flags through, e.g. --benchmark_filter=RealPass.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/generator.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

BUILD_DIR=${BUILD_DIR:-build/bench}
vantora_use_ninja "$BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DVANTORA_BUILD_TESTS=ON -DVANTORA_BUILD_BENCH=ON
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target bench_monitor
"$BUILD_DIR/bench/Monitor/bench_monitor" "$@"
