// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import Vantora

// One series of numbers as a row of vertical bars that fills the graph:
// one bar per value, oldest on the left, all one width, 1 apart, standing
// on the bottom edge and scaled so that computedMax reaches the top. The
// bars are one painted item: a new series repaints it and makes no items.
//
// Pointing at a bar, or picking one with the keyboard (Tab to the graph,
// then Left, Right, Home and End), shows its value and age in a tooltip; a
// screen reader hears each step (StepVoice).
// The tooltip and the focus frame exist only while the graph is pointed
// at or has the focus; an idle graph costs nothing more than its bars.
FocusScope {
    id: graph

    // The values to draw, in drawing order.
    property alias samples: bars.samples
    // The value of a full-height bar; NaN (unset) scales to the largest value.
    property alias fixedMax: bars.fixedMax
    property alias color: bars.color
    readonly property alias computedMax: bars.computedMax
    // The item that draws the bars, for what feeds it samples from C++.
    readonly property alias painter: bars
    // What the graph shows, as a screen reader names it: "Memory".
    property string name
    // For a graph of byte rates, the direction named after each rate
    // ("download"); empty for a graph of percentages.
    property string direction
    // How long the monitor has been reading, in seconds, for a graph of
    // rates with nothing to draw to say so.
    property int readSeconds: 0
    // The room just above the graph that its tooltip leaves clear: the line
    // of figures or the label over it.
    property real tipRoom: 0
    // What the graph says to a screen reader in place of its figures while
    // there is nothing to read ("no swap space"); empty while there is.
    property string absentText
    // Whether the graph's accessible name says its newest value (a
    // processor's), which its description then leaves out: read once.
    property bool nameSaysNow: false
    // Whether the byte rates read in bits per second.
    property bool bitsPerSecond: false
    // On a span longer than the last 30 readings (1 to 3, as
    // MonitorViewModel's span), each value is an interval's mean and peaks
    // holds each interval's largest reading, below 0 for none; the tooltip
    // and the spoken texts then give both and the interval's age.
    property int span: 0
    property list<real> peaks
    // On the last readings, a function that gives the time each value was
    // taken, and the monitor's clock now, in milliseconds since the epoch
    // (MonitorViewModel's times and now): a bar's age is the time between
    // them. Without a time for a value, the values are taken for one a
    // second back from the newest, "now". The times are asked for only
    // when an age is (a tooltip, a screen reader), not at every reading.
    property var timesOf: null
    property real now: 0
    // The bar picked with the keyboard, as its age: 0 for the newest, 1
    // for the one before; -1 until an arrow key picks one. The pick stays
    // on its reading as new ones arrive (its age grows, the bar moves
    // left) until that reading leaves the graph, and then the oldest bar
    // is picked.
    property int pickedAge: -1
    // The bar the tooltip shows: the one pointed at, else the picked one
    // (the newest while none is picked) while the graph has the focus; -1
    // for none.
    readonly property alias shownIndex: probe.index
    // For a graph of a figure that the groups of processes share: a
    // function of a bar's age (in bars back from the newest) and, on the
    // last readings, its reading's time, that gives who was on top in it
    // ("Firefox 38%", the largest first), for its tooltip and spoken text;
    // null for others.
    property var topsOf: null
    // The section's outline where it runs behind the graph's sides.
    property alias lineColor: bars.lineColor
    property alias lineEdges: bars.lineEdges

    clip: true
    activeFocusOnTab: true

    Accessible.role: Accessible.Chart
    Accessible.name: name
    Accessible.focusable: true
    // Worked out only while a screen reader listens.
    Accessible.description: {
        if (!AccessibilityState.active)
            return "";
        if (absentText !== "")
            return name + ", " + absentText;
        const picked = pickedAge >= 0 && activeFocus ? samples.length - 1 - pickedAge : -1;
        if (span > 0)
            return picked >= 0
                   ? withTops(FigureText.spanBarDescription(name, samples, peaks, direction, span,
                                                            picked, bitsPerSecond), picked)
                   : FigureText.spanGraphDescription(name, samples, peaks, direction, span,
                                                     bitsPerSecond);
        if (picked >= 0)
            return withTops(FigureText.barDescription(name, samples, direction, picked, bitsPerSecond,
                                                      ageOf(picked)), picked);
        return nameSaysNow ? FigureText.historyDescription(name, samples)
                           : FigureText.graphDescription(name, samples, direction, bitsPerSecond, readSeconds);
    }

    // Who was on top in the bar at index (see topsOf); none without topsOf.
    function topsAt(index: int): list<string> {
        if (!topsOf || index < 0 || index >= samples.length)
            return [];
        const times = span === 0 && timesOf ? timesOf.call(graph) : [];
        return topsOf(samples.length - 1 - index, index < times.length ? times[index] : NaN);
    }

    // A bar's spoken text with who was on top in it.
    function withTops(text: string, index: int): string {
        const tops = topsAt(index);
        return tops.length > 0 ? text + "; " + tops.join(", ") : text;
    }

    // The age in seconds of the reading that the bar at index shows.
    function ageOf(index: int): int {
        const times = timesOf ? timesOf.call(graph) : [];
        if (times.length === samples.length && index >= 0 && index < times.length)
            return FigureText.readingAge(times[index], now);
        return samples.length - 1 - index;
    }

    onActiveFocusChanged: {
        pickedAge = -1;
        // The focus comes back to the graph itself, not to where the last
        // step's stand-in held it.
        if (!activeFocus)
            stepVoice.focus = false;
    }

    Keys.onPressed: event => {
        const count = graph.samples.length;
        // Ctrl with an arrow, Home or End is left to what holds the graph.
        if (count === 0 || (event.modifiers & Qt.ControlModifier) !== 0)
            return;
        const age = graph.pickedAge < 0 ? 0 : Math.min(graph.pickedAge, count - 1);
        switch (event.key) {
        case Qt.Key_Left:
            graph.pickedAge = Math.min(count - 1, age + 1);
            break;
        case Qt.Key_Right:
            graph.pickedAge = Math.max(0, age - 1);
            break;
        case Qt.Key_Home:
            graph.pickedAge = count - 1;
            break;
        case Qt.Key_End:
            graph.pickedAge = 0;
            break;
        default:
            return;
        }
        event.accepted = true;
        if (stepVoice.item) {
            const index = count - 1 - graph.pickedAge;
            const text = graph.span > 0
                         ? FigureText.spanBarDescription(graph.name, graph.samples, graph.peaks,
                                                         graph.direction, graph.span, index,
                                                         graph.bitsPerSecond)
                         : FigureText.barDescription(graph.name, graph.samples, graph.direction,
                                                     index, graph.bitsPerSecond,
                                                     graph.ageOf(index));
            (stepVoice.item as StepVoice).say(graph.withTops(text, index),
                                              bars.bars[index] ?? Qt.rect(0, 0, 0, 0));
        }
    }

    // Each step said once to a screen reader, as the focus moving to the
    // bar stepped to (screen readers speak a focus change; Orca speaks no
    // change of a name or description as this Qt sends them). Made while
    // the graph has the focus and a screen reader listens.
    Loader {
        id: stepVoice

        anchors.fill: parent
        active: AccessibilityState.active && graph.activeFocus
        source: "StepVoice.qml"
        onLoaded: (item as StepVoice).graph = graph
    }

    BarPainter {
        id: bars

        objectName: "bars"
        anchors.fill: parent
        trackColor: Theme.graphGround
        // Painted into the corners, which makes the graph opaque.
        backColor: Theme.palette.window
        // The bar that the keyboard shows, while the pointer is elsewhere.
        markedIndex: graph.activeFocus && !hover.pointed ? probe.index : -1
        markColor: Theme.palette.highlight
        outlineColor: Theme.graphOutline
    }

    // Keeps the pick on its reading; followed only while a bar is picked,
    // so that an unpicked graph runs no script as its readings come.
    Connections {
        target: bars
        enabled: graph.pickedAge >= 0

        function onMovedOn() {
            graph.pickedAge = Math.min(graph.pickedAge + 1, graph.samples.length - 1);
        }
    }

    HoverHandler {
        id: hover

        // Hovered by the pointer itself: not by where it was last known to
        // be, before the window was placed or while nobody moved it. (The
        // watch is asked first so that it follows the window from the
        // start.)
        readonly property bool pointed: graph.PointerWatch.moved && hovered
    }

    // Where the tooltip points: the bar shown, in the graph's coordinates.
    readonly property alias shownBar: probe.bar
    // Where the pointer is over the graph, in its coordinates; NaN while
    // it is elsewhere.
    readonly property real pointerX: hover.pointed ? hover.point.position.x : NaN
    // How many bars there are while the tooltip shows; 0 otherwise.
    readonly property alias shownCount: probe.count

    // The focus frame and the tooltip (BarProbe.qml), made while the graph
    // is pointed at or focused and destroyed after; their type is loaded
    // the first time one is needed. The bindings here read nothing else
    // while neither is wanted.
    QtObject {
        id: probe

        readonly property bool wanted: hover.pointed || graph.activeFocus
        property QtObject item: null
        property Component type: null
        readonly property int count: wanted ? graph.samples.length : 0
        readonly property int index: {
            if (!wanted || count === 0)
                return -1;
            if (hover.pointed)
                return graph.width > 0 ? bars.barAt(hover.point.position.x) : -1;
            return count - 1 - Math.min(Math.max(graph.pickedAge, 0), count - 1);
        }
        readonly property rect bar: index >= 0 && index < bars.bars.length ? bars.bars[index]
                                                                           : Qt.rect(0, 0, 0, 0)

        onWantedChanged: {
            if (wanted && !item) {
                if (!type)
                    type = Qt.createComponent("BarProbe.qml");
                item = type.createObject(graph, {
                    graph: graph
                });
            } else if (!wanted && item) {
                item.destroy();
                item = null;
            }
        }
    }
}
