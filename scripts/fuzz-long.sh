#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The long fuzz run: every target for FUZZ_SECONDS (default 600) side by
# side, on the corpora that earlier runs in the same BUILD_DIR grew.
set -euo pipefail
cd "$(dirname "$0")/.."
exec scripts/fuzz.sh --seconds "${FUZZ_SECONDS:-600}" --parallel "$@"
