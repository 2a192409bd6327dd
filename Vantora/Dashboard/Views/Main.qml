// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The application's window: the dashboard, sized to show all of it, every
// processor's column too, where the screen has room (see WindowSize); a
// smaller window scrolls. Its keys to quit and to close it come from the
// application (VantoraApp::addShortcuts).
Window {
    id: window

    // The size last set here, to tell whether the user has resized since.
    property size placed: Qt.size(0, 0)
    // Set while the page is laid out anew for the processors' columns.
    property bool settling: false
    // Set once the window has taken the processors' columns' width: a
    // processor going offline or coming back later leaves it as it is.
    property bool placedForProcessors: false
    readonly property bool untouched: width === placed.width && height === placed.height

    title: machines.title
    width: 1100
    height: 730
    visible: true
    color: Theme.palette.window

    // Sizes the window for the dashboard as it is now, under the machines'
    // bar, within the screen.
    function place() {
        const size = WindowSize.initialSizeFor(window, dashboard.fullWidth, dashboard.compactWidth,
                                               dashboard.fullHeight, dashboard.stripBarHeight,
                                               dashboard.pageBarWidth, machineBar.height);
        // Moved first where it would run off the screen at its new size
        // (placed by the window manager for the size before).
        WindowSize.keepOnScreen(window, size);
        width = size.width;
        height = size.height;
        placed = Qt.size(width, height);
    }

    // Sizes the window for the processors' columns, once they are known,
    // unless the user has resized it.
    function placeForProcessors() {
        if (!untouched || placedForProcessors)
            return;
        place();
        settling = true;
        // The page's width can change before the processors are known (the
        // desktop's font, say): only their columns settle the window's width.
        placedForProcessors = dashboard.processorCount > 0;
    }

    Component.onCompleted: place()

    Timer {
        id: placing

        interval: 0
        onTriggered: window.placeForProcessors()
    }

    // This computer and the other machines the user added; the one shown.
    MachineList {
        id: machines
    }

    // Above the dashboard, undimmed. Declared before the dashboard, so that
    // Tab goes from the machines' button to the window menu's and then on to
    // the page.
    MachineBar {
        id: machineBar

        objectName: "machineBar"
        width: window.width
        machines: machines
        span: dashboard.viewModel.span
        onAddWanted: openAdd.restart()
        onFleetWanted: server => window.openFleet(server)
    }

    ContentView {
        id: dashboard

        objectName: "dashboard"
        anchors.top: machineBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        monitor: machines.monitor
        machines: machines
        historyMonitor: machines.localMonitor
        // The window menu's button in the machines' bar, beside the
        // machines' button, out of the page's scrolling.
        menuButtonHolder: machineBar.menuHolder
        // A machine that stopped answering keeps its last figures, dimmed.
        opacity: machines.stale ? 0.45 : 1

        // The processor count comes with the first reading, just after the
        // window opens; the window then takes their columns' width, unless
        // it has been resized in between, and once more the height that the
        // page has when laid out for them. Later changes of the page's
        // height (a summary line's font size) leave the window as it is.
        // Placed once the page's widths have all followed the change (the
        // full and the compact one change one after the other).
        onFullWidthChanged: placing.restart()
        onCompactWidthChanged: placing.restart()
        onFullHeightChanged: {
            if (window.settling && window.untouched)
                window.place();
            window.settling = false;
        }
    }

    // Opens the add dialog once back in the event loop, after the menu's
    // button has taken the focus back.
    Timer {
        id: openAdd

        interval: 0
        onTriggered: window.addDialog().open()
    }

    // A machine picked whose credentials the secret service could not
    // give, or that its server refused: asked for once back in the event
    // loop, after the menu has closed.
    Connections {
        target: machines

        function onCredentialsWanted(address: string) {
            openCredentials.address = address;
            openCredentials.restart();
        }
    }

    Timer {
        id: openCredentials

        property string address

        interval: 0
        onTriggered: {
            const dialog = window.addDialog();
            if (!dialog.opened)
                dialog.askCredentials(address);
        }
    }

    // A server's fleet view, made when first opened: a window of its own.
    function openFleet(server: string) {
        if (!fleetHolder.view)
            fleetHolder.view = fleetComponent.createObject(window, { machines: machines });
        fleetHolder.view.server = server;
        fleetHolder.view.show();
        fleetHolder.view.raise();
        fleetHolder.view.requestActivate();
    }

    QtObject {
        id: fleetHolder

        property FleetView view: null
    }

    Component {
        id: fleetComponent

        FleetView {}
    }

    // The add dialog, made the first time it is wanted: most runs never
    // show it, and its fields are the window's largest set of controls.
    function addDialog(): AddMachineDialog {
        if (!addDialogHolder.dialog)
            addDialogHolder.dialog = addDialogComponent.createObject(window, {
                parent: window.contentItem,
                machines: machines
            });
        return addDialogHolder.dialog;
    }

    QtObject {
        id: addDialogHolder

        property AddMachineDialog dialog: null
    }

    Component {
        id: addDialogComponent

        AddMachineDialog {
            objectName: "addMachineDialog"
        }
    }
}
