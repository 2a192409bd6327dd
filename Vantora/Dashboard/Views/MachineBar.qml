// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// The bar above the page: the line that says a machine stopped answering,
// the span the graphs show, the menu of machines and, at the bar's right
// end, the place of the window menu's button (menuHolder, for the page to
// put its button in), in that order for Tab.
Item {
    id: bar

    // This computer and the other machines the user added; the one shown.
    required property MachineList machines
    // The span the graphs show, in seconds (DisplayChoices' span).
    property int span: 0
    // Where the window menu's button goes: the page's menuButtonHolder.
    readonly property alias menuHolder: windowMenuPlace

    // "Add a machine…" was picked; the menu has closed and given the focus
    // back.
    signal addWanted
    // "All machines of <server>" was picked.
    signal fleetWanted(string server)

    // As tall as the machines' button with its margins, which grows with
    // the desktop's font.
    readonly property real buttonRowHeight: Math.max(28, machinesButton.height + 6)

    // And the line of a Prometheus server's alerts under it while there are
    // any.
    height: buttonRowHeight + (remoteAlerts.visible ? remoteAlerts.height + 4 : 0)

    Label {
        objectName: "machineStatus"
        x: 8
        y: 7
        width: spanCaption.x - x - 8
        visible: text !== ""
        text: bar.machines.statusText
        elide: Text.ElideRight
        font.pixelSize: Theme.size(11)
        color: Theme.palette.windowText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        // Nothing to read while every machine answers.
        Accessible.ignored: text === ""
    }

    // The span the graphs show, said at a glance beside the machine shown
    // ("Last 5 minutes"), whichever part of the page is in view.
    Label {
        id: spanCaption

        objectName: "spanCaption"
        x: machinesButton.x - width - 10
        anchors.verticalCenter: machinesButton.verticalCenter
        text: FigureText.spanName(bar.span)
        font.pixelSize: Theme.size(11)
        color: Theme.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: "Graphs show the " + text.toLowerCase()
    }

    MenuButton {
        id: machinesButton

        objectName: "machinesButton"
        x: bar.width - width - 8 - Theme.menuButtonWidth - 4
        y: 4
        text: (bar.machines.current === "" ? "This computer" : bar.machines.currentName) + "  \u25BE"
        Accessible.name: "Machine shown: " + (bar.machines.current === "" ? "this computer"
                                                                          : bar.machines.currentName)
        menu: ChoiceMenu {
            // The add dialog is asked for once the menu has closed and
            // given the focus back, so that the dialog keeps it.
            property bool addPending: false

            objectName: "machinesMenu"
            title: "Machine shown"
            fixedTexts: ["This computer"]
            names: bar.machines.addresses
            texts: bar.machines.names
            currentFixed: bar.machines.current === "" ? 0 : -1
            currentName: bar.machines.current
            // Then "All machines of <server>" for each Prometheus server.
            readonly property int fleetsFrom: bar.machines.current === "" ? 1 : 2
            actionTexts: {
                const texts = bar.machines.current === ""
                            ? ["Add a machine\u2026"]
                            : ["Add a machine\u2026", "Remove " + bar.machines.currentName];
                for (const action of bar.machines.fleetActions)
                    texts.push(action);
                return texts;
            }
            onFixedPicked: bar.machines.pick("")
            onNamePicked: name => bar.machines.pick(name)
            onActionPicked: index => {
                if (index === 0)
                    addPending = true;
                else if (index >= fleetsFrom)
                    bar.fleetWanted(bar.machines.fleetServers[index - fleetsFrom]);
                else
                    bar.machines.remove(bar.machines.current);
            }
            onClosed: {
                if (addPending) {
                    addPending = false;
                    bar.addWanted();
                }
            }
        }
    }

    // The window menu's button's place, at the bar's right end; after the
    // machines' button in the Tab order.
    Item {
        id: windowMenuPlace

        objectName: "windowMenuPlace"
        width: bar.width
        height: bar.buttonRowHeight
    }

    // The alerts that the Prometheus server the machine shown is read
    // through holds for it. A Text, which screen readers hear as an alert
    // (a Label is static text to them).
    Text {
        id: remoteAlerts

        objectName: "remoteAlerts"
        x: 8
        y: bar.buttonRowHeight
        width: bar.width - 16
        visible: text !== ""
        text: bar.machines.alertsText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.pixelSize: Theme.size(11)
        color: Theme.alert
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        Accessible.ignored: text === ""
    }
}
