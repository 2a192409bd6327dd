#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vantora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with cpack and checks that installing it brings
# everything Vantora needs at run time:
#   - the package that ships each shared library the binary links directly,
#   - the package that ships each QML module the program imports, and each
#     module those import in turn: the ones their qmldir files name, and the
#     imports of the QML files they ship for the types in use (the Basic
#     style's ScrollBar.qml needs QtQuick.Templates); for a module that a
#     loaded Qt library registers itself (QtQml), that library's package and
#     what its built-in qmldir imports (QtQml.WorkerScript),
# each either named in Depends or pulled in by a package that is. It also
# checks that the package puts the binary, desktop entry, icon and metainfo
# under /usr, and the licence in /usr/share/doc/vantora/copyright.
#
# usage: check-deb.sh CPACK BUILD_DIR OUT_DIR QML_SOURCE_DIR QT_QML_DIR APP_ID LICENSE
set -euo pipefail

cpack=$1 build_dir=$2 out_dir=$3 qml_source_dir=$4 qt_qml_dir=$5 app_id=$6 license=$7
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$out_dir"
mkdir -p "$out_dir"
(cd "$build_dir" && "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir") \
    >"$out_dir/cpack.log" 2>&1 || { cat "$out_dir/cpack.log"; exit 1; }

debs=("$out_dir"/vantora_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: expected one vantora_<version>_amd64.deb in $out_dir"
    ls "$out_dir"
    exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

# Package names only: versions dropped, every alternative of "a | b" kept.
names_of() {
    tr ',|' '\n' | sed -e 's/([^)]*)//g' -e 's/:any//' -e 's/[[:space:]]//g' | grep -v '^$' || true
}

# What installing the package brings, following the Depends of the packages
# installed here (a virtual package counts as each installed one providing it).
declare -A needs=()
while read -r from to; do
    needs[$from]+=" $to"
done < <(dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Provides}\t${Depends}, ${Pre-Depends}\n' |
    awk -F'\t' '
        function names(list, out,    n, i, parts) {
            gsub(/\([^)]*\)|:any|[ \t]/, "", list)
            n = split(list, parts, /[,|]/)
            for (i = 1; i <= n; i++) if (parts[i] != "") out[parts[i]] = 1
        }
        $1 ~ /^ii/ {
            delete provided; delete deps
            names($3, provided); names($4, deps)
            for (v in provided) print v, $2
            for (d in deps) print $2, d
        }')
