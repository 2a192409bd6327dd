import QtQuick
import Vantora

// A box of figures: under its title, a line of figures and, under that,
// the graphs declared inside it. Placed in a BoxRow, it takes the row's
// size for the line, as many lines as the row's longest needs, and the
// row's span for its graphs.
HeaderGroup {
    id: box

    property alias text: line.text
    // Why the line reads "Not available", as Caption's reason.
    property alias reason: line.reason
    // What a screen reader reads before the line (see Caption).
    property alias spokenPrefix: line.spokenPrefix
    // How many lines the line takes when wrapped.
    readonly property alias lineCount: line.lineCount
    // The row that holds the box; null outside one.
    readonly property BoxRow row: parent as BoxRow
    // The span the graphs cover, as BarGraph's.
    readonly property int span: row ? row.span : 0
    default property alias graphs: figures.data

    width: Theme.boxWidth
    frameHeight: Theme.boxFrameHeight

    Column {
        id: figures

        spacing: Theme.innerSpacing

        Caption {
            id: line

            objectName: "text"
            width: Theme.boxWidth
            color: box.alert === "" ? Theme.palette.windowText : Theme.alert
            font: FixedFont.sized(box.row ? box.row.pixelSize : 11)
            // Should the line run past the box at that size, it wraps
            // between its fields, and shrinks only when a field alone is
            // too wide.
            wrapAt: "  "
            minimumLineCount: box.row ? box.row.lines : 1
            shrinkToFit: true
            minimumPixelSize: 7
        }
    }
}
