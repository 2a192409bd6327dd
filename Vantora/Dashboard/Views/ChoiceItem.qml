import QtQuick
import QtQuick.Controls.Basic

// A menu entry whose check mark shows a choice: a click makes the choice,
// and the mark follows it rather than toggling by itself.
MenuItem {
    property bool chosen

    checkable: true
    checked: chosen
    onToggled: checked = Qt.binding(() => chosen)
}
