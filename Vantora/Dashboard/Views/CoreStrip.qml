pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// One column per processor, its label over its 0-100 graph, in a strip
// that scrolls sideways when it is wider than the view: a scroll bar under
// it then, in room the strip grows by to keep it off the columns, and the mouse wheel (either way, with
// or without Shift) moves it until it reaches an end, where the wheel goes
// on to scroll whatever holds the strip.
Flickable {
    id: strip

    // The processors' rows (label, values, peaks), as ProcessorListModel
    // gives them.
    property alias model: columns.model
    // The span the values cover, as BarGraph's.
    property int span: 0
    // The width and height of each processor's graph.
    property real coreWidth: 120
    // How far the graphs may shrink when that shows every column without
    // scrolling (15 of them in a 1920-wide window).
    property real smallestCoreWidth: 116
    // The graphs' size as drawn: coreWidth, or less, down to
    // smallestCoreWidth, when that makes every column fit.
    readonly property real shownCoreWidth: {
        const fitting = columns.count > 0 ? Math.floor((width - 12) / columns.count) - 8 : coreWidth;
        return fitting < coreWidth && fitting >= smallestCoreWidth ? fitting : coreWidth;
    }
    // Whether the columns are wider than the strip.
    readonly property bool overflows: contentWidth > width
    // The width that shows every column at coreWidth, and at
    // smallestCoreWidth.
    readonly property real fullWidth: columnsWidth(coreWidth)
    readonly property real compactWidth: columnsWidth(smallestCoreWidth)
    // The height of the scroll bar, and the room it takes now.
    readonly property real scrollBarHeight: sideBar.implicitHeight
    readonly property real barRoom: overflows ? scrollBarHeight : 0

    height: coreRow.height + barRoom
    contentWidth: coreRow.width
    contentHeight: coreRow.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    ScrollBar.horizontal: ScrollBar {
        id: sideBar

        objectName: "coreScrollBar"
        policy: strip.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        Accessible.name: "Processors"
    }

    function columnsWidth(graphWidth: real): real {
        return columns.count > 0 ? 16 + columns.count * (graphWidth + 8) - 4 : 16;
    }

    // Scrolls so that the whole of x..x+w shows.
    function reveal(x: real, w: real) {
        const last = Math.max(0, contentWidth - width);
        if (x < contentX)
            contentX = Math.max(0, x);
        else if (x + w > contentX + width)
            contentX = Math.min(last, x + w - width);
    }

    MouseArea {
        objectName: "wheelArea"
        parent: strip
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            // A notch of the wheel moves one column; a touchpad moves by
            // its own pixels. Vertical turns move the strip sideways too.
            const pixels = wheel.pixelDelta.x !== 0 ? wheel.pixelDelta.x : wheel.pixelDelta.y;
            const angle = wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y;
            const step = pixels !== 0 ? pixels : angle / 120 * (strip.shownCoreWidth + 4);
            const last = Math.max(0, strip.contentWidth - strip.width);
            const to = Math.min(last, Math.max(0, strip.contentX - step));
            if (step === 0 || to === strip.contentX) {
                wheel.accepted = false;
                return;
            }
            strip.contentX = to;
        }
    }

    FontMetrics {
        id: labelMetrics

        font: FixedFont.sized(12)
    }

    Row {
        id: coreRow

        height: 2 + labelMetrics.height + 4 + strip.shownCoreWidth + 2
        leftPadding: 8
        rightPadding: 8
        spacing: 4

        Repeater {
            id: columns

            Item {
                id: core

                required property int index
                required property string label
                required property list<real> values
                required property list<real> peaks

                objectName: "coreColumn"
                width: strip.shownCoreWidth + 4
                height: coreRow.height

                Accessible.role: Accessible.Grouping
                Accessible.name: AccessibilityState.active
                                 ? FigureText.processorName(index,
                                                            values.length > 0 ? values[values.length - 1] : 0)
                                 : ""

                FigureLabel {
                    objectName: "label"
                    x: 2
                    y: 2
                    width: strip.shownCoreWidth
                    height: labelMetrics.height
                    text: core.label
                    horizontalAlignment: Qt.AlignHCenter
                    elide: Qt.ElideRight
                    font: labelMetrics.font
                    color: Theme.palette.windowText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: AccessibilityState.active ? text : ""
                }
                BarGraph {
                    objectName: "graph"
                    x: 2
                    y: 2 + labelMetrics.height + 4
                    width: strip.shownCoreWidth
                    height: strip.shownCoreWidth
                    samples: core.values
                    peaks: core.peaks
                    span: strip.span
                    fixedMax: 100
                    color: Theme.purple
                    name: "Processor " + core.index
                    onActiveFocusChanged: {
                        if (activeFocus)
                            strip.reveal(coreRow.x + core.x, core.width);
                    }
                }
            }
        }
    }
}
