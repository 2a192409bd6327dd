pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// The dashboard: overall CPU, memory and disk with their histories, one
// small graph per processor, the machine's download and upload rates, and
// under them swap, the disks' activity and pressure.
// It samples while its window is on screen. Without a monitor set from
// outside it makes its own, on the real machine.
Item {
    id: root

    // The monitor drawn; set it before the view completes to draw another.
    property Vantora monitor
    // The monitor whose history is kept between runs when the user asks:
    // this computer's, whichever machine is shown. Unset, the one shown.
    property Vantora historyMonitor
    // What the view shows of the monitor: its span and keeping of history
    // are set through it.
    readonly property alias viewModel: view
    // How many processors the page has columns for; 0 before the first
    // reading.
    readonly property int processorCount: view.processors.count
    // True while the window that holds the view is shown.
    readonly property bool onScreen: Window.window !== null && Window.window.visible

    // The network graphs follow the width left beside the window's
    // vertical scroll bar; a view narrower than 100 gives them no width
    // rather than a negative one.
    readonly property real networkGraphWidth: Math.max(0, scroller.viewWidth - 100)
    readonly property real coreWidth: 120
    // The size that shows the whole page, every processor's column too,
    // without scrolling.
    // The width of the rows of boxes: the second row's, whose side scales
    // widen its boxes at a larger font, can be the wider.
    readonly property real rowsWidth: Math.max(summaryRow.width, secondRow.width + 8)
    readonly property real fullWidth: Math.max(rowsWidth, coreStrip.fullWidth) + 8
    // The same with the processors' graphs at the smallest they shrink to.
    readonly property real compactWidth: Math.max(rowsWidth, coreStrip.compactWidth) + 8
    readonly property real fullHeight: stack.height + 8 - coreStrip.barRoom
    // What a narrower view adds to that height: the processors' scroll bar.
    readonly property real stripBarHeight: coreStrip.scrollBarHeight
    // The width that the page's vertical scroll bar takes beside it.
    readonly property real pageBarWidth: scroller.barRoom
    // The one size of the three summary lines: at the desktop's default
    // font, the largest, up to 11 pixels, at which each of them fits its
    // box; at a larger or smaller font, that size scaled as the window's
    // other text is. Lines too wide for their box at that size wrap
    // between their fields, and the boxes of a row all take as many lines
    // as the longest needs.
    readonly property int summaryPixelSize: Theme.size(view.summaryFitSize)
    readonly property int summaryLines: Math.max(cpuBox.lineCount, memoryBox.lineCount,
                                                 diskBox.lineCount)
    // The same for the second row's lines, which leave the first row's be.
    readonly property int secondRowPixelSize: Theme.size(view.secondRowFitSize)
    readonly property int secondRowLines: Math.max(swapBox.lineCount, diskActivityBox.lineCount,
                                                   pressureBox.lineCount)
    // How far each row's boxes reach past their frames: the most any of
    // them does (those with a menu button can have taller title rows).
    readonly property real summaryOverflow: Math.max(cpuBox.overflow, memoryBox.overflow,
                                                     diskBox.overflow)
    readonly property real secondRowOverflow: Math.max(swapBox.overflow, diskActivityBox.overflow,
                                                       pressureBox.overflow)

    implicitWidth: page.width
    // The desktop's colours for the controls and their popups (the menus,
    // the tooltips), which the style would otherwise draw in its own light
    // ones.
    palette.window: Theme.palette.window
    palette.windowText: Theme.palette.windowText
    palette.base: Theme.palette.base
    palette.text: Theme.palette.text
    palette.button: Theme.palette.button
    palette.buttonText: Theme.palette.buttonText
    palette.highlight: Theme.palette.highlight
    palette.highlightedText: Theme.palette.highlightedText
    palette.light: Theme.palette.light
    palette.midlight: Theme.palette.midlight
    palette.mid: Theme.palette.mid
    palette.dark: Theme.frame
    palette.shadow: Theme.palette.shadow
    palette.toolTipBase: Theme.palette.window
    palette.toolTipText: Theme.palette.windowText
    implicitHeight: stack.height + 8

    onOnScreenChanged: sampling.sync()
    onMonitorChanged: sampling.sync()
    Component.onCompleted: {
        if (!monitor)
            monitor = defaultMonitor.createObject(root);
        sampling.sync();
    }
    Component.onDestruction: sampling.stop()

    Component {
        id: defaultMonitor

        Vantora {}
    }

    // Starts the monitor shown while the view is on screen and stops it
    // when the view leaves the screen, so that each start has its stop.
    QtObject {
        id: sampling

        property Vantora running: null

        function sync() {
            const wanted = root.onScreen ? root.monitor : null;
            if (running === wanted)
                return;
            stop();
            running = wanted;
            if (running)
                running.startMonitoring();
        }
        function stop() {
            if (running)
                running.stopMonitoring();
            running = null;
        }
    }

    // The window menu's choices, kept between runs.
    DisplayChoices {
        id: choices
    }

    MonitorViewModel {
        id: view

        monitor: root.monitor
        bitsPerSecond: choices.bitsPerSecond
        span: choices.span
        keepHistory: choices.keepHistory
        historyMonitor: root.historyMonitor
        // The summary boxes' lines, 340 wide less their padding.
        lineRoom: 340 - 8
    }

    // Opens the window menu at a point of the page (a right-click) or,
    // from the keyboard, under the menu button, on the span chosen. The
    // focus goes back where it was when the menu closes.
    function openWindowMenu(x: real, y: real, fromKeyboard: bool) {
        windowMenuOpener.returnFocus = Window.activeFocusItem;
        if (fromKeyboard) {
            windowMenu.popup(page, menuButton.x + menuButton.width - windowMenu.width,
                             menuButton.y + menuButton.height);
            windowMenu.currentIndex = windowMenu.chosenSpanIndex;
        } else {
            windowMenu.popup(page, x, y);
        }
    }

    QtObject {
        id: windowMenuOpener

        property Item returnFocus: null
        property AboutBox about: null
    }

    Connections {
        target: windowMenu

        function onClosed() {
            if (windowMenuOpener.returnFocus)
                windowMenuOpener.returnFocus.forceActiveFocus(Qt.PopupFocusReason);
            windowMenuOpener.returnFocus = null;
        }
    }

    WindowMenu {
        id: windowMenu

        objectName: "windowMenu"
        choices: choices
        // One note for all of the app's choices: they share one file.
        saveError: choices.saveError !== "" ? choices.saveError : view.interfaceChoice.saveError
        onAboutRequested: {
            const from = root.Window.activeFocusItem;
            if (!windowMenuOpener.about)
                windowMenuOpener.about = aboutBox.createObject(root);
            windowMenuOpener.about.show(from);
        }
    }

    // The About box, made the first time it is asked for.
    Component {
        id: aboutBox

        AboutBox {
            objectName: "aboutBox"
        }
    }

    Shortcut {
        sequences: ["Menu", "Shift+F10"]
        onActivated: root.openWindowMenu(0, 0, true)
    }

    // The keyboard's focus stays in sight: a control or graph on the page
    // that takes it while out of view is scrolled to, as much of it as fits,
    // its top left first. Menus and dialogs are not on the page.
    Connections {
        target: root.Window.window
        // Sideways only while the page scrolls so: the processor strip
        // otherwise scrolls its own columns into view.
        function onActiveFocusItemChanged() {
            root.revealFocus();
        }
    }

    function revealFocus() {
        const item = root.Window.activeFocusItem;
        let on = item;
        while (on && on !== page)
            on = on.parent;
        if (!on)
            return;
        const r = item.mapToItem(page, 0, 0, item.width, item.height);
        const within = (at, start, length, room, range) => {
            if (start + length > at + room)
                at = start + length - room;
            if (start < at)
                at = start;
            return Math.max(0, Math.min(at, range - room));
        };
        scroller.contentX = within(scroller.contentX, r.x, r.width, scroller.viewWidth,
                                   scroller.contentWidth);
        scroller.contentY = within(scroller.contentY, r.y, r.height, scroller.viewHeight,
                                   scroller.contentHeight);
    }

    Flickable {
        id: scroller

        objectName: "scroller"
        // The scroll bars take room of their own beside and under the
        // page rather than lie over it, as a desktop window's do: the
        // page's scroll range runs past them, and each lies on a strip of
        // the window's ground that covers what would be under it. Either
        // one showing can make the other needed, so both are worked out
        // here from the page's own size.
        readonly property real barRoom: 10
        // When the summaries alone are wider than the window, the page
        // scrolls sideways and the processors' columns lie on it in full,
        // so that one scroll bar, the window's, moves both; else the page
        // fits the view and the strip scrolls alone.
        readonly property bool pageScrolls: root.rowsWidth + 8 > width
        readonly property real pageWidth: (pageScrolls ? Math.max(root.rowsWidth, coreStrip.fullWidth)
                                                       : root.rowsWidth) + 8
        readonly property real pageHeight: stack.height + 8
        readonly property bool needsHorizontal: pageWidth > width
                                                || (pageHeight > height && pageWidth > width - barRoom)
        readonly property bool needsVertical: pageHeight > height
                                              || (pageWidth > width && pageHeight > height - barRoom)
        readonly property real viewWidth: width - (needsVertical ? barRoom : 0)
        readonly property real viewHeight: height - (needsHorizontal ? barRoom : 0)

        anchors.fill: parent
        contentWidth: page.width
        contentHeight: page.height
        rightMargin: needsVertical ? barRoom : 0
        bottomMargin: needsHorizontal ? barRoom : 0
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            objectName: "verticalScrollBar"
            parent: root
            x: scroller.viewWidth
            width: scroller.barRoom
            height: scroller.viewHeight
            visible: scroller.needsVertical
            policy: scroller.needsVertical ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            Accessible.name: "Dashboard"
            z: 2
        }
        ScrollBar.horizontal: ScrollBar {
            objectName: "horizontalScrollBar"
            parent: root
            y: scroller.viewHeight
            width: scroller.viewWidth
            height: scroller.barRoom
            visible: scroller.needsHorizontal
            policy: scroller.needsHorizontal ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            Accessible.name: "Dashboard"
            z: 2
        }

        Item {
            id: page

            width: stack.width + 8
            height: Math.max(scroller.viewHeight, stack.height + 8)

            // A right-click on the window's background opens its menu.
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: point => root.openWindowMenu(point.position.x, point.position.y, false)
            }

            // The window menu's button, at the page's top right in the
            // space above the first row: the first stop for Tab.
            MenuButton {
                id: menuButton

                objectName: "windowMenuButton"
                x: stack.width - width
                y: (25 - height) / 2
                width: 30
                menu: windowMenu
                Accessible.name: "Menu"
                ToolTip.visible: hovered && !windowMenu.visible
                ToolTip.text: "Menu"
                ToolTip.delay: 500

                // Three bars, drawn rather than taken from a font.
                Column {
                    anchors.centerIn: parent
                    spacing: 3

                    Repeater {
                        model: 3

                        Rectangle {
                            width: 14
                            height: 2
                            radius: 1
                            color: Theme.palette.buttonText
                        }
                    }
                }
            }

            Column {
                id: stack

                width: Math.max(scroller.viewWidth, scroller.pageWidth) - 8
                spacing: 5

                // Room for the window menu's button; the summary boxes
                // reach above their frames into it, and at a larger font,
                // further than it, so then it grows by as much.
                Item {
                    width: 1
                    height: Math.max(25, root.summaryOverflow + 1.5)
                }

                Item {
                    id: summaryRow

                    width: summaries.width + 8
                    height: summaries.height

                    Row {
                        id: summaries

                        spacing: 8

                        SummaryBox {
                            id: cpuBox

                            objectName: "cpuBox"
                            pixelSize: root.summaryPixelSize
                            lines: root.summaryLines
                            title: "Overall CPU Usage"
                            text: view.cpuUsageText
                            // "Usage: 3.96%" alone is too short for a screen
                            // reader to read out with the section.
                            spokenPrefix: "CPU "
                            samples: view.cpuValues
                            times: view.cpuTimes
                            now: view.now
                            peaks: view.cpuPeaks
                            span: view.span
                            color: Theme.green
                        }
                        SummaryBox {
                            id: memoryBox

                            objectName: "memoryBox"
                            pixelSize: root.summaryPixelSize
                            lines: root.summaryLines
                            title: "Memory"
                            text: view.memoryText
                            samples: view.memoryValues
                            times: view.memoryTimes
                            now: view.now
                            peaks: view.memoryPeaks
                            span: view.span
                            color: Theme.orange
                        }
                        SummaryBox {
                            id: diskBox

                            objectName: "diskBox"
                            pixelSize: root.summaryPixelSize
                            lines: root.summaryLines
                            title: view.diskTitle
                            titleRoom: fileSystemButton.width + 16
                            text: view.diskText
                            samples: view.diskValues
                            times: view.diskTimes
                            now: view.now
                            peaks: view.diskPeaks
                            span: view.span
                            color: Theme.pink

                            NamedChoiceButton {
                                id: fileSystemButton

                                objectName: "fileSystemButton"
                                box: diskBox
                                choice: view.fileSystemChoice
                                caption: "File systems"
                                label: "File system shown"
                            }
                        }
                    }
                }

                // The summary boxes reach below their frames, and the
                // processors' box above its own; the gap between grows by
                // as much, so that it matches the others.
                Item {
                    width: 1
                    height: 20 + root.summaryOverflow + coresBox.overflow
                }

                HeaderGroup {
                    id: coresBox

                    objectName: "coresBox"
                    title: "CPU Per Core"
                    width: stack.width
                    frameHeight: 180

                    CoreStrip {
                        id: coreStrip

                        objectName: "coreStrip"
                        width: stack.width
                        coreWidth: root.coreWidth
                        pageScrolls: scroller.needsVertical
                        model: view.processors
                        span: view.span
                        now: view.now
                    }
                }

                Item {
                    width: 1
                    height: 30
                }

                NetworkBox {
                    objectName: "networkBox"
                    // As wide as its graphs and their scales, which follow
                    // the view: on a page wider than the view (narrow
                    // windows) it ends with them, not at the page's end.
                    width: root.networkGraphWidth + 92
                    graphWidth: root.networkGraphWidth
                    downloadText: view.downloadText
                    uploadText: view.uploadText
                    downloadValues: view.downloadValues
                    uploadValues: view.uploadValues
                    downloadPeaks: view.downloadPeaks
                    uploadPeaks: view.uploadPeaks
                    times: view.networkTimes
                    now: view.now
                    span: view.span
                    downloadScaleText: view.downloadScaleText
                    uploadScaleText: view.uploadScaleText
                    interfaceChoice: view.interfaceChoice
                    // One reading a second, as many as the CPU graph holds.
                    readSeconds: view.cpuValueCount
                    bitsPerSecond: view.bitsPerSecond
                }

                // The second row's boxes reach above their frames, as the
                // first row's do below theirs.
                Item {
                    width: 1
                    height: 20 + root.secondRowOverflow
                }

                Row {
                    id: secondRow

                    objectName: "secondRow"
                    spacing: 8

                    SummaryBox {
                        id: swapBox

                        objectName: "swapBox"
                        pixelSize: root.secondRowPixelSize
                        lines: root.secondRowLines
                        title: "Swap"
                        text: view.swapText
                        samples: view.swapValues
                        times: view.swapTimes
                        now: view.now
                        peaks: view.swapPeaks
                        span: view.span
                        color: Theme.teal
                    }
                    DiskActivityBox {
                        id: diskActivityBox

                        objectName: "diskActivityBox"
                        pixelSize: root.secondRowPixelSize
                        lines: root.secondRowLines
                        title: "Disk Activity"
                        text: view.diskActivityText
                        readValues: view.diskReadValues
                        writeValues: view.diskWriteValues
                        readPeaks: view.diskReadPeaks
                        writePeaks: view.diskWritePeaks
                        times: view.diskActivityTimes
                        now: view.now
                        span: view.span
                        readScaleText: view.diskReadScaleText
                        writeScaleText: view.diskWriteScaleText
                        bitsPerSecond: view.bitsPerSecond

                        NamedChoiceButton {
                            objectName: "diskActivityButton"
                            box: diskActivityBox
                            choice: view.diskActivityChoice
                            defaultText: "All disks"
                            label: "Disks counted"
                        }
                    }
                    PressureBox {
                        id: pressureBox

                        objectName: "pressureBox"
                        pixelSize: root.secondRowPixelSize
                        lines: root.secondRowLines
                        title: "Pressure"
                        text: view.pressureText
                        cpuValues: view.cpuPressureValues
                        memoryValues: view.memoryPressureValues
                        ioValues: view.ioPressureValues
                        cpuPeaks: view.cpuPressurePeaks
                        memoryPeaks: view.memoryPressurePeaks
                        ioPeaks: view.ioPressurePeaks
                        times: view.pressureTimes
                        now: view.now
                        span: view.span
                    }
                }

                Item {
                    width: 1
                    height: 15 + root.secondRowOverflow
                }
            }
        }
    }

    // The window's ground under the scroll bars, and in the corner where
    // both meet.
    Rectangle {
        objectName: "verticalBarGround"
        x: scroller.viewWidth
        width: scroller.barRoom
        height: root.height
        visible: scroller.needsVertical
        color: Theme.palette.window
        z: 1
    }
    Rectangle {
        objectName: "horizontalBarGround"
        y: scroller.viewHeight
        width: root.width
        height: scroller.barRoom
        visible: scroller.needsHorizontal
        color: Theme.palette.window
        z: 1
    }
}
