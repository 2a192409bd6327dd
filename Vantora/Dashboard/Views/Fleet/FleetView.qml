// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// Every machine a Prometheus server scrapes, a row each: its name, up or
// down and why, the processors, memory, the root file system, download,
// upload and pressure now, the processors' last 30 scrapes and the alerts
// firing. A column's title sorts by it (the processors by default, hottest
// first; the name in the order people count names); the field keeps the
// rows whose name or a label holds its text. Up, Down, Home, End and the
// page keys move through the rows, Enter or a click opens the machine in
// the dashboard. The list makes only the rows on screen.
Window {
    id: fleetWindow

    // The window's machines, which a row opens in; none in a window of
    // the fleet alone.
    property MachineList machines: null
    property string server
    onServerChanged: fleetWindow.fleet.server = server
    readonly property FleetModel fleet: holder.rows

    title: "All machines of " + fleetWindow.fleet.serverName + " \u2014 Vantora"
    width: 1120
    height: 640
    color: Theme.palette.window

    // The columns: their titles, the model's sort columns, and widths in
    // characters of the theme's font.
    readonly property var columns: [
        { title: "Name", column: FleetModel.NameColumn, chars: 20 },
        { title: "State", column: FleetModel.UpColumn, chars: 27 },
        { title: "CPU", column: FleetModel.CpuColumn, chars: 7 },
        { title: "Memory", column: FleetModel.MemoryColumn, chars: 9 },
        { title: "Disk /", column: FleetModel.DiskColumn, chars: 8 },
        { title: "Download", column: FleetModel.DownloadColumn, chars: 12 },
        { title: "Upload", column: FleetModel.UploadColumn, chars: 11 },
        { title: "Pressure", column: FleetModel.PressureColumn, chars: 10 },
        { title: "Alerts", column: FleetModel.AlertsColumn, chars: 8 }
    ]
    readonly property real charWidth: metrics.advanceWidth("0")
    readonly property real graphWidth: 30 * 4 - 1
    readonly property real rowHeight: Math.ceil(metrics.height * 1.6)

    function widthOf(i: int): real {
        return Math.ceil(columns[i].chars * charWidth);
    }

    // Opens the machine of the row in the dashboard, through the list of
    // machines, which fills its past from the server.
    function openRow(row: int) {
        const address = fleetWindow.fleet.addressOf(row);
        if (address !== "" && machines)
            machines.open(address);
    }

    FontMetrics {
        id: metrics

        font: Theme.font
    }

    Fleet {
        id: holder
    }

    Column {
        id: top

        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6

        Row {
            spacing: 8

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Filter"
                font: Theme.font
                color: Theme.palette.windowText
            }
            TextField {
                id: filterField

                objectName: "fleetFilter"
                width: 30 * fleetWindow.charWidth
                font: Theme.font
                selectByMouse: true
                placeholderText: "name or label, such as job=node"
                Accessible.name: "Filter machines by name or label"
                onTextChanged: fleetWindow.fleet.filter = text
                Keys.onDownPressed: list.forceActiveFocus()
                onAccepted: list.forceActiveFocus()
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: fleetWindow.fleet.problem !== "" ? fleetWindow.fleet.problem
                    : !fleetWindow.fleet.loaded ? "Reading the server\u2026"
                    : fleetWindow.fleet.count === fleetWindow.fleet.total ? fleetWindow.fleet.total + " machines"
                    : fleetWindow.fleet.count + " of " + fleetWindow.fleet.total + " machines"
                font: Theme.font
                color: fleetWindow.fleet.problem !== "" ? Theme.palette.windowText : Theme.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        // The column titles, each a button that sorts by it.
        Row {
            id: titles

            spacing: 0

            Repeater {
                model: fleetWindow.columns.length

                delegate: Button {
                    id: titleButton

                    required property int index
                    readonly property bool sorted: fleetWindow.fleet.sortColumn === fleetWindow.columns[index].column

                    width: fleetWindow.widthOf(index)
                    height: fleetWindow.rowHeight
                    flat: true
                    font.family: Theme.font.family
                    font.pixelSize: Theme.font.pixelSize
                    font.bold: sorted
                    text: fleetWindow.columns[index].title + (sorted ? (index === 0 ? " \u25B4" : " \u25BE") : "")
                    Accessible.name: "Sort by " + fleetWindow.columns[index].title
                                     + (sorted ? ", sorted" : "")
                    onClicked: fleetWindow.fleet.sortColumn = fleetWindow.columns[index].column
                    contentItem: Text {
                        text: titleButton.text
                        font: titleButton.font
                        color: Theme.palette.windowText
                        horizontalAlignment: titleButton.index < 2 ? Text.AlignLeft : Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    background: Rectangle {
                        color: titleButton.visualFocus ? Theme.menuHighlight : "transparent"
                        border.color: Theme.frame
                        border.width: titleButton.visualFocus ? 1 : 0
                    }
                }
            }
            Label {
                width: fleetWindow.graphWidth + 16
                height: fleetWindow.rowHeight
                leftPadding: 16
                verticalAlignment: Text.AlignVCenter
                text: "CPU, last 30 scrapes"
                font: Theme.font
                color: Theme.secondaryText
            }
        }
    }

    ListView {
        id: list

        objectName: "fleetList"
        anchors.top: top.bottom
        anchors.topMargin: 2
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        focus: true
        model: fleetWindow.fleet
        currentIndex: 0
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        // The rows on screen, and a few either side for scrolling.
        cacheBuffer: 0
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: "Machines of " + fleetWindow.fleet.serverName

        readonly property int pageRows: Math.max(1, Math.floor(height / fleetWindow.rowHeight) - 1)

        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
            visible: list.contentHeight > list.height
            contentItem: Rectangle {
                implicitWidth: 8
                radius: 4
                color: Theme.scrollHandle
                opacity: Theme.scrollHandleOpacity
            }
        }

        Keys.onPressed: event => {
            if (count === 0)
                return;
            switch (event.key) {
            case Qt.Key_Home:
                currentIndex = 0;
                break;
            case Qt.Key_End:
                currentIndex = count - 1;
                break;
            case Qt.Key_PageDown:
                currentIndex = Math.min(count - 1, currentIndex + pageRows);
                break;
            case Qt.Key_PageUp:
                currentIndex = Math.max(0, currentIndex - pageRows);
                break;
            case Qt.Key_Return:
            case Qt.Key_Enter:
                fleetWindow.openRow(currentIndex);
                break;
            default:
                return;
            }
            event.accepted = true;
        }

        delegate: Rectangle {
            id: fleetRow

            required property int index
            required property string instance
            required property string labels
            required property bool up
            required property string standingText
            required property string cpuText
            required property string memoryText
            required property string diskText
            required property string downloadText
            required property string uploadText
            required property string pressureText
            required property int alerts
            required property list<real> history
            required property string accessibleText
            readonly property bool current: ListView.isCurrentItem

            width: list.width - 12
            height: fleetWindow.rowHeight
            color: current && list.activeFocus ? Theme.menuHighlight
                 : current ? Theme.graphGround : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: accessibleText
            Accessible.selected: current
            Accessible.focused: current && list.activeFocus
            Accessible.onPressAction: fleetWindow.openRow(index)

            readonly property color textColor: current && list.activeFocus
                                               ? Theme.palette.highlightedText : Theme.palette.windowText
            readonly property var texts: [instance, standingText, cpuText, memoryText, diskText,
                downloadText, uploadText, pressureText, alerts > 0 ? String(alerts) : "\u2013"]

            TapHandler {
                onTapped: {
                    list.currentIndex = fleetRow.index;
                    list.forceActiveFocus();
                    fleetWindow.openRow(fleetRow.index);
                }
            }

            Row {
                anchors.fill: parent

                Repeater {
                    model: fleetWindow.columns.length

                    delegate: Text {
                        required property int index

                        width: fleetWindow.widthOf(index)
                        height: fleetRow.height
                        leftPadding: 6
                        rightPadding: 6
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: index < 2 ? Text.AlignLeft : Text.AlignRight
                        elide: Text.ElideRight
                        text: fleetRow.texts[index]
                        font.family: Theme.font.family
                        font.pixelSize: Theme.font.pixelSize
                        font.bold: index === 1 && !fleetRow.up
                        color: fleetRow.textColor
                        Accessible.ignored: true
                    }
                }
                Item {
                    width: 16
                    height: 1
                }
                BarPainter {
                    anchors.verticalCenter: parent.verticalCenter
                    width: fleetWindow.graphWidth
                    height: fleetRow.height - 6
                    samples: fleetRow.history
                    fixedMax: 100
                    color: Theme.blue
                    trackColor: Theme.graphGround
                    backColor: Theme.palette.window
                    outlineColor: Theme.graphOutline
                    Accessible.ignored: true
                }
            }
        }
    }
}
