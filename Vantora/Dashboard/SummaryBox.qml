import QtQuick
import Vantora

// One of the three summary sections: a line of figures over a 0-100 graph.
HeaderGroup {
    id: box

    property alias text: line.text
    property alias samples: graph.samples
    property alias color: graph.color

    width: 340
    frameHeight: 150

    Column {
        spacing: 4

        Caption {
            id: line

            objectName: "text"
            width: 340
            color: Theme.palette.windowText
            font.family: FixedFont.font.family
            // A long line shrinks rather than run past the box.
            shrinkToFit: true
            minimumPixelSize: 7
        }
        BarGraph {
            id: graph

            objectName: "graph"
            width: 340
            height: 140
            fixedMax: 100
            // The box's outline runs behind its sides and its bottom.
            lineColor: Theme.gray
            lineEdges: Qt.LeftEdge | Qt.RightEdge | Qt.BottomEdge
        }
    }
}
