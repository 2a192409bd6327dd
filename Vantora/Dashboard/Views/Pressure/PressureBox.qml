import QtQuick
import Vantora

// How long tasks had to wait for the processors, for memory and for the
// disks: the line of figures over three 0-100 graphs of a third of the
// summary boxes' height each, named beside their top edges. A summary box
// in size and make.
SectionBox {
    id: box

    // The page's view model; the box makes its section's model on it.
    required property MonitorViewModel view
    readonly property PressureSection section: PressureSection {
        view: box.view
    }
    // The monitor's clock, as BarGraph's.
    property real now: 0

    // The room beside the graphs for their names: 80, or what the widest
    // takes at a larger font. The graphs keep their width.
    readonly property real sideRoom: Math.max(Theme.sideRoom,
                                              Math.ceil(widestName.advanceWidth) + Theme.noteGap)

    title: "Pressure"
    text: section.text
    reason: section.reasonText
    width: Theme.sideGraphWidth + sideRoom

    TextMetrics {
        id: widestName

        font: Theme.noteFont
        text: "Memory"
    }

    // A pressure's graph, with its name beside it.
    component ShareGraph: SideGraph {
        property alias label: label.text

        // As wide as the other side graphs in the row.
        graphWidth: Theme.sideGraphWidth
        height: Theme.shareGraphHeight
        fixedMax: 100
        color: Theme.brown

        GraphNote {
            id: label

            objectName: "name"
            Accessible.ignored: true
        }
    }

    ShareGraph {
        id: cpuGraph

        objectName: "cpuPressureGraph"
        width: box.width
        samples: box.section.cpuValues
        peaks: box.section.cpuPeaks
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "CPU pressure"
        label: "CPU"
        lineEdges: Qt.LeftEdge
    }
    ShareGraph {
        id: memoryGraph

        objectName: "memoryPressureGraph"
        width: box.width
        samples: box.section.memoryValues
        peaks: box.section.memoryPeaks
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "Memory pressure"
        label: "Memory"
        lineEdges: Qt.LeftEdge
    }
    ShareGraph {
        id: ioGraph

        objectName: "ioPressureGraph"
        width: box.width
        samples: box.section.ioValues
        peaks: box.section.ioPeaks
        span: box.span
        timesOf: () => box.section.times
        now: box.now
        name: "I/O pressure"
        label: "I/O"
        lineEdges: Qt.LeftEdge | Qt.BottomEdge
    }
}
