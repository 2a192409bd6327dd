// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// What a graph shows while it is pointed at or has the focus: a frame in
// the highlight colour while focused, and the tooltip of the bar shown
// (see BarGraph's shownIndex) with its value and age, or on a longer span
// its interval's mean, peak and age, and who was on top in it.
Item {
    id: probe

    required property BarGraph graph

    anchors.fill: parent

    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        visible: probe.graph.activeFocus
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: Theme.palette.highlight
    }

    ToolTip {
        id: tip

        // The probe's place in the window, followed while the tooltip
        // shows: a layout or a scroll that moves the graph after the
        // tooltip has been placed moves the tooltip with it. (A place in the
        // window is no property that bindings could follow.)
        property point origin: Qt.point(0, 0)

        function follow() {
            const o = probe.mapToItem(null, 0, 0);
            if (o.x !== origin.x || o.y !== origin.y)
                origin = o;
        }

        objectName: "barTip"
        visible: probe.graph.shownIndex >= 0
        onVisibleChanged: {
            if (visible)
                follow();
        }
        delay: 0
        timeout: -1
        font: Theme.font
        // In the window's colours, light or dark, with an outline.
        palette.toolTipBase: Theme.palette.window
        palette.toolTipText: Theme.palette.windowText
        palette.dark: Theme.frame
        closePolicy: Popup.NoAutoClose
        // Whether the window has room for it above the room over the graph
        // that it leaves clear (its box's title row and line of figures, a
        // processor's label); else it stands over the top of the graph's
        // own bars, inside the graph, which hides no title or figures
        // either.
        readonly property real above: -probe.graph.tipRoom - height - 3
        readonly property bool inside: probe.Window.window !== null
                                       && origin.y + above < Math.max(0, margins)

        // Above the graph, centred on the pointer, or on the bar picked with
        // the keyboard, and moved only as far as it takes to stay inside the
        // window, and inside the graph when over its bars: it never leaves
        // that side of the graph.
        x: {
            const pointer = probe.graph.pointerX;
            const wanted = (isNaN(pointer) ? probe.graph.shownBar.x + probe.graph.shownBar.width / 2
                                           : pointer) - width / 2;
            const window = probe.Window.window;
            if (!window)
                return wanted;
            const margin = Math.max(0, margins);
            const lowest = inside ? Math.max(margin - origin.x, 0) : margin - origin.x;
            const highest = inside ? Math.min(window.width - margin - origin.x, probe.width) - width
                                   : window.width - margin - width - origin.x;
            // On whole pixels: the graph's place in the window may fall
            // between them, and the outline would then be drawn a pixel to
            // either side of it.
            return Math.round(Math.max(lowest, Math.min(wanted, highest)));
        }
        y: inside ? 3 : above

        Connections {
            target: tip.visible ? probe.Window.window : null

            function onAfterAnimating() {
                tip.follow();
            }
        }
        text: {
            const g = probe.graph;
            const i = g.shownIndex;
            if (i < 0)
                return "";
            const figure = g.span > 0
                         ? FigureText.spanBarText(g.samples[i], i < g.peaks.length ? g.peaks[i] : -1,
                                                  g.direction, g.span, g.shownCount - 1 - i,
                                                  g.bitsPerSecond)
                         : FigureText.barText(g.samples[i], g.direction, g.ageOf(i), g.bitsPerSecond);
            // Who was on top in it, on a line of its own.
            const tops = g.topsAt(i);
            return tops.length > 0 ? figure + "\n" + tops.join(" \u00B7 ") : figure;
        }
    }
}
