// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// Asks for another machine's address, and the credentials its server asks
// for if any, checks it by fetching it once and adds the machine only when
// that gave node_exporter's metrics. A Prometheus server's address lists the
// machines it scrapes, to pick from. Otherwise it says what went wrong and
// keeps the dialog open. Opened by askCredentials(), it asks for a machine's
// credentials alone. What is typed in the secret fields is cleared when it
// closes.
Dialog {
    id: dialog

    required property MachineList machines
    // The machine whose credentials are asked for, or empty to add one.
    property string credentialsFor: ""
    readonly property string machineName: {
        const i = machines.addresses.indexOf(credentialsFor);
        return i >= 0 ? machines.names[i] : "";
    }
    readonly property string typed: address.text.trim().toLowerCase()
    readonly property OfferedMachines offered: machines.offered
    // No taller than the window: the list of offered machines takes what
    // room the rest leaves, at least three rows, and scrolls.
    readonly property real maximumHeight: parent ? parent.height - 40 : 600
    readonly property real listRoom: maximumHeight - topPadding - bottomPadding - implicitHeaderHeight
                                     - implicitFooterHeight - 2 * spacing - fields.othersHeight
    readonly property real rowHeight: Math.ceil(Theme.size(12) * 2)

    // Asks for the credentials of a machine in the list.
    function askCredentials(machine: string) {
        credentialsFor = machine;
        open();
    }

    // What Add, or Return in a field, does, when Add can be pressed:
    // checks the address, adds the machines ticked, or saves the
    // credentials.
    function submit() {
        if (!addButton.enabled)
            return;
        if (credentialsFor !== "")
            machines.giveCredentials(credentialsFor, authentication.currentIndex, user.text,
                                     secret());
        else if (offered.total > 0)
            machines.addTicked();
        else
            machines.tryAdd(address.text, authentication.currentIndex, user.text, secret(),
                            caFile.visible ? caFile.text : "");
    }

    function secret(): string {
        const field = authentication.currentIndex === MachineList.PasswordAuthentication ? password
                                                                                          : token;
        return field.getText(0, field.length);
    }

    title: credentialsFor === "" ? "Add a machine" : "Credentials for " + machineName
    modal: true
    focus: true
    anchors.centerIn: parent
    height: Math.min(implicitHeight, maximumHeight)
    width: Math.min(Theme.size(440), parent ? parent.width - 40 : Theme.size(440))
    palette.window: Theme.palette.window
    palette.windowText: Theme.palette.windowText
    palette.base: Theme.palette.base
    palette.text: Theme.palette.text
    palette.button: Theme.palette.button
    palette.buttonText: Theme.palette.buttonText
    palette.highlight: Theme.palette.highlight

    onOpened: {
        if (credentialsFor === "") {
            address.text = "";
            authentication.currentIndex = MachineList.NoAuthentication;
            address.forceActiveFocus();
        } else {
            address.text = credentialsFor.split("#")[0];
            authentication.currentIndex = Math.max(MachineList.PasswordAuthentication,
                                                   machines.authenticationOf(credentialsFor));
            if (authentication.currentIndex === MachineList.PasswordAuthentication)
                user.forceActiveFocus();
            else
                token.forceActiveFocus();
        }
    }
    onClosed: {
        machines.cancelCheck();
        user.text = "";
        password.clear();
        token.clear();
        credentialsFor = "";
    }
    onAccepted: machines.cancelCheck()

    Connections {
        target: dialog.machines

        function onAdded() {
            dialog.close();
        }
    }

    Column {
        id: fields

        // The height of what the column holds besides the list of offered
        // machines, and the spacing between them all.
        readonly property real othersHeight: {
            let height = 0;
            let shown = 0;
            for (let i = 0; i < children.length; ++i) {
                const child = children[i];
                if (!child.visible)
                    continue;
                ++shown;
                if (child !== offeredList)
                    height += child.height;
            }
            return height + Math.max(0, shown - 1) * spacing;
        }

        width: dialog.availableWidth
        spacing: 8
        // Return adds wherever the focus is, the buttons and the list of
        // machines too, as it does in the fields.
        Keys.onReturnPressed: dialog.submit()
        Keys.onEnterPressed: dialog.submit()

        Label {
            width: parent.width
            text: dialog.credentialsFor === ""
                  ? "The address of a host running node_exporter or a Prometheus server: host, host:port or a full http(s) URL (port 9100 and /metrics unless given)."
                  : dialog.machineName + " asks for credentials."
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
        }
        TextField {
            id: address

            objectName: "machineAddress"
            width: parent.width
            // Kept while a check runs, not disabled, so that the focus
            // stays in it and hears the check's answer.
            readOnly: dialog.credentialsFor !== "" || dialog.machines.checking
            selectByMouse: true
            // Another address: the machines offered were another server's.
            onTextEdited: dialog.machines.cancelCheck()
            // A failed check's answer is said as part of the field's name
            // while the field has the focus, since a screen reader reads
            // the focused field's name again as it changes, and would say
            // nothing of the line that appears under it.
            Accessible.name: activeFocus && problem.text !== "" ? "Address, " + problem.text : "Address"
            // What the field holds is told as its description, which a
            // screen reader reads as the focus comes to it; the example
            // is a hint, drawn in the field while it is empty and told
            // then, never read as what the field holds (as the style's
            // placeholder text would be).
            Accessible.description: text === "" ? "For example " + example.text : text
            onAccepted: dialog.submit()

            Label {
                id: example

                x: address.leftPadding
                y: address.topPadding
                width: address.width - address.leftPadding - address.rightPadding
                height: address.height - address.topPadding - address.bottomPadding
                visible: address.length === 0 && !address.preeditText
                text: "db-1:9100"
                font: address.font
                color: Theme.secondaryText
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        // The credentials, in label and field pairs; the fields of the
        // kind not chosen are left out.
        Grid {
            id: credentials

            width: parent.width
            columns: 2
            columnSpacing: 8
            rowSpacing: 6
            verticalItemAlignment: Grid.AlignVCenter
            enabled: !dialog.machines.checking

            readonly property real labelWidth: Math.max(authenticationLabel.implicitWidth,
                                                        userLabel.implicitWidth,
                                                        passwordLabel.implicitWidth,
                                                        tokenLabel.implicitWidth,
                                                        caFileLabel.implicitWidth)
            readonly property real fieldWidth: width - labelWidth - columnSpacing

            Label {
                id: authenticationLabel

                width: credentials.labelWidth
                text: "Authentication:"
                font.pixelSize: Theme.size(12)
            }
            ComboBox {
                id: authentication

                objectName: "machineAuthentication"
                // As wide as its longest choice and the mark of a menu
                // beside it, as the window's other menu buttons are.
                width: Math.min(credentials.fieldWidth, implicitWidth)
                implicitContentWidthPolicy: ComboBox.WidestText
                model: ["None", "User name and password", "Bearer token"]
                font.pixelSize: Theme.size(12)
                indicator: Label {
                    x: authentication.width - width - authentication.rightPadding + 4
                    y: (authentication.height - height) / 2
                    text: "\u25BE"
                    font.pixelSize: Theme.size(12)
                    color: authentication.palette.buttonText
                }
                rightPadding: indicator.width + 12
                // The machines offered were found without these.
                onActivated: dialog.machines.cancelCheck()
                Accessible.name: "Authentication"
                popup.palette.window: Theme.palette.window
                popup.palette.windowText: Theme.palette.windowText
                popup.palette.base: Theme.palette.base
                popup.palette.text: Theme.palette.text
                popup.palette.highlight: Theme.palette.highlight
                popup.palette.highlightedText: Theme.palette.highlightedText
            }
            Label {
                id: userLabel

                visible: authentication.currentIndex === MachineList.PasswordAuthentication
                width: credentials.labelWidth
                text: "User name:"
                font.pixelSize: Theme.size(12)
            }
            TextField {
                id: user

                objectName: "machineUser"
                visible: userLabel.visible
                width: credentials.fieldWidth
                selectByMouse: true
                Accessible.name: "User name"
                onAccepted: password.forceActiveFocus()
            }
            Label {
                id: passwordLabel

                visible: userLabel.visible
                width: credentials.labelWidth
                text: "Password:"
                font.pixelSize: Theme.size(12)
            }
            TextField {
                id: password

                // Keeps what is typed from screen readers: Qt 6.4 hands
                // them a password field's "text" property as it is, so it
                // is shadowed by an empty one and the typed text is read
                // with getText().
                property string text: ""

                objectName: "machinePassword"
                visible: userLabel.visible
                width: credentials.fieldWidth
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                Accessible.name: "Password"
                onAccepted: dialog.submit()
            }
            Label {
                id: tokenLabel

                visible: authentication.currentIndex === MachineList.TokenAuthentication
                width: credentials.labelWidth
                text: "Token:"
                font.pixelSize: Theme.size(12)
            }
            TextField {
                id: token

                // Keeps what is typed from screen readers: Qt 6.4 hands
                // them a password field's "text" property as it is, so it
                // is shadowed by an empty one and the typed text is read
                // with getText().
                property string text: ""

                objectName: "machineToken"
                visible: tokenLabel.visible
                width: credentials.fieldWidth
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                Accessible.name: "Bearer token"
                onAccepted: dialog.submit()
            }
            Label {
                id: caFileLabel

                // A certificate is checked over https alone.
                visible: dialog.credentialsFor === ""
                         && address.text.trim().toLowerCase().startsWith("https://")
                width: credentials.labelWidth
                text: "CA file:"
                font.pixelSize: Theme.size(12)
            }
            TextField {
                id: caFile

                objectName: "machineCaFile"
                visible: caFileLabel.visible
                width: credentials.fieldWidth
                selectByMouse: true
                placeholderText: "The system's certificates"
                Accessible.name: "CA file"
                Accessible.description: "A PEM file of the private certificate authority to check the server's certificate against"
                onAccepted: dialog.submit()
            }
        }
        // Where the credentials go in the clear, or how the address is
        // read because of them.
        Label {
            objectName: "machineCredentialsNote"
            width: parent.width
            visible: text !== ""
            text: {
                const kind = authentication.currentIndex;
                if (kind === MachineList.NoAuthentication)
                    return "";
                const what = kind === MachineList.PasswordAuthentication ? "password" : "token";
                const lines = [];
                if (dialog.typed.startsWith("http://"))
                    lines.push("Over http the " + what + " is sent unencrypted.");
                else if (dialog.typed !== "" && !dialog.typed.includes("://"))
                    lines.push("Read over https; type http:// in front to send the " + what + " unencrypted.");
                if (!dialog.machines.credentialsKept)
                    lines.push("No secret service to keep the " + what + " in: it is asked for again the next time Vantora starts.");
                return lines.join("\n");
            }
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
        }
        Label {
            objectName: "machineChecking"
            width: parent.width
            visible: dialog.machines.checking
            text: "Checking " + address.text.trim() + "\u2026"
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
        }
        // Why the machine was not added: an alert, which a screen reader
        // speaks as it appears, wherever the focus is. It is hidden while
        // a check runs, so that each check's answer appears anew.
        Label {
            id: problem

            objectName: "machineProblem"
            width: parent.width
            visible: text !== ""
            text: !dialog.machines.checking && dialog.machines.checkProblem !== ""
                  ? "Not added: " + dialog.machines.checkProblem : ""
            color: Theme.errorText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            // Orca 43 reads no change of the focused field's name as Qt 6.4
            // tells it (the event carries no text), nor a line that appears,
            // alert or not: the answer appearing while the field has the
            // focus, the focus steps onto the answer, which is read, and a
            // moment later back to the field, read anew with the answer in
            // its name. Orca passes over a focus that a later one follows
            // at once, hence the moment.
            Accessible.focusable: true
            onTextChanged: {
                if (text !== "" && address.activeFocus) {
                    forceActiveFocus(Qt.OtherFocusReason);
                    backToAddress.restart();
                }
            }

            Timer {
                id: backToAddress

                interval: 400
                onTriggered: {
                    if (problem.activeFocus)
                        address.forceActiveFocus(Qt.OtherFocusReason);
                }
            }
        }
        Label {
            width: parent.width
            visible: dialog.offered.total > 0
            text: "A Prometheus server. The machines it watches:"
            wrapMode: Text.Wrap
            font.pixelSize: Theme.size(12)
        }
        // With more than a few machines: a filter of those listed, and
        // ticks for all or none of those the filter leaves.
        TextField {
            id: filter

            objectName: "offeredFilter"
            width: parent.width
            visible: dialog.offered.many
            placeholderText: "Filter by name"
            selectByMouse: true
            font.pixelSize: Theme.size(12)
            Accessible.name: "Filter the machines"
            onTextEdited: dialog.offered.filter = text
            // Return adds the machines ticked, as in the other fields.
            onAccepted: dialog.submit()
        }
        Row {
            visible: filter.visible
            spacing: 8

            Button {
                objectName: "selectAllOffered"
                text: "Select all"
                font.pixelSize: Theme.size(12)
                enabled: dialog.offered.count > 0
                onClicked: dialog.offered.tickShown(true)
            }
            Button {
                objectName: "selectNoOffered"
                text: "Select none"
                font.pixelSize: Theme.size(12)
                enabled: dialog.offered.count > 0
                onClicked: dialog.offered.tickShown(false)
            }
            Label {
                objectName: "offeredTicked"
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.offered.tickedCount + " of " + dialog.offered.total + " ticked"
                color: Theme.secondaryText
                font.pixelSize: Theme.size(12)
            }
        }
        // One stop of the Tab key: the arrows move among the machines and
        // Space ticks the one under the keyboard. Only the rows in sight
        // are made, so nothing out of sight takes the focus.
        ListView {
            id: offeredList

            objectName: "offeredList"
            width: parent.width
            visible: dialog.offered.total > 0
            height: visible ? Math.min(contentHeight, Math.max(dialog.rowHeight * 3, dialog.listRoom)) : 0
            clip: true
            model: dialog.offered
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            Accessible.role: Accessible.List
            Accessible.name: "Machines the server watches"
            // A filter typed leaves no row under the keyboard: the first
            // one is, when the list takes the focus.
            onActiveFocusChanged: {
                if (activeFocus && currentIndex < 0 && count > 0)
                    currentIndex = 0;
            }

            ScrollBar.vertical: ScrollBar {
                objectName: "offeredScrollBar"
                policy: offeredList.contentHeight > offeredList.height ? ScrollBar.AlwaysOn
                                                                       : ScrollBar.AlwaysOff
            }

            delegate: CheckBox {
                id: box

                required property int index
                required property string name
                required property string instance
                required property bool ticked

                width: ListView.view.width - (ListView.view.ScrollBar.vertical.visible ? ListView.view.ScrollBar.vertical.width : 0)
                text: name + " (" + instance + ")"
                checked: ticked
                // The list takes the keyboard's focus, and hands it to the
                // row under the keyboard.
                focusPolicy: Qt.NoFocus
                focus: ListView.isCurrentItem
                font.pixelSize: Theme.size(12)
                Accessible.name: text
                Accessible.description: (index + 1) + " of " + dialog.offered.count
                onToggled: {
                    dialog.offered.setTicked(index, checked);
                    checked = Qt.binding(() => box.ticked);
                }
                onClicked: ListView.view.currentIndex = index
                background: Rectangle {
                    color: box.activeFocus ? Theme.menuHighlight : "transparent"
                }
            }
        }
        Label {
            width: parent.width
            visible: dialog.offered.total > 0 && dialog.offered.count === 0
            text: "None of the machines has \"" + filter.text.trim() + "\" in its name."
            wrapMode: Text.Wrap
            color: Theme.secondaryText
            font.pixelSize: Theme.size(12)
        }
    }

    // Add, the default button (what Return does), drawn as such, then
    // Cancel, at the right end: Tab goes through them as they are drawn.
    footer: Item {
        implicitHeight: buttons.height + 12

        Row {
            id: buttons

            anchors.right: parent.right
            anchors.rightMargin: 12
            spacing: 8

            Button {
                id: addButton

                objectName: "addMachineButton"
                text: dialog.credentialsFor === "" ? "Add" : "Save"
                highlighted: true
                enabled: address.text.trim() !== "" && !dialog.machines.checking
                         && (dialog.offered.total === 0 || dialog.offered.tickedCount > 0)
                         && (authentication.currentIndex !== MachineList.PasswordAuthentication
                             || user.text !== "")
                         && (authentication.currentIndex !== MachineList.TokenAuthentication
                             || token.length > 0)
                onClicked: dialog.submit()
            }
            Button {
                objectName: "cancelMachineButton"
                text: "Cancel"
                onClicked: dialog.close()
            }
        }
    }
}
