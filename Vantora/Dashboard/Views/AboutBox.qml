// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// What the app is: its name, version, what it does, its licence and its
// application id, in a small box over the middle of the window. Escape or
// Close closes it, and the focus goes back where it was. The focus starts
// on Close, which gives a screen reader the box's whole text as its
// description: a screen reader says the box's title and the focused button,
// and no more, as the box opens.
Dialog {
    id: box

    // Where the focus goes back to when the box closes.
    property Item returnFocus: null

    // Opens the box; the focus goes back to `from` when it closes.
    function show(from: Item) {
        returnFocus = from;
        open();
    }

    anchors.centerIn: parent
    modal: true
    focus: true
    title: "About Vantora"
    palette.window: Theme.palette.window
    palette.windowText: Theme.palette.windowText
    palette.dark: Theme.palette.mid
    palette.button: Theme.palette.button
    palette.buttonText: Theme.palette.buttonText
    palette.highlight: Theme.palette.highlight
    palette.mid: Theme.palette.mid
    palette.light: Theme.palette.light
    palette.midlight: Theme.palette.midlight
    palette.shadow: Theme.palette.shadow

    // The box's text, in the order it shows, for a screen reader.
    readonly property string spokenText: name.text + ". " + summary.text + ". " + description.text
                                         + ". " + licence.text + ". " + warranty.text + ". "
                                         + appId.text

    onOpened: closeButton.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: {
        if (returnFocus)
            returnFocus.forceActiveFocus(Qt.PopupFocusReason);
        returnFocus = null;
    }

    footer: DialogButtonBox {
        Button {
            id: closeButton

            objectName: "aboutClose"
            text: "Close"
            onClicked: box.reject()
            Accessible.name: text
            Accessible.description: box.spokenText
        }
    }

    Column {
        spacing: 6
        width: Theme.size(380)

        component Line: Text {
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: Theme.size(12)
            color: Theme.palette.windowText
        }

        Line {
            id: name

            objectName: "aboutName"
            text: AppInfo.name + " " + AppInfo.version
            font.bold: true
            font.pixelSize: Theme.size(16)
        }
        Line {
            id: summary

            objectName: "aboutSummary"
            text: AppInfo.summary
        }
        Line {
            id: description

            objectName: "aboutDescription"
            text: "Watches CPU, memory, file systems, network, swap, disk activity and pressure, "
                  + "on this machine and on others through node_exporter or Prometheus"
        }
        Line {
            id: licence

            objectName: "aboutLicence"
            text: "Licence: " + AppInfo.licence
                  + " (GNU General Public License, version 3 or any later version)"
        }
        Line {
            id: warranty

            objectName: "aboutWarranty"
            text: "Vantora is free software and comes with no warranty"
            color: Theme.secondaryText
        }
        Line {
            id: appId

            objectName: "aboutAppId"
            text: "Application id: " + AppInfo.appId
            color: Theme.secondaryText
        }
    }
}
