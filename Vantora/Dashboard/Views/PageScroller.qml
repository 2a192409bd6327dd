// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// Scrolls the page as a desktop window does: the scroll bars take room of
// their own beside and under the page rather than lie over it. The page's
// scroll range runs past them, and each lies on a strip of the window's
// ground that covers what would be under it, in the item the scroller
// lies on. Either one showing can make the other needed, so both are
// worked out from the page's own size.
//
// The keyboard's focus stays in sight: an item on the page that takes it
// while out of view is scrolled to, as much of it as fits, its top left
// first. Menus and dialogs are not on the page.
Flickable {
    id: scroller

    // The page: the one item scrolled, which may take more room than it
    // needs to fill the view; and the size it needs.
    required property Item page
    property real pageWidth
    property real pageHeight
    // What the scroll bars are named to a screen reader.
    property string name

    readonly property real barRoom: Theme.scrollBarRoom
    // A page larger than the view by no more than this fits: what is cut
    // is part of its margin, and a scroll bar for it would take more room
    // than it gives (the summary lines' texts can make the page a pixel or
    // two taller than the window was sized for).
    readonly property real slack: Theme.pageMargin / 2
    readonly property bool needsHorizontal: pageWidth - slack > width
                                            || (pageHeight - slack > height
                                                && pageWidth - slack > width - barRoom)
    readonly property bool needsVertical: pageHeight - slack > height
                                          || (pageWidth - slack > width
                                              && pageHeight - slack > height - barRoom)
    // The room the page is seen in, beside the scroll bars.
    readonly property real viewWidth: width - (needsVertical ? barRoom : 0)
    readonly property real viewHeight: height - (needsHorizontal ? barRoom : 0)

    // A page that fits does not scroll, not even by the few pixels cut.
    contentWidth: needsHorizontal ? page.width : Math.min(page.width, viewWidth)
    contentHeight: needsVertical ? page.height : Math.min(page.height, viewHeight)
    rightMargin: needsVertical ? barRoom : 0
    bottomMargin: needsHorizontal ? barRoom : 0
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    ScrollBar.vertical: ScrollBar {
        objectName: "verticalScrollBar"
        parent: scroller.parent
        x: scroller.x + scroller.viewWidth
        y: scroller.y
        width: scroller.barRoom
        height: scroller.viewHeight
        visible: scroller.needsVertical
        policy: scroller.needsVertical ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        Accessible.name: scroller.name
        z: 2
    }
    ScrollBar.horizontal: ScrollBar {
        objectName: "horizontalScrollBar"
        parent: scroller.parent
        x: scroller.x
        y: scroller.y + scroller.viewHeight
        width: scroller.viewWidth
        height: scroller.barRoom
        visible: scroller.needsHorizontal
        policy: scroller.needsHorizontal ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        Accessible.name: scroller.name
        z: 2
    }

    // The window's ground under the scroll bars, and in the corner where
    // both meet.
    Rectangle {
        objectName: "verticalBarGround"
        parent: scroller.parent
        x: scroller.x + scroller.viewWidth
        y: scroller.y
        width: scroller.barRoom
        height: scroller.height
        visible: scroller.needsVertical
        color: Theme.palette.window
        z: 1
    }
    Rectangle {
        objectName: "horizontalBarGround"
        parent: scroller.parent
        x: scroller.x
        y: scroller.y + scroller.viewHeight
        width: scroller.width
        height: scroller.barRoom
        visible: scroller.needsHorizontal
        color: Theme.palette.window
        z: 1
    }

    Connections {
        target: scroller.Window.window

        function onActiveFocusItemChanged() {
            scroller.revealFocus();
        }
    }

    function revealFocus() {
        const item = scroller.Window.activeFocusItem;
        let on = item;
        while (on && on !== scroller.page)
            on = on.parent;
        if (!on)
            return;
        const r = item.mapToItem(scroller.page, 0, 0, item.width, item.height);
        const within = (at, start, length, room, range) => {
            if (start + length > at + room)
                at = start + length - room;
            if (start < at)
                at = start;
            return Math.max(0, Math.min(at, range - room));
        };
        // Sideways only while the page scrolls so: the processor strip
        // otherwise scrolls its own columns into view.
        contentX = within(contentX, r.x, r.width, viewWidth, contentWidth);
        contentY = within(contentY, r.y, r.height, viewHeight, contentHeight);
    }
}
