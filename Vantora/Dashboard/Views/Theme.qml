pragma Singleton

import QtQuick

// The dashboard's colours: the graphs' fixed shades, chosen to read on light
// and dark windows alike, and the desktop's palette for everything else.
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
}
