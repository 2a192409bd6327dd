import QtQuick
import QtQuick.Controls.Basic
import Vantora

// The dashboard: overall CPU, memory and disk with their histories, one
// small graph per processor, and the machine's download and upload rates.
// It samples while its window is on screen. Without a monitor set from
// outside it makes its own, on the real machine.
Item {
    id: root

    // The monitor drawn; set it before the view completes to draw another.
    property Vantora monitor
    // True while the window that holds the view is shown.
    readonly property bool onScreen: Window.window !== null && Window.window.visible

    // The network graphs follow the view's width; a view narrower than
    // 100 gives them no width rather than a negative one.
    readonly property real networkGraphWidth: Math.max(0, width - 100)
    readonly property real coreWidth: 120

    implicitWidth: page.width
    implicitHeight: stack.height + 8

    onOnScreenChanged: sampling.sync()
    onMonitorChanged: sampling.sync()
    Component.onCompleted: {
        if (!monitor)
            monitor = defaultMonitor.createObject(root);
        sampling.sync();
    }
    Component.onDestruction: sampling.stop()

    Component {
        id: defaultMonitor

        Vantora {}
    }

    // Starts the monitor shown while the view is on screen and stops it
    // when the view leaves the screen, so that each start has its stop.
    QtObject {
        id: sampling

        property Vantora running: null

        function sync() {
            const wanted = root.onScreen ? root.monitor : null;
            if (running === wanted)
                return;
            stop();
            running = wanted;
            if (running)
                running.startMonitoring();
        }
        function stop() {
            if (running)
                running.stopMonitoring();
            running = null;
        }
    }

    MonitorView {
        id: view

        monitor: root.monitor
    }

    SystemPalette {
        id: palette
    }

    FontMetrics {
        id: coreLabelMetrics

        font.family: Dashboard.monospaceFamily
        font.pixelSize: 12
    }

    // Inline components see none of the ids above; what they need from the
    // view comes in through their properties.
    component Caption: Text {
        leftPadding: 8
        font.pixelSize: 11
        textFormat: Text.PlainText
    }

    component SummaryBox: HeaderGroup {
        property alias text: line.text
        property alias textColor: line.color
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
                font.family: Dashboard.monospaceFamily
                // A long line shrinks rather than run past the box.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 7
            }
            BarGraph {
                id: graph

                objectName: "graph"
                width: 340
                height: 140
                fixedMax: 100
            }
        }
    }

    component NetworkGraph: Item {
        property alias samples: graph.samples

        height: 10 + graph.height

        BarGraph {
            id: graph

            objectName: "graph"
            y: 10
            width: parent.width
            height: 80
            color: Dashboard.blue
        }
    }

    Flickable {
        id: scroller

        objectName: "scroller"
        anchors.fill: parent
        contentWidth: page.width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        ScrollBar.horizontal: ScrollBar {
            policy: scroller.contentWidth > scroller.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Item {
            id: page

            width: stack.width + 8
            height: Math.max(root.height, stack.height + 8)

            Column {
                id: stack

                width: Math.max(root.width - 8, summaryRow.width)
                spacing: 5

                Item {
                    width: 1
                    height: 25
                }

                Item {
                    id: summaryRow

                    width: summaries.width + 8
                    height: summaries.height

                    Row {
                        id: summaries

                        spacing: 8

                        SummaryBox {
                            objectName: "cpuBox"
                            title: "Overall CPU Usage"
                            textColor: palette.windowText
                            text: view.cpuUsageText
                            samples: view.cpuValues
                            color: Dashboard.green
                        }
                        SummaryBox {
                            objectName: "memoryBox"
                            title: "Memory"
                            textColor: palette.windowText
                            text: view.memoryText
                            samples: view.memoryValues
                            color: Dashboard.orange
                        }
                        SummaryBox {
                            objectName: "diskBox"
                            title: "Disk"
                            textColor: palette.windowText
                            text: view.diskText
                            samples: view.diskValues
                            color: Dashboard.pink
                        }
                    }
                }

                Item {
                    width: 1
                    height: 20
                }

                HeaderGroup {
                    objectName: "coresBox"
                    title: "CPU Per Core"
                    width: stack.width
                    frameHeight: 180

                    Flickable {
                        objectName: "coreStrip"
                        width: stack.width
                        height: coreRow.height
                        contentWidth: coreRow.width
                        contentHeight: coreRow.height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        Row {
                            id: coreRow

                            height: 2 + coreLabelMetrics.height + 4 + root.coreWidth + 2
                            leftPadding: 8
                            rightPadding: 8
                            spacing: 4

                            Repeater {
                                model: view.processors

                                Item {
                                    required property string label
                                    required property var values

                                    objectName: "coreColumn"
                                    width: root.coreWidth + 4
                                    height: coreRow.height

                                    Text {
                                        objectName: "label"
                                        x: 2
                                        y: 2
                                        width: root.coreWidth
                                        height: coreLabelMetrics.height
                                        text: parent.label
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignHCenter
                                        maximumLineCount: 1
                                        elide: Text.ElideRight
                                        font: coreLabelMetrics.font
                                        color: palette.windowText
                                    }
                                    BarGraph {
                                        objectName: "graph"
                                        x: 2
                                        y: 2 + coreLabelMetrics.height + 4
                                        width: root.coreWidth
                                        height: root.coreWidth
                                        samples: parent.values
                                        fixedMax: 100
                                        color: Dashboard.purple
                                    }
                                }
                            }
                        }
                    }
                }

                Item {
                    width: 1
                    height: 30
                }

                HeaderGroup {
                    id: networkBox

                    objectName: "networkBox"
                    title: "Network Traffic"
                    width: stack.width
                    // Grown to hold its content: at 185 the box would cover
                    // the per-processor box and run out of the scroll area.
                    frameHeight: Math.max(185, naturalHeight)

                    Column {
                        spacing: 6

                        Caption {
                            objectName: "downloadText"
                            color: palette.windowText
                            text: view.downloadText
                        }
                        NetworkGraph {
                            objectName: "downloadGraph"
                            width: root.networkGraphWidth
                            samples: view.downloadValues
                        }
                        Caption {
                            objectName: "uploadText"
                            color: palette.windowText
                            text: view.uploadText
                        }
                        NetworkGraph {
                            objectName: "uploadGraph"
                            width: root.networkGraphWidth
                            samples: view.uploadValues
                        }
                    }
                }

                Item {
                    width: 1
                    height: 15
                }
            }
        }
    }
}
