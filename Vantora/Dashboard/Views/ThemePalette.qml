import QtQuick
import Vantora

// The desktop's palette as the dashboard draws with it: the desktop's own
// colours, or, when the desktop asks for high contrast, every text taken
// toward black or white until it reaches 7:1 against its ground (the
// highlight darkened or lightened too where its text cannot reach it
// alone), and the mid tone, which draws dividers and menu borders, until it
// reaches 3:1 against the window.
QtObject {
    id: shades

    // Whether the desktop asks for high contrast.
    property bool high: false

    readonly property SystemPalette system: SystemPalette {}

    readonly property color window: system.window
    readonly property color windowText: strong(system.windowText, system.window)
    readonly property color base: system.base
    readonly property color text: strong(system.text, system.base)
    readonly property color button: system.button
    readonly property color buttonText: strong(system.buttonText, system.button)
    readonly property color highlightedText: strong(system.highlightedText, system.highlight)
    readonly property color highlight: high ? Contrast.atLeast(system.highlight,
                                                               farthestFrom(highlightedText),
                                                               highlightedText, 7)
                                            : system.highlight
    readonly property color light: system.light
    readonly property color midlight: system.midlight
    readonly property color mid: high ? Contrast.atLeast(system.mid, system.windowText,
                                                         system.window, 3)
                                      : system.mid
    readonly property color dark: system.dark
    readonly property color shadow: system.shadow

    // Black or white, whichever stands out more from `ground`.
    function farthestFrom(ground: color): color {
        const black = Qt.rgba(0, 0, 0, 1);
        const white = Qt.rgba(1, 1, 1, 1);
        return Contrast.ratio(black, ground) >= Contrast.ratio(white, ground) ? black : white;
    }

    function strong(shade: color, ground: color): color {
        return high ? Contrast.atLeast(shade, farthestFrom(ground), ground, 7) : shade;
    }
}
