pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// Asks for another machine's address, checks it by fetching it once and
// adds the machine only when that gave node_exporter's metrics. A Prometheus
// server's address lists the machines it scrapes, to pick from. Otherwise
// it says what went wrong and keeps the dialog open.
Dialog {
    id: dialog

    required property MachineList machines

    title: "Add a machine"
    modal: true
    focus: true
    anchors.centerIn: parent
    width: Math.min(Theme.size(440), parent ? parent.width - 40 : Theme.size(440))
    palette.window: Theme.palette.window
    palette.windowText: Theme.palette.windowText
    palette.base: Theme.palette.base
    palette.text: Theme.palette.text
    palette.button: Theme.palette.button
    palette.buttonText: Theme.palette.buttonText
    palette.highlight: Theme.palette.highlight

    onOpened: {
        address.text = "";
        address.forceActiveFocus();
    }
    onClosed: machines.cancelCheck()
    onAccepted: machines.cancelCheck()

    Connections {
        target: dialog.machines

        function onAdded() {
            dialog.close();
        }
    }

    Column {
        width: dialog.availableWidth
        spacing: 8

        Label {
            width: parent.width
            text: "The address of a host running node_exporter: host, host:port or a full http(s) URL (port 9100 and /metrics unless given)."
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
        }
        TextField {
            id: address

            objectName: "machineAddress"
            width: parent.width
            placeholderText: "db-1:9100"
            enabled: !dialog.machines.checking
            selectByMouse: true
            // Another address: the machines offered were another server's.
            onTextEdited: dialog.machines.cancelCheck()
            Accessible.name: "Address"
            onAccepted: addButton.clicked()
        }
        Label {
            id: problem

            objectName: "machineProblem"
            width: parent.width
            visible: text !== ""
            text: dialog.machines.checking ? "Checking " + address.text.trim() + "\u2026"
                                           : (dialog.machines.checkProblem !== ""
                                              ? "Not added: " + dialog.machines.checkProblem : "")
            color: dialog.machines.checking ? Theme.secondaryText : Theme.pink
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        Label {
            width: parent.width
            visible: offered.count > 0
            text: "A Prometheus server. The machines it watches:"
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
        }
        Repeater {
            id: offered

            model: dialog.machines.offeredInstances

            CheckBox {
                required property int index
                required property string modelData

                text: dialog.machines.offeredNames[index] + " (" + modelData + ")"
                checked: true
                font.pixelSize: Theme.size(12)
            }
        }
    }

    // The offered instances that are ticked, by name.
    function pickedInstances() {
        const picked = [];
        for (let i = 0; i < offered.count; ++i) {
            const box = offered.itemAt(i) as CheckBox;
            if (box && box.checked)
                picked.push(dialog.machines.offeredInstances[i]);
        }
        return picked;
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        rightPadding: 12
        bottomPadding: 12

        Button {
            text: "Cancel"
            onClicked: dialog.close()
        }
        Button {
            id: addButton

            objectName: "addMachineButton"
            text: "Add"
            enabled: address.text.trim() !== "" && !dialog.machines.checking
            onClicked: {
                if (offered.count > 0)
                    dialog.machines.addOffered(dialog.pickedInstances());
                else
                    dialog.machines.tryAdd(address.text);
            }
        }
    }
}
