// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
    // What holds of the section's alert ("above 90 % for 10 s"), or empty:
    // while set, the title takes the alert colour and a mark, and screen
    // readers hear "CPU, alert: above 90 % for 10 s".
    property string alert
    readonly property string spokenTitle: alert === "" ? title : title + ", alert: " + alert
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
    // From the outlined box's top edge to its content's.
    readonly property real headHeight: titleText.height + 2 * column.spacing + 1
    default property alias content: holder.data
    // The title row's item, for a control to place itself on, at its
    // trailing end (TitleButton): there it comes before the content in the
    // tab order, as it does on screen.
    readonly property alias titleRow: tools

    implicitWidth: holder.childrenRect.width
    height: frameHeight

    Accessible.role: Accessible.Grouping
    Accessible.name: spokenTitle

    // The title's line of text, for the title row's controls to centre on.
    Item {
        id: tools

        // The tallest control's height.
        readonly property real tallest: {
            let most = 0;
            for (let i = 0; i < children.length; ++i)
                most = Math.max(most, children[i].visible ? children[i].height : 0);
            return most;
        }

        x: 0
        y: box.y + titleText.topPadding
        width: group.width - Theme.boxPadding
        height: titleText.height - titleText.topPadding
    }

    Item {
        id: box

        objectName: "box"
        width: group.width
        height: group.naturalHeight
        y: (group.height - height) / 2

        Rectangle {
            anchors.fill: parent
            radius: Theme.boxRadius
            color: "transparent"
            border.width: 1
            border.color: Theme.boxOutline
            antialiasing: true
        }

        Column {
            id: column

            width: parent.width
            spacing: Theme.innerSpacing

            Text {
                id: titleText

                objectName: "title"
                // Not the colour alone: the mark says it to every eye.
                text: group.alert === "" ? group.title : "\u26A0 " + group.title
                width: group.titleRoom > 0 ? Math.min(implicitWidth, group.width - group.titleRoom)
                                           : implicitWidth
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
                // The row is as tall as the title, or as its controls less
                // the room they may take from the spacing around the title
                // (the spacing above the rule under it, as much into the
                // padding above), the title centred on it.
                height: Math.max(implicitHeight, topPadding + tools.tallest - 2 * Theme.innerSpacing)
                verticalAlignment: Text.AlignVCenter
                topPadding: Theme.titleTopPadding
                leftPadding: Theme.boxPadding
                font: Theme.titleFont
                color: group.alert === "" ? Theme.palette.windowText : Theme.alert
                Accessible.role: Accessible.Heading
                Accessible.name: group.spokenTitle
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
