pragma Singleton

import QtQuick
import Vantora

// The dashboard's colours: the graphs' fixed shades, chosen to read on light
// and dark windows alike, and the desktop's palette for everything else;
// and its text sizes, which grow and shrink with the desktop's font.
QtObject {
    readonly property color green: "#34c759"
    readonly property color orange: "#ff9500"
    readonly property color pink: "#ff375f"
    readonly property color purple: "#af52de"
    readonly property color blue: "#0a84ff"
    readonly property color teal: "#30b0c7"
    readonly property color indigo: "#7d7aff"
    readonly property color brown: "#a2845e"
    readonly property color gray: "#8e8e93"
    // The graphs' ground: the gray at a fifth of its strength.
    readonly property color graphGround: Qt.rgba(gray.r, gray.g, gray.b, 0.2)

    readonly property SystemPalette palette: SystemPalette {}
    // Text of less weight than the window's, such as a graph's scale.
    readonly property color secondaryText: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                                   palette.windowText.b, 0.6)
    // A menu entry's highlight: the palette's, darkened or lightened
    // toward the text as far as it takes to stand out from the menu.
    readonly property color menuHighlight: Contrast.atLeast(palette.highlight, palette.windowText,
                                                            palette.window, 3)
    // Lines and outlines that must show against the window.
    readonly property color frame: Contrast.atLeast(palette.mid, palette.windowText, palette.window, 3)

    // How large the desktop's font is against the one the sizes below
    // were chosen for.
    readonly property real textScale: DesktopFont.scale
    // The desktop's font at the size of the window's text, for menus and
    // tooltips.
    readonly property font font: Qt.font({
        family: DesktopFont.font.family,
        pixelSize: size(12)
    })

    // A text size, in pixels at the reference font, at the desktop's.
    function size(pixels: real): int {
        return Math.round(pixels * textScale);
    }
}
