// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma Singleton

import QtQuick
import Vantora

// The dashboard's colours: the graphs' fixed shades, chosen to read on light
// and dark windows alike, and the desktop's palette for everything else;
// and its text sizes, which grow and shrink with the desktop's font.
// When the desktop asks for high contrast, the shades are darkened (on a
// light window) or lightened (on a dark one) until they reach 3:1 against
// the graphs' ground, and the graphs get an outline that reaches 3:1
// against the window; the whole window gains contrast with them: its text
// reaches 7:1 against its ground, the boxes' outlines 3:1 against the
// window (see ThemePalette below). The scroll bars' handles reach 3:1
// against their track in every theme.
QtObject {
    id: theme

    // The desktop's palette as the dashboard draws with it: the desktop's own
    // colours, or, when the desktop asks for high contrast, every text taken
    // toward black or white until it reaches 7:1 against its ground (the
    // highlight darkened or lightened too where its text cannot reach it
    // alone), and the mid tone, which draws dividers and menu borders, until it
    // reaches 3:1 against the window.
    component ThemePalette: QtObject {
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
    // A box's title and figure while its alert holds: a red as far toward
    // the text as it takes to read as text on the window, 4.5:1 (7:1 in
    // high contrast).
    readonly property color alert: Contrast.atLeast("#d70015", palette.windowText, palette.window,
                                                    highContrast ? 7 : 4.5)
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

    readonly property ThemePalette palette: ThemePalette {
        high: theme.highContrast
    }
    // Text of less weight than the window's, such as a graph's scale; as
    // strong as the rest in high contrast.
    readonly property color secondaryText: highContrast ? palette.windowText
                                                        : Qt.rgba(palette.windowText.r,
                                                                  palette.windowText.g,
                                                                  palette.windowText.b, 0.6)
    // Text that says something went wrong: the red of the graphs, made as
    // dark (or, on a dark ground, as light) as text needs to be read, 7:1
    // in high contrast.
    readonly property color errorText: Contrast.strongVariant(pink, palette.window, palette.window,
                                                              highContrast ? 7 : 4.5)
    // The outline round each box of figures.
    readonly property color boxOutline: highContrast
                                        ? Contrast.atLeast(gray, palette.windowText, palette.window, 3)
                                        : gray
    // How opaque the style draws a scroll bar's handle, and the colour the
    // handle is given (as the palette's mid tone): the palette's, taken
    // toward black or white, whichever stands out more from the window,
    // until, laid over the window at that opacity, it reaches 3:1 against
    // the window, the handle's track.
    readonly property real scrollHandleOpacity: 0.75
    readonly property color scrollHandle: visibleHandle(palette.mid,
                                                        palette.farthestFrom(palette.window),
                                                        palette.window)

    function visibleHandle(start: color, toward: color, ground: color): color {
        for (let step = 0; step <= 10; ++step) {
            const t = step / 10;
            const shade = Qt.rgba(start.r + (toward.r - start.r) * t,
                                  start.g + (toward.g - start.g) * t,
                                  start.b + (toward.b - start.b) * t, 1);
            const seen = Qt.rgba(shade.r, shade.g, shade.b, scrollHandleOpacity);
            if (Contrast.ratio(seen, ground) >= 3)
                return shade;
        }
        return toward;
    }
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

    // A section's title, and the notes beside a graph (its scale, its
    // name).
    readonly property font titleFont: Qt.font({
        family: DesktopFont.font.family,
        pixelSize: size(13),
        bold: true
    })
    readonly property font noteFont: Qt.font({
        family: DesktopFont.font.family,
        pixelSize: size(10)
    })

    // A text size, in pixels at the reference font, at the desktop's.
    function size(pixels: real): int {
        return Math.round(pixels * textScale);
    }

    // The page's room and sizes, in pixels; they stay as they are at any
    // font unless a view says otherwise.
    //
    // Round the page: its content starts at its top left corner and keeps
    // this much room after it, right and below.
    readonly property int pageMargin: 8
    // Between the page's parts, top to bottom.
    readonly property int stackSpacing: 5
    // Above the first row of boxes, where the window menu's button sits.
    readonly property int menuRowHeight: 25
    readonly property int menuButtonWidth: 30
    // From a row of boxes to the section under or over it, beyond what the
    // boxes reach past their frames.
    readonly property int rowGap: 20
    // From the processors' section to the network section.
    readonly property int networkGap: 30
    // Under the last row of boxes.
    readonly property int bottomGap: 15
    // What each of the page's scroll bars takes beside or under it.
    readonly property int scrollBarRoom: 10

    // A section box: its outline's corners, the inset of its title and
    // figure lines from its leading edge (and of its title row's controls
    // from its trailing one), the title's room above it, and the room
    // between its parts (title, rule, content; a figure line, its graphs).
    readonly property int boxRadius: 8
    readonly property int boxPadding: 8
    readonly property int titleTopPadding: 15
    readonly property int innerSpacing: 4
    // Between boxes side by side; a row of boxes also keeps this much
    // after its last.
    readonly property int boxSpacing: 8
    // A title row's button is kept this much clear of the title, and is
    // never narrower than the least width.
    readonly property int titleButtonGap: 16
    readonly property int titleButtonLeastWidth: 60

    // The boxes of figures, every section's but the processors' and the
    // network's. A summary box's width (its figure line's in every box of
    // figures), its height in the layout and its graph's height.
    readonly property int boxWidth: 340
    readonly property int boxFrameHeight: 150
    readonly property int summaryGraphHeight: 140
    // The graphs of a box with notes beside them (SideGraph): their width,
    // the room beside them for their notes at notes of 10 pixels, and each
    // graph's height (two rates, or three shares, to a box).
    readonly property int sideGraphWidth: 260
    readonly property int sideRoom: 80
    readonly property int rateGraphHeight: 68
    readonly property int shareGraphHeight: 44
    // From a graph's trailing edge to its notes.
    readonly property int noteGap: 6

    // The network section: its least height in the layout, the room
    // between its lines and graphs, over each graph and beside the graphs
    // (for their scales), and each graph's height.
    readonly property int networkFrameHeight: 185
    readonly property int networkSpacing: 6
    readonly property int networkGraphTop: 10
    readonly property int networkSideRoom: 92
    readonly property int networkGraphHeight: 80

    // The processors' section: its height in the layout; each processor's
    // graph, at its widest and at the least it shrinks to so that every
    // column shows; the strip's padding at its ends, the room between
    // columns, round each column's label and graph, and between the two.
    readonly property int coresFrameHeight: 180
    readonly property int coreWidth: 120
    readonly property int smallestCoreWidth: 116
    readonly property int stripPadding: 8
    readonly property int coreSpacing: 4
    readonly property int corePadding: 2
    readonly property int coreLabelGap: 4
}
