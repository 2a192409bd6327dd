import QtQuick
import QtQuick.Controls.Basic
import Vantora

// A menu entry whose check mark shows a choice: a click makes the choice,
// and the mark follows it rather than toggling by itself. Its rows are as
// dense as a desktop menu's, in the window's font and colours; the entry
// under the keyboard or the pointer takes the highlight colour, made to
// stand out from the menu by at least 3:1.
MenuItem {
    id: entry

    property bool chosen
    // Whether a separator line runs above the entry, parting it from the
    // ones before.
    property bool separatorAbove: false
    readonly property real separatorRoom: separatorAbove ? 9 : 0

    checkable: true
    checked: chosen
    onToggled: checked = Qt.binding(() => chosen)

    topPadding: Math.round(font.pixelSize * 0.3) + separatorRoom
    bottomPadding: Math.round(font.pixelSize * 0.3)
    topInset: separatorRoom
    leftPadding: 6
    rightPadding: 12
    spacing: 6
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    font: Theme.font
    // Read as a checkable menu entry, checked or not.
    Accessible.role: Accessible.MenuItem
    Accessible.checkable: checkable
    Accessible.checked: checked

    indicator: Text {
        x: entry.leftPadding
        y: entry.topPadding + (entry.availableHeight - height) / 2
        width: Math.ceil(entry.font.pixelSize * 1.1)
        text: entry.checked ? "\u2713" : ""
        font: entry.font
        color: entry.highlighted ? Theme.palette.highlightedText : Theme.palette.windowText
    }

    contentItem: Text {
        leftPadding: entry.indicator.width + entry.spacing
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        // A name too long for the window's width goes on over more lines,
        // whole.
        wrapMode: Text.WrapAnywhere
        verticalAlignment: Text.AlignVCenter
        color: entry.highlighted ? Theme.palette.highlightedText : Theme.palette.windowText
    }

    background: Rectangle {
        color: entry.highlighted || entry.down ? Theme.menuHighlight : "transparent"

        Rectangle {
            visible: entry.separatorAbove
            y: -5
            x: 4
            width: parent.width - 8
            height: 1
            color: Theme.frame
        }
    }
}
