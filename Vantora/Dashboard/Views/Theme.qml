pragma Singleton

import QtQuick
import Vantora

// The dashboard's colours: the graphs' fixed shades, chosen to read on light
// and dark windows alike, and the desktop's palette for everything else.
// When the desktop asks for high contrast, the shades are darkened (on a
// light window) or lightened (on a dark one) until they reach 3:1 against
// the graphs' ground, and the graphs get an outline that reaches 3:1
// against the window.
QtObject {
    id: theme

    readonly property bool highContrast: DesktopContrast.high
    readonly property color green: strong("#34c759")
    readonly property color orange: strong("#ff9500")
    readonly property color pink: strong("#ff375f")
    readonly property color purple: strong("#af52de")
    readonly property color blue: strong("#0a84ff")
    readonly property color teal: strong("#30b0c7")
    readonly property color indigo: strong("#7d7aff")
    readonly property color brown: strong("#a2845e")
    readonly property color gray: "#8e8e93"
    // The graphs' ground: the gray at a fifth of its strength.
    readonly property color graphGround: Qt.rgba(gray.r, gray.g, gray.b, 0.2)
    // The line round each graph's ground; none without high contrast.
    readonly property color graphOutline: highContrast
                                          ? Contrast.atLeast(palette.mid, palette.windowText,
                                                             palette.window, 3)
                                          : "transparent"

    function strong(shade: color): color {
        return highContrast ? Contrast.strongVariant(shade, theme.graphGround, palette.window, 3)
                            : shade;
    }

    readonly property SystemPalette palette: SystemPalette {}
    // Text of less weight than the window's, such as a graph's scale.
    readonly property color secondaryText: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                                   palette.windowText.b, 0.6)
}
