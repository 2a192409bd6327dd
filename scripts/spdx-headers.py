#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file carries its licence and copyright as SPDX lines (the
REUSE convention): C++, QML, CMake, shell and Python files under the tree.

    scripts/spdx-headers.py           # adds the two lines where they are missing
    scripts/spdx-headers.py --check   # lists the files without them, exit 1 if any
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOLDER = "SPDX-FileCopyrightText: 2026 The Vantora developers"
LICENCE = "SPDX-License-Identifier: GPL-3.0-or-later"
# Build trees, and fixtures, which are captured or hand-written data, not code.
SKIP_DIRS = {".git", "build", "fixtures", "node_modules"}


def style(path):
    name = os.path.basename(path)
    if name.endswith((".cpp", ".h", ".qml")):
        return "//"
    if name.endswith((".sh", ".py", ".cmake")) or name == "CMakeLists.txt":
        return "#"
    if os.path.relpath(path, ROOT) in (os.path.join(".ci", "run"), "run.sh", "test.sh"):
        return "#"
    return None


def sources():
    for top, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            path = os.path.join(top, name)
            if style(path) and not os.path.islink(path):
                yield path


def has_lines(text):
    return LICENCE in "\n".join(text.split("\n")[:5])


def main():
    check = "--check" in sys.argv[1:]
    missing = []
    for path in sources():
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if has_lines(text):
            continue
        missing.append(os.path.relpath(path, ROOT))
        if check:
            continue
        mark = style(path)
        head = f"{mark} {HOLDER}\n{mark} {LICENCE}\n"
        if text.startswith("#!"):
            end = text.index("\n") + 1
            text = text[:end] + head + text[end:]
        else:
            text = head + ("" if text.startswith("\n") else "\n") + text
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if check and missing:
        print("without SPDX lines:\n  " + "\n  ".join(missing))
        return 1
    if not check:
        print(f"{len(missing)} files given their SPDX lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
