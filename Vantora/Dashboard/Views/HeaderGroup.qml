import QtQuick
import Vantora

// A titled, outlined section box: the title, a thin rule under it and the
// section's content at its own size against the leading edge. The box is
// as wide as it is made; its height is its frame, frameHeight. When the
// content is taller than the frame, the outlined box keeps its natural
// height and sits centred on the frame, overlapping the space around it.
Item {
    id: group

    property string title
    // Room kept free at the title row's trailing end (for a button there);
    // a title too long for the rest is shortened in its middle.
    property real titleRoom: 0
    // The height the box takes in the layout.
    property real frameHeight: naturalHeight
    // The height that title, rule and content need.
    readonly property real naturalHeight: column.implicitHeight
    // How far the outlined box reaches past the frame, above and below
    // alike.
    readonly property real overflow: Math.max(0, (naturalHeight - frameHeight) / 2)
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    height: frameHeight

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Item {
        id: box

        objectName: "box"
        width: group.width
        height: group.naturalHeight
        y: (group.height - height) / 2

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: Theme.gray
            antialiasing: true
        }

        Column {
            id: column

            width: parent.width
            spacing: 4

            Text {
                objectName: "title"
                text: group.title
                width: group.titleRoom > 0 ? Math.min(implicitWidth, group.width - group.titleRoom)
                                           : implicitWidth
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
                topPadding: 15
                leftPadding: 8
                font.bold: true
                font.pixelSize: 13
                color: Theme.palette.windowText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Rectangle {
                objectName: "divider"
                width: column.width
                height: 1
                // The palette's mid tone, darkened or lightened toward the
                // text as far as it takes to stand out from the window.
                color: Contrast.atLeast(Theme.palette.mid, Theme.palette.windowText,
                                        Theme.palette.window, 3)
            }

            Item {
                id: holder

                width: column.width
                height: childrenRect.height
            }
        }
    }
}
