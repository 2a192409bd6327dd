import QtQuick
import QtQuick.Controls.Basic
import Vantora

// What the app is: its name, version, what it does, its licence and its
// application id, in a small box over the middle of the window. Escape or
// Close closes it, and the focus goes back where it was.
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
    standardButtons: Dialog.Close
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

    onOpened: {
        const close = standardButton(Dialog.Close);
        if (close)
            close.forceActiveFocus(Qt.PopupFocusReason);
    }
    onClosed: {
        if (returnFocus)
            returnFocus.forceActiveFocus(Qt.PopupFocusReason);
        returnFocus = null;
    }

    Column {
        spacing: 6

        Text {
            objectName: "aboutName"
            text: AppInfo.name + " " + AppInfo.version
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Theme.size(16)
            color: Theme.palette.windowText
        }
        Text {
            objectName: "aboutSummary"
            text: AppInfo.summary
            textFormat: Text.PlainText
            font.pixelSize: Theme.size(12)
            color: Theme.palette.windowText
        }
        Text {
            objectName: "aboutLicence"
            text: "Licence: " + (AppInfo.licence !== "" ? AppInfo.licence : "not stated")
            textFormat: Text.PlainText
            font.pixelSize: Theme.size(12)
            color: Theme.palette.windowText
        }
        Text {
            objectName: "aboutAppId"
            text: "Application id: " + AppInfo.appId
            textFormat: Text.PlainText
            font.pixelSize: Theme.size(12)
            color: Theme.secondaryText
        }
    }
}
