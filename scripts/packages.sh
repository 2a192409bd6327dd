# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Reads the package groups of scripts/packages.txt into the arrays that the
# scripts pass to ensure-packages.sh: "build" into BUILD_PACKAGES,
# "verify-deb" into VERIFY_DEB_PACKAGES, and so on.
# shellcheck disable=SC2034

vantora_package_group() {
    sed -n "s/^$1:[[:space:]]*//p" "$(dirname "${BASH_SOURCE[0]}")/packages.txt"
}

read -r -a BUILD_PACKAGES <<<"$(vantora_package_group build)"
read -r -a RUNTIME_PACKAGES <<<"$(vantora_package_group runtime)"
read -r -a TEST_PACKAGES <<<"$(vantora_package_group test)"
read -r -a SANITIZER_PACKAGES <<<"$(vantora_package_group sanitizer)"
read -r -a FUZZ_PACKAGES <<<"$(vantora_package_group fuzz)"
read -r -a RELIABILITY_PACKAGES <<<"$(vantora_package_group reliability)"
read -r -a VERIFY_DEB_PACKAGES <<<"$(vantora_package_group verify-deb)"
read -r -a APP_BENCH_PACKAGES <<<"$(vantora_package_group app-bench)"
read -r -a ATSPI_PACKAGES <<<"$(vantora_package_group atspi)"
read -r -a MENU_BENCH_PACKAGES <<<"$(vantora_package_group menu-bench)"
read -r -a ORCA_PACKAGES <<<"$(vantora_package_group orca)"
