// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick
import Vantora

// The dashboard: overall CPU, memory and disk with their histories, one
// small graph per processor, the machine's download and upload rates, and
// under them swap, the disks' activity and pressure.
Item {
    id: root

    // The monitor drawn, which samples while the view is on screen. Given
    // none by the time the view completes, it makes its own, on the real
    // machine.
    property alias monitor: runner.monitor
    // The monitor whose history is kept between runs when the user asks:
    // this computer's, whichever machine is shown. Unset, the one shown.
    property Vantora historyMonitor
    // What the view shows of the monitor: its span and keeping of history
    // are set through it.
    readonly property alias viewModel: view
    // How many processors the page has columns for; 0 before the first
    // reading.
    readonly property int processorCount: view.processors.count
    // The machines, the one shown watched for silence by the alerts.
    property MachineList machines
    // The user's alert conditions at work on the monitor shown.
    readonly property alias alerts: watch
    // True while the window that holds the view is shown.
    readonly property bool onScreen: Window.window !== null && Window.window.visible
    // Where the window menu's button lies. Unset, on the page at its top
    // right, scrolled with it; a window with a bar of its own above the
    // page gives that bar, where the button stays at the window's top right
    // edge whichever part of the page is shown, and the page needs no row
    // of its own for it.
    property Item menuButtonHolder: null

    // The network graphs follow the width left beside the window's
    // vertical scroll bar and their scales; a view too narrow for those
    // gives them no width rather than a negative one.
    readonly property real networkGraphWidth: Math.max(0, scroller.viewWidth - Theme.networkSideRoom
                                                       - Theme.pageMargin)
    // The size that shows the whole page, every processor's column too,
    // without scrolling.
    // The width of the rows of boxes: the first row's, whose columns the
    // second row's boxes share (they widen with their side scales at a
    // larger font); Apps and Services, beyond them, stands in the second
    // row only where the page has room for it, else on a line below.
    readonly property real rowsWidth: summaries.width + Theme.boxSpacing
    // The room beside the processors' strip for their graphs' scale.
    readonly property real coreScaleRoom: Theme.noteGap + Math.ceil(coreScaleMetrics.advanceWidth)
    readonly property real fullWidth: Math.max(rowsWidth, coreStrip.fullWidth + coreScaleRoom) + Theme.pageMargin
    // The same with the processors' graphs at the smallest they shrink to.
    readonly property real compactWidth: Math.max(rowsWidth, coreStrip.compactWidth + coreScaleRoom)
                                         + Theme.pageMargin
    readonly property real fullHeight: stack.height + Theme.pageMargin - coreStrip.barRoom
    // What a narrower view adds to that height: the processors' scroll bar.
    readonly property real stripBarHeight: coreStrip.scrollBarHeight
    // The width that the page's vertical scroll bar takes beside it.
    readonly property real pageBarWidth: scroller.barRoom
    // When the summaries alone are wider than the window, the page scrolls
    // sideways and the processors' columns lie on it in full, so that one
    // scroll bar, the window's, moves both; else the page fits the view and
    // the strip scrolls alone.
    readonly property bool pageScrolls: rowsWidth + Theme.pageMargin > scroller.width
    // The width of each column of boxes, the same in both rows: the
    // second row's side notes widen its boxes at a larger font, and the
    // first row's widen with them.
    readonly property real columnWidth: Math.max(summaries.widestBox, secondRow.widestBox)

    implicitWidth: page.width
    // The desktop's colours for the controls and their popups (the menus,
    // the tooltips), which the style would otherwise draw in its own light
    // ones. The mid tone draws the scroll bars' handles.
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
    palette.mid: Theme.scrollHandle
    palette.dark: Theme.frame
    palette.shadow: Theme.palette.shadow
    palette.toolTipBase: Theme.palette.window
    palette.toolTipText: Theme.palette.windowText
    implicitHeight: stack.height + Theme.pageMargin

    TextMetrics {
        id: coreScaleMetrics

        font: Theme.noteFont
        text: coreScale.text
    }

    MonitorRunner {
        id: runner

        shown: root.onScreen
    }

    // The window menu's choices, kept between runs.
    DisplayChoices {
        id: choices
    }

    AlertWatch {
        id: watch

        // The disk box's condition: the file system it shows.
        readonly property string diskMark: markOf(fileSystemId(root.monitor ? root.monitor.diskMountPoint
                                                                            : "/"))

        // What holds of the condition `id`, or empty.
        function markOf(id: string): string {
            return marks[id] ?? "";
        }

        objectName: "alertWatch"
        monitor: root.monitor
        machines: root.machines
        windowFocused: root.Window.active
        // A click on a notification brings the window forward.
        onWindowWanted: {
            const window = root.Window.window;
            if (!window)
                return;
            window.showNormal();
            window.raise();
            window.requestActivate();
        }
    }

    MonitorViewModel {
        id: view

        monitor: root.monitor
        bitsPerSecond: choices.bitsPerSecond
        span: choices.span
        keepHistory: choices.keepHistory
        historyMonitor: root.historyMonitor
        // The room of the boxes' figure lines, less their padding.
        lineRoom: Theme.boxWidth - Theme.boxPadding
    }
    // Who was on top at each bar of the CPU and Memory graphs.
    GroupTopsText {
        id: groupTops

        view: view
    }

    WindowMenu {
        id: windowMenu

        objectName: "windowMenu"
        choices: choices
        lastReadingsName: view.lastReadingsName
        // One note for all of the app's choices: they share one file.
        saveError: choices.saveError !== "" ? choices.saveError : view.interfaceChoice.saveError
        onAboutRequested: {
            const from = root.Window.activeFocusItem;
            if (!aboutHolder.box)
                aboutHolder.box = aboutBox.createObject(root);
            aboutHolder.box.show(from);
        }
    }

    Connections {
        target: windowMenu

        function onAlertsRequested() {
            const from = root.Window.activeFocusItem;
            if (!alertsHolder.dialog)
                alertsHolder.dialog = alertsDialog.createObject(root, {
                    watch: watch
                });
            alertsHolder.dialog.returnFocus = from;
            alertsHolder.dialog.open();
        }
    }

    // The alerts' dialog, made the first time it is asked for.
    Component {
        id: alertsDialog

        AlertsDialog {
            objectName: "alertsDialog"
        }
    }

    QtObject {
        id: alertsHolder

        property AlertsDialog dialog: null
    }

    // The About box, made the first time it is asked for.
    Component {
        id: aboutBox

        AboutBox {
            objectName: "aboutBox"
        }
    }

    QtObject {
        id: aboutHolder

        property AboutBox box: null
    }

    Shortcut {
        sequences: ["Menu", "Shift+F10"]
        onActivated: windowMenu.openUnder(menuButton, root.Window.activeFocusItem)
    }

    PageScroller {
        id: scroller

        objectName: "scroller"
        anchors.fill: parent
        page: page
        pageWidth: (root.pageScrolls ? Math.max(root.rowsWidth, coreStrip.fullWidth + root.coreScaleRoom)
                                     : root.rowsWidth)
                   + Theme.pageMargin
        pageHeight: stack.height + Theme.pageMargin
        name: "Dashboard"

        Item {
            id: page

            width: stack.width + Theme.pageMargin
            height: Math.max(scroller.viewHeight, stack.height + Theme.pageMargin)

            // A right-click on the window's background opens its menu.
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: point => windowMenu.openAt(page, point.position.x, point.position.y,
                                                     root.Window.activeFocusItem)
            }

            // The window menu's button, at the page's top right in the
            // space above the first row, or at the right end of the bar
            // that holds it: the first stop for Tab on the page.
            WindowMenuButton {
                id: menuButton

                objectName: "windowMenuButton"
                parent: root.menuButtonHolder ? root.menuButtonHolder : page
                x: root.menuButtonHolder ? parent.width - width - Theme.pageMargin : stack.width - width
                y: ((root.menuButtonHolder ? parent.height : Theme.menuRowHeight) - height) / 2
                menu: windowMenu
            }

            Column {
                id: stack

                width: Math.max(scroller.viewWidth, scroller.pageWidth) - Theme.pageMargin
                spacing: Theme.stackSpacing

                // Room for the window menu's button, when it lies on the
                // page, else the page's margin; the summary boxes reach
                // above their frames into it, and at a larger font,
                // further than it, so then it grows by as much.
                Item {
                    width: 1
                    height: Math.max(root.menuButtonHolder ? Theme.pageMargin : Theme.menuRowHeight,
                                     summaries.overflow + 1.5)
                }

                // The summary lines' size: at the desktop's default font,
                // the largest, up to 11 pixels, at which each of them fits
                // its box; at a larger or smaller font, that size scaled as
                // the window's other text is. Lines too wide for their box
                // at that size wrap between their fields.
                BoxRow {
                    id: summaries

                    pixelSize: Theme.size(view.summaryFitSize)
                    span: view.span
                    columnWidth: root.columnWidth

                    SummaryBox {
                        objectName: "cpuBox"
                        title: "Overall CPU Usage"
                        text: view.cpuUsageText
                        reason: view.cpuReasonText
                        // "Usage: 3.96%" alone is too short for a screen
                        // reader to read out with the section.
                        spokenPrefix: "CPU "
                        alert: watch.markOf("cpu")
                        samples: view.cpuValues
                        timesOf: () => view.cpuTimes
                        topsOf: (age, time) => groupTops.at(GroupTopsText.Cpu, age, time)
                        now: view.now
                        peaks: view.cpuPeaks
                        color: Theme.green
                    }
                    SummaryBox {
                        objectName: "memoryBox"
                        title: "Memory"
                        alert: watch.markOf("memory")
                        text: view.memoryText
                        reason: view.memoryReasonText
                        samples: view.memoryValues
                        timesOf: () => view.memoryTimes
                        topsOf: (age, time) => groupTops.at(GroupTopsText.Memory, age, time)
                        now: view.now
                        peaks: view.memoryPeaks
                        color: Theme.orange
                    }
                    SummaryBox {
                        id: diskBox

                        objectName: "diskBox"
                        title: view.diskTitle
                        alert: watch.diskMark
                        titleRoom: fileSystemButton.width + Theme.titleButtonGap
                        text: view.diskText
                        reason: view.diskReasonText
                        samples: view.diskValues
                        timesOf: () => view.diskTimes
                        now: view.now
                        peaks: view.diskPeaks
                        color: Theme.pink

                        NamedChoiceButton {
                            id: fileSystemButton

                            objectName: "fileSystemButton"
                            box: diskBox
                            choice: view.fileSystemChoice
                            label: "File system shown"
                        }
                    }
                }

                // The summary boxes reach below their frames, and the
                // processors' box above its own; the gap between grows by
                // as much, so that it matches the others.
                Item {
                    width: 1
                    height: Theme.rowGap + summaries.overflow + coresBox.overflow
                }

                HeaderGroup {
                    id: coresBox

                    objectName: "coresBox"
                    title: "CPU Per Core"
                    width: stack.width
                    frameHeight: Theme.coresFrameHeight

                    CoreStrip {
                        id: coreStrip

                        objectName: "coreStrip"
                        width: stack.width - root.coreScaleRoom
                        pageScrolls: scroller.needsVertical
                        headRoom: coresBox.headHeight
                        model: view.processors
                        span: view.span
                        now: view.now
                        megahertz: frequencyBoxes.count > 0
                                   ? (frequencyBoxes.itemAt(0) as FrequencyBox).section.processorMegahertz
                                   : []
                    }
                    // The processors' graphs' scale, beside the top of the
                    // last graph in view, as the other graphs have theirs.
                    GraphNote {
                        id: coreScale

                        objectName: "coreScale"
                        x: Math.min(coreStrip.width, coreStrip.contentWidth - Theme.stripPadding)
                           + Theme.noteGap
                        y: coreStrip.graphTop
                        text: "100%"
                        visible: root.processorCount > 0
                    }
                }

                Item {
                    width: 1
                    height: Theme.networkGap
                }

                NetworkBox {
                    objectName: "networkBox"
                    // As wide as its graphs and their scales, which follow
                    // the view: on a page wider than the view (narrow
                    // windows) it ends with them, not at the page's end.
                    width: root.networkGraphWidth + Theme.networkSideRoom
                    graphWidth: root.networkGraphWidth
                    downloadText: view.downloadText
                    uploadText: view.uploadText
                    downloadValues: view.downloadValues
                    uploadValues: view.uploadValues
                    downloadPeaks: view.downloadPeaks
                    uploadPeaks: view.uploadPeaks
                    timesOf: () => view.networkTimes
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
                    height: Theme.rowGap + secondRow.overflow
                }

                // The second row's lines share a size of their own, which
                // leaves the first row's be.
                BoxRow {
                    id: secondRow

                    objectName: "secondRow"
                    pixelSize: Theme.size(view.secondRowFitSize)
                    span: view.span
                    columnWidth: root.columnWidth

                    SwapBox {
                        objectName: "swapBox"
                        alert: watch.markOf("swap")
                        view: view
                        now: view.now
                    }
                    DiskActivityBox {
                        id: diskActivityBox

                        objectName: "diskActivityBox"
                        view: view
                        now: view.now
                        bitsPerSecond: view.bitsPerSecond

                        NamedChoiceButton {
                            objectName: "diskActivityButton"
                            box: diskActivityBox
                            choice: diskActivityBox.section.choice
                            defaultText: "All disks"
                            label: "Disks counted"
                        }
                    }
                    PressureBox {
                        objectName: "pressureBox"
                        alert: watch.pressureMark
                        view: view
                        now: view.now
                    }
                }

                // Apps and Services stands after Pressure where the page
                // has room for it, else in a line of its own below, so that
                // the page and its strips keep their widths.
                Item {
                    width: 1
                    visible: groupsLine.children.length > 0 && groupsBox.visible
                    height: Theme.rowGap + secondRow.overflow + groupsLine.overflow
                }
                BoxRow {
                    id: groupsLine

                    objectName: "groupsLine"
                    visible: children.length > 0 && groupsBox.visible
                    pixelSize: secondRow.pixelSize
                    span: view.span
                    columnWidth: root.columnWidth
                }
                GroupsBox {
                    id: groupsBox

                    objectName: "groupsBox"
                    parent: stack.width >= summaries.width + Theme.boxSpacing + root.columnWidth
                            ? secondRow : groupsLine
                    view: view
                    now: view.now
                }

                // Heat, power, the GPU and the clock: a box for each that the
                // machine has, made only then, and no row without any.
                Item {
                    width: 1
                    height: Theme.rowGap + (groupsLine.visible ? groupsLine.overflow : secondRow.overflow)
                            + thirdRow.overflow
                    visible: thirdRow.hardware.any
                }
                BoxRow {
                    id: thirdRow

                    readonly property HardwarePresence hardware: HardwarePresence {
                        view: view
                    }

                    objectName: "thirdRow"
                    visible: hardware.any
                    pixelSize: Theme.size(view.secondRowFitSize)
                    span: view.span

                    Repeater {
                        model: thirdRow.hardware.temperatures ? 1 : 0

                        HeatBox {
                            objectName: "heatBox"
                            view: view
                            now: view.now
                            alert: watch.markOf("temperature")
                        }
                    }
                    Repeater {
                        model: thirdRow.hardware.power ? 1 : 0

                        PowerBox {
                            objectName: "powerBox"
                            view: view
                            now: view.now
                        }
                    }
                    Repeater {
                        model: thirdRow.hardware.gpu ? 1 : 0

                        GpuBox {
                            objectName: "gpuBox"
                            view: view
                            now: view.now
                        }
                    }
                    Repeater {
                        id: frequencyBoxes

                        model: thirdRow.hardware.frequency ? 1 : 0

                        FrequencyBox {
                            objectName: "frequencyBox"
                            view: view
                            now: view.now
                        }
                    }
                }

                Item {
                    width: 1
                    height: Theme.bottomGap + (thirdRow.hardware.any ? thirdRow.overflow
                                                                     : Math.max(secondRow.overflow,
                                                                                groupsLine.overflow))
                }
            }
        }
    }
}
