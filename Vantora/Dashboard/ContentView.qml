pragma ComponentBehavior: Bound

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

    MonitorViewModel {
        id: view

        monitor: root.monitor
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
                            text: view.cpuUsageText
                            samples: view.cpuValues
                            color: Theme.green
                        }
                        SummaryBox {
                            objectName: "memoryBox"
                            title: "Memory"
                            text: view.memoryText
                            samples: view.memoryValues
                            color: Theme.orange
                        }
                        SummaryBox {
                            objectName: "diskBox"
                            title: "Disk"
                            text: view.diskText
                            samples: view.diskValues
                            color: Theme.pink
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

                    CoreStrip {
                        objectName: "coreStrip"
                        width: stack.width
                        coreWidth: root.coreWidth
                        model: view.processors
                    }
                }

                Item {
                    width: 1
                    height: 30
                }

                NetworkBox {
                    objectName: "networkBox"
                    width: stack.width
                    graphWidth: root.networkGraphWidth
                    downloadText: view.downloadText
                    uploadText: view.uploadText
                    downloadValues: view.downloadValues
                    uploadValues: view.uploadValues
                    downloadScaleText: view.downloadScaleText
                    uploadScaleText: view.uploadScaleText
                    interfaceChoice: view.interfaceChoice
                }

                Item {
                    width: 1
                    height: 15
                }
            }
        }
    }
}