declare -A brought=()
mapfile -t queue < <(echo "$depends" | names_of)
while [ ${#queue[@]} -gt 0 ]; do
    pkg=${queue[0]}
    queue=("${queue[@]:1}")
    [ -n "${brought[$pkg]:-}" ] && continue
    brought[$pkg]=1
    read -ra more <<<"${needs[$pkg]:-}"
    queue+=("${more[@]}")
done

owner_of() {
    { dpkg-query -S "$1" 2>/dev/null || true; } | head -n1 | cut -d: -f1
}

# Shared libraries.
binary=$build_dir/Vantora/vantora
while read -r lib path; do
    [ -n "$path" ] || { fail "the binary links $lib, which is not found here"; continue; }
    pkg=$(owner_of "$(readlink -f "$path")")
    [ -n "$pkg" ] || pkg=$(owner_of "$path")
    if [ -z "$pkg" ]; then
        fail "$lib ($path) belongs to no Debian package"
    elif [ -z "${brought[$pkg]:-}" ]; then
        fail "the binary links $lib from $pkg, which the package does not bring"
    fi
done < <(join <(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }' | sort) \
    <(ldd "$binary" | awk '/=>/ { print $1, ($3 ~ /^\//) ? $3 : "" }' | sort) -a1)

# QML modules: the program's imports, then the imports of their qmldir files,
# and those of the QML files they ship for the types in use.
qmldir_imports() {
    sed -n -E 's/^(default[[:space:]]+)?(import|depends)[[:space:]]+([A-Za-z_][A-Za-z0-9_.]*).*/\3/p'
}
qml_imports() {
    sed -n -E 's/^[[:space:]]*import[[:space:]]+([A-Za-z_][A-Za-z0-9_.]*).*/\1/p'
}
# The type names a QML text may use: every capitalised word, a superset.
declare -A used=()
add_words() {
    local word
    while read -r word; do
        used[$word]=1
    done < <(grep -oE '\b[A-Z][A-Za-z0-9_]*\b' | sort -u)
}
# A module's QML files for the types in use (its qmldir's "Type version
# File.qml" lines): loading such a type loads its file, so the file's imports
# are needed as much as the module's own.
declare -A followed=()
follow_files() {
    local dir=$1 type file
    while read -r type file; do
        if [ -z "${used[$type]:-}" ] || [ ! -f "$dir/$file" ] || [ -n "${followed[$dir/$file]:-}" ]; then
            continue
        fi
        followed[$dir/$file]=1
        add_words <"$dir/$file"
        mapfile -t -O "${#pending[@]}" pending < <(qml_imports <"$dir/$file")
    done < <(awk '$NF ~ /\.qml$/ { print ($1 == "singleton" || $1 == "internal") ? $2 : $1, $NF }' \
        "$dir/qmldir" | sort -u)
}
# The modules that the libraries the binary loads register by themselves, by
# the module name with its dots as underscores, and the library that does.
declare -A registered_by=()
while read -r path; do
    while read -r name; do
        registered_by[$name]=$path
    done < <(nm -DC --defined-only "$path" 2>/dev/null |
        sed -n 's/.* qml_register_types_\([A-Za-z0-9_]*\)()$/\1/p')
done < <(ldd "$binary" | awk '$3 ~ /^\// { print $3 }')
own_modules=$(find "$build_dir" -name qmldir -not -path "$out_dir/*" -exec sed -n 's/^module //p' {} + 2>/dev/null | sort -u)
mapfile -t pending < <(find "$qml_source_dir" -name '*.qml' -exec cat {} + | qml_imports | sort -u)
echo "QML imports: ${pending[*]:-none}"
add_words < <(find "$qml_source_dir" -name '*.qml' -exec cat {} +)
declare -A seen=()
module_dirs=()
while :; do
    while [ ${#pending[@]} -gt 0 ]; do
        module=${pending[0]}
        pending=("${pending[@]:1}")
        [ -n "${seen[$module]:-}" ] && continue
        seen[$module]=1
        if grep -qxF "$module" <<<"$own_modules"; then
            continue
        fi
        dir=$qt_qml_dir/${module//.//}
        # A module with no qmldir on disk may still be one that a library the
        # binary loads registers itself (QtQml in libQt6Qml, QtQml.Models in
        # libQt6QmlModels); such a library carries the module's qmldir, whose
        # imports the engine follows all the same (QtQml's name
        # QtQml.WorkerScript, which nothing links). QtQml needs no package
        # even where one with its qmldir is installed: the engine registers
        # it itself when it starts.
        lib=${registered_by[${module//./_}]:-}
        if [ -n "$lib" ] && { [ ! -f "$dir/qmldir" ] || [ "$module" = QtQml ]; }; then
            pkg=$(owner_of "$(readlink -f "$lib")")
            if [ -z "${brought[$pkg]:-}" ]; then
                fail "QML module $module comes with $lib from ${pkg:-no package}, which the package does not bring"
            fi
            mapfile -t -O "${#pending[@]}" pending < <(strings -n 4 "$lib" |
                awk -v start="module $module" '
                    $0 == start { inside = 1; next }
                    inside && /^(import|depends|optional|default|plugin|classname|linktarget|designersupported|system|typeinfo|prefer)( |$)/ { print; next }
                    inside { exit }' | qmldir_imports)
            continue
        fi
        if [ -f "$dir/qmldir" ]; then
            pkg=$(owner_of "$dir/qmldir")
            if [ -z "$pkg" ]; then
                fail "QML module $module ($dir/qmldir) belongs to no Debian package"
            elif [ -z "${brought[$pkg]:-}" ]; then
                fail "QML module $module comes from $pkg, which the package does not bring"
            fi
            mapfile -t -O "${#pending[@]}" pending < <(qmldir_imports <"$dir/qmldir")
            module_dirs+=("$dir")
            follow_files "$dir"
            continue
        fi
        fail "QML module $module is neither the program's own nor installed here"
    done
    # Files followed later may use types of modules already seen.
    for dir in "${module_dirs[@]}"; do
        follow_files "$dir"
    done
    [ ${#pending[@]} -gt 0 ] || break
done
echo "QML files of Qt's modules followed: $(printf '%s\n' "${!followed[@]}" |
    sed "s|^$qt_qml_dir/||" | sort | tr '\n' ' ')"

# Files.
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/bin/vantora \
    "./usr/share/applications/$app_id.desktop" \
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    ./usr/share/doc/vantora/copyright; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# The whole file is read before it is searched: a grep that stops at the
# first match would cut tar off mid-write and fail the pipe.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/vantora/copyright 2>/dev/null) ||
    copyright=
if ! grep -qxF "License: $license" <<<"$copyright"; then
    fail "the package's copyright file does not name $license"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "package brings every library and QML module Vantora needs"
