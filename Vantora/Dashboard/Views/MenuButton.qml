import QtQuick
import QtQuick.Controls.Basic
import Vantora

// A small button that opens a menu under itself, aligned to its trailing
// edge: the sections' choices and the window's menu all open from one.
// Focus goes back to the button when the menu closes, as a keyboard user
// expects.
ToolButton {
    id: button

    // The menu opened; it is laid out under the button.
    property Menu menu
    // Whether the button showed the keyboard focus when the menu opened,
    // to show it again when focus goes back there.
    property bool fromKeyboard: false
    // Whether the menu open now was opened here: a menu may open from
    // elsewhere too (the window menu on a right-click), and then the focus
    // goes back there rather than here.
    property bool openedHere: false

    height: 22
    padding: 4
    leftPadding: 8
    rightPadding: 8
    font.pixelSize: 11
    focusPolicy: Qt.StrongFocus
    // The desktop's colours, as everywhere else in the dashboard.
    palette.button: Theme.palette.button
    palette.buttonText: Theme.palette.buttonText
    palette.mid: Theme.palette.mid
    palette.highlight: Theme.palette.highlight
    down: pressed || (menu !== null && menu.opened)
    Accessible.role: Accessible.ButtonMenu

    function openMenu() {
        if (!menu)
            return;
        fromKeyboard = visualFocus;
        menu.parent = button;
        menu.y = button.height;
        menu.x = Qt.binding(() => button.width - menu.width);
        openedHere = true;
        menu.open();
    }

    onClicked: openMenu()
    Keys.onReturnPressed: openMenu()
    Keys.onEnterPressed: openMenu()

    Connections {
        target: button.menu

        function onClosed() {
            if (!button.openedHere)
                return;
            button.openedHere = false;
            button.forceActiveFocus(button.fromKeyboard ? Qt.TabFocusReason : Qt.PopupFocusReason);
        }
    }

    // The keyboard focus, drawn over the style's own background.
    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "transparent"
        border.width: 1
        border.color: Theme.palette.highlight
        visible: button.visualFocus
    }
}
