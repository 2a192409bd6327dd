pragma ComponentBehavior: Bound

import QtQuick
import Vantora

// One column per processor, its label over its 0-100 graph, in a strip
// that scrolls sideways when it is wider than the view.
Flickable {
    id: strip

    // The processors' rows (label, values), as ProcessorListModel gives them.
    property alias model: columns.model
    // The width and height of each processor's graph.
    property real coreWidth: 120

    height: coreRow.height
    contentWidth: coreRow.width
    contentHeight: coreRow.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    FontMetrics {
        id: labelMetrics

        font.family: FixedFont.font.family
        font.pixelSize: 12
    }

    Row {
        id: coreRow

        height: 2 + labelMetrics.height + 4 + strip.coreWidth + 2
        leftPadding: 8
        rightPadding: 8
        spacing: 4

        Repeater {
            id: columns

            Item {
                id: core

                required property string label
                required property list<real> values

                objectName: "coreColumn"
                width: strip.coreWidth + 4
                height: coreRow.height

                FigureLabel {
                    objectName: "label"
                    x: 2
                    y: 2
                    width: strip.coreWidth
                    height: labelMetrics.height
                    text: core.label
                    horizontalAlignment: Qt.AlignHCenter
                    elide: Qt.ElideRight
                    font: labelMetrics.font
                    color: Theme.palette.windowText
                }
                BarGraph {
                    objectName: "graph"
                    x: 2
                    y: 2 + labelMetrics.height + 4
                    width: strip.coreWidth
                    height: strip.coreWidth
                    samples: core.values
                    fixedMax: 100
                    color: Theme.purple
                }
            }
        }
    }
}
