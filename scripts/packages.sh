# Package lists shared by run.sh, test.sh and the bench scripts.
# shellcheck disable=SC2034

# What building the program needs.
BUILD_PACKAGES=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools libgl-dev
    # the QtQml module's qmldir, which the build's QML import scan reads
    qml6-module-qtqml
)

# What the program needs at run time: the QML modules it imports and the
# ones they import in turn (QtQuick.Controls' ScrollBar is made of
# QtQuick.Templates; QtQml's built-in module imports QtQml.WorkerScript).
# They are also the .deb's Depends.
RUNTIME_PACKAGES=(
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtqml-workerscript
)

# What the test suite needs on top.
TEST_PACKAGES=(
    qml6-module-qttest libbenchmark-dev
    # the packaging tests: validators, and what cpack needs to build the .deb
    desktop-file-utils appstream dpkg-dev file
)

# The sanitizer builds (scripts/ci-sanitizers.sh): g++'s runtimes, and
# llvm-symbolizer for readable reports.
SANITIZER_PACKAGES=(
    libasan8 libubsan1 libtsan2 llvm
)

# The fuzz targets (scripts/fuzz.sh): clang with libFuzzer and its runtimes.
FUZZ_PACKAGES=(
    clang libclang-rt-14-dev llvm
)

# The long-run and isolation benchmarks under bench/Reliability: a headless
# X server and the system-call tracer.
RELIABILITY_PACKAGES=(
    xvfb strace
)

# The check that the .deb installs and runs on a bare Debian 12
# (packaging/verify-deb.sh): debootstrap for the base system, netpbm to turn
# the X screen dump into a PNG.
VERIFY_DEB_PACKAGES=(
    debootstrap netpbm
)

# The app benchmark (bench/Dashboard/app-bench.sh) on top of the above: the
# X tools that find the window and dump the screen, netpbm to turn the dump
# into a PNG, and Mesa's OpenGL and EGL drivers (llvmpipe under Xvfb) for
# the OpenGL run.
APP_BENCH_PACKAGES=(
    x11-utils x11-apps netpbm libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)
