// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// The user's alert conditions, one row each: on or off, the threshold, how
// long the figure must hold past it, and the margin it must fall back by,
// for as long, to end. A change takes effect, and is saved, as it is made;
// one that cannot be taken is said under the rows (and to a screen reader)
// and the row keeps what it had. File systems and machines of the list are
// added from their lists. Every control is reached with Tab and set with
// the arrows; Escape closes.
Dialog {
    id: dialog

    required property AlertWatch watch
    // The rows, read when the dialog opens and when one is added or
    // removed: not at each change, which would make them anew under the
    // keyboard.
    property var rows: []
    property string problem: ""
    // Where the keyboard's focus goes back to when the dialog closes.
    property Item returnFocus: null
    readonly property real maximumHeight: parent ? parent.height - 40 : 600

    function holds(list: var, item: string): bool {
        return list.indexOf(item) >= 0;
    }
    function reread() {
        rows = watch.conditions;
    }
    function apply(id: string, threshold: real, hold: int, margin: real, enabled: bool) {
        problem = watch.change(id, threshold, hold, margin, enabled);
    }

    title: "Alerts"
    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(Theme.size(720), parent ? parent.width - 40 : Theme.size(720))
    height: Math.min(implicitHeight, maximumHeight)
    palette.window: Theme.palette.window
    palette.windowText: Theme.palette.windowText
    palette.base: Theme.palette.base
    palette.text: Theme.palette.text
    palette.button: Theme.palette.button
    palette.buttonText: Theme.palette.buttonText
    palette.highlight: Theme.palette.highlight
    palette.highlightedText: Theme.palette.highlightedText
    palette.mid: Theme.frame
    palette.dark: Theme.frame

    onAboutToShow: {
        problem = "";
        reread();
    }
    onClosed: {
        if (returnFocus)
            returnFocus.forceActiveFocus(Qt.PopupFocusReason);
        returnFocus = null;
    }

    component NumberField: SpinBox {
        // What a screen reader says of it: "CPU threshold".
        required property string spokenName
        required property string unit

        editable: true
        font.pixelSize: Theme.size(12)
        width: Theme.size(124)
        textFromValue: (value, locale) => value + " " + unit
        valueFromText: (text, locale) => parseInt(text)
        validator: RegularExpressionValidator {
            regularExpression: /\s*\d{1,5}\s*\S*\s*/
        }
        Accessible.name: spokenName + ", " + value + " " + unit
    }

    component ConditionRow: Column {
        id: row

        required property var modelData
        required property int index
        readonly property string conditionId: modelData.id
        readonly property string unit: modelData.unit
        readonly property bool pressure: modelData.limits !== ""

        function takeFocus() {
            enabledBox.forceActiveFocus(Qt.TabFocusReason);
        }
        function save() {
            dialog.apply(conditionId, threshold.value, hold.value, margin.value,
                         enabledBox.checked);
            // Refused: the row shows what holds.
            if (dialog.problem !== "")
                restore();
        }
        function restore() {
            for (const c of dialog.watch.conditions) {
                if (c.id !== conditionId)
                    continue;
                enabledBox.checked = c.enabled;
                threshold.value = c.threshold;
                hold.value = c.hold;
                margin.value = c.margin;
            }
        }

        width: parent ? parent.width : 0
        spacing: 2

        // The first row's box takes the keyboard as the dialog opens.
        Connections {
            target: dialog

            function onOpened() {
                if (row.index === 0)
                    row.takeFocus();
            }
        }

        Row {
            spacing: 8

            CheckBox {
                id: enabledBox

                objectName: "alertOn:" + row.conditionId
                width: Theme.size(190)
                text: row.modelData.title
                checked: row.modelData.enabled
                font.pixelSize: Theme.size(12)
                Accessible.name: row.modelData.title + " alert"
                onToggled: row.save()
            }
            NumberField {
                id: threshold

                objectName: "alertThreshold:" + row.conditionId
                spokenName: row.modelData.title + (row.modelData.kind === "temperature" ? " within, of critical"
                                                 : row.modelData.kind === "machine" ? " silent for"
                                                 : " above")
                unit: row.unit
                from: row.unit === "%" ? 1 : (row.unit === "s" ? 1 : 0)
                to: row.unit === "%" ? 99 : (row.unit === "s" ? 86400 : 100)
                value: row.modelData.threshold
                onValueModified: row.save()
            }
            NumberField {
                id: hold

                objectName: "alertHold:" + row.conditionId
                spokenName: row.modelData.title + " held for"
                unit: "s"
                from: row.pressure ? 2 : 0
                to: row.pressure ? 10 : 86400
                stepSize: row.pressure ? 2 : 1
                value: row.modelData.hold
                visible: row.modelData.kind !== "machine"
                onValueModified: row.save()
            }
            NumberField {
                id: margin

                objectName: "alertMargin:" + row.conditionId
                spokenName: row.modelData.title + " clear margin"
                unit: row.unit
                from: 0
                to: 100
                value: row.modelData.margin
                visible: row.modelData.kind !== "machine"
                onValueModified: row.save()
            }
            Button {
                objectName: "alertRemove:" + row.conditionId
                visible: row.modelData.removable
                text: "Remove"
                font.pixelSize: Theme.size(12)
                Accessible.name: "Remove the " + row.modelData.title + " alert"
                onClicked: {
                    dialog.watch.remove(row.conditionId);
                    dialog.reread();
                }
            }
        }
        // Why the system would not watch it.
        Text {
            visible: text !== ""
            width: row.width
            leftPadding: Theme.size(8)
            text: row.modelData.problem !== "" ? "Not watched: " + row.modelData.problem : ""
            wrapMode: Text.Wrap
            color: Theme.alert
            font.pixelSize: Theme.size(11)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        // The pressures' limits, which the kernel sets.
        Label {
            visible: row.pressure
            width: row.width
            leftPadding: Theme.size(8)
            text: row.modelData.limits
            wrapMode: Text.Wrap
            color: Theme.secondaryText
            font.pixelSize: Theme.size(11)
        }
    }

    // The rows scroll when the window is too short for them.
    Flickable {
        id: scroller

        anchors.fill: parent
        implicitHeight: fields.implicitHeight
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: fields

            width: scroller.width - (scroller.ScrollBar.vertical.visible ? scroller.ScrollBar.vertical.width : 0)
            spacing: 8

            Label {
                width: parent.width
                text: "Each alert starts once its figure has been past the threshold for the hold, and ends once it has been back by the clear margin for as long. While one holds its box is marked; with the window in the background the desktop is told, at most once in 10 minutes."
                wrapMode: Text.Wrap
                font.pixelSize: Theme.size(12)
            }
            Row {
                spacing: 8
                leftPadding: Theme.size(190) + 8

                Repeater {
                    model: ["Threshold", "Hold", "Clear margin"]

                    Label {
                        required property string modelData

                        width: Theme.size(124)
                        text: modelData
                        horizontalAlignment: Text.AlignHCenter
                        color: Theme.secondaryText
                        font.pixelSize: Theme.size(11)
                        // The fields say it themselves.
                        Accessible.ignored: true
                    }
                }
            }
            Column {
                id: rowsColumn

                width: parent.width
                spacing: 6

                Repeater {
                    id: rowRepeater

                    model: dialog.rows

                    ConditionRow {}
                }
            }
            // A Text, not a Label: a Label is always static text to a
            // screen reader, and this is to be heard as it comes.
            Text {
                objectName: "alertProblem"
                width: parent.width
                visible: text !== ""
                text: dialog.problem !== "" ? "Not changed: " + dialog.problem : ""
                color: Theme.alert
                wrapMode: Text.Wrap
                font.pixelSize: Theme.size(12)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            Text {
                objectName: "alertSaveError"
                width: parent.width
                visible: text !== ""
                text: dialog.watch.saveError
                color: Theme.secondaryText
                wrapMode: Text.Wrap
                font.pixelSize: Theme.size(12)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            // A Prometheus server's own alerts go to the desktop only when
            // asked for, server by server.
            CheckBox {
                objectName: "alertsPassOn"
                readonly property string server: dialog.watch.machines ? dialog.watch.machines.currentServer : ""

                visible: dialog.watch.machines !== null && dialog.watch.machines.throughPrometheus
                width: parent.width
                text: "Tell the desktop of the alerts that " + server + " holds for the machine shown"
                checked: dialog.holds(dialog.watch.notifiedServers, server)
                font.pixelSize: Theme.size(12)
                Accessible.name: text
                onToggled: dialog.watch.setServerNotified(server, checked)
            }
            // A file system, or a machine of the list, to watch.
            Label {
                width: parent.width
                text: "A file system's alert follows the Disk box's figures: it is watched while the box shows that file system. A machine's, while it is the machine shown."
                wrapMode: Text.Wrap
                color: Theme.secondaryText
                font.pixelSize: Theme.size(11)
            }
            Row {
                spacing: 8

                ComboBox {
                    id: fileSystems

                    objectName: "alertFileSystems"
                    width: Theme.size(300)
                    model: dialog.watch.monitor ? dialog.watch.monitor.fileSystems : []
                    font.pixelSize: Theme.size(12)
                    Accessible.name: "File system to watch"
                    popup.palette.window: Theme.palette.window
                    popup.palette.windowText: Theme.palette.windowText
                    popup.palette.highlight: Theme.palette.highlight
                    popup.palette.highlightedText: Theme.palette.highlightedText
                }
                Button {
                    objectName: "alertAddFileSystem"
                    text: "Add file system"
                    enabled: fileSystems.currentText !== ""
                    font.pixelSize: Theme.size(12)
                    onClicked: {
                        dialog.watch.addFileSystem(fileSystems.currentText);
                        dialog.reread();
                    }
                }
            }
            Row {
                spacing: 8
                visible: dialog.watch.machines !== null && dialog.watch.machines.addresses.length > 0

                ComboBox {
                    id: machineChoice

                    objectName: "alertMachines"
                    width: Theme.size(300)
                    model: dialog.watch.machines ? dialog.watch.machines.names : []
                    font.pixelSize: Theme.size(12)
                    Accessible.name: "Machine to watch for silence"
                    popup.palette.window: Theme.palette.window
                    popup.palette.windowText: Theme.palette.windowText
                    popup.palette.highlight: Theme.palette.highlight
                    popup.palette.highlightedText: Theme.palette.highlightedText
                }
                Button {
                    objectName: "alertAddMachine"
                    text: "Add machine"
                    enabled: machineChoice.currentIndex >= 0
                    font.pixelSize: Theme.size(12)
                    onClicked: {
                        dialog.watch.addMachine(dialog.watch.machines.addresses[machineChoice.currentIndex]);
                        dialog.reread();
                    }
                }
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        rightPadding: 12
        bottomPadding: 12

        Button {
            objectName: "alertsClose"
            text: "Close"
            onClicked: dialog.close()
        }
    }
}
