pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Vantora

// The network section: the download and upload totals, each over a graph
// that scales to its own largest bar, with that bar's value beside the
// graph's top edge. A menu button at the title row's trailing end picks
// the interfaces that the totals count.
HeaderGroup {
    id: box

    property alias downloadText: downloadLine.text
    property alias uploadText: uploadLine.text
    property alias downloadValues: downloadGraph.samples
    property alias uploadValues: uploadGraph.samples
    property alias downloadPeaks: downloadGraph.peaks
    property alias uploadPeaks: uploadGraph.peaks
    // The span the graphs cover, as BarGraph's.
    property int span: 0
    // The value of each graph's top edge, as text.
    property alias downloadScaleText: downloadGraph.scaleText
    property alias uploadScaleText: uploadGraph.scaleText
    // The choice of the interfaces counted; no menu without one.
    property InterfaceChoice interfaceChoice
    // The width of both graphs.
    property real graphWidth

    title: "Network Traffic"
    onInterfaceChoiceChanged: menu.stale = true
    // Grown to hold its content: at 185 the box would cover the
    // per-processor box and run out of the scroll area.
    frameHeight: Math.max(185, naturalHeight)

    // A menu entry whose check mark shows the choice: a click makes the
    // choice, and the mark follows it rather than toggling by itself.
    component ChoiceItem: MenuItem {
        property bool chosen

        checkable: true
        checked: chosen
        onToggled: checked = Qt.binding(() => chosen)
    }

    component NetworkGraph: Item {
        property alias samples: graph.samples
        property alias peaks: graph.peaks
        property alias lineEdges: graph.lineEdges
        property alias scaleText: scale.text
        property alias name: graph.name
        property alias direction: graph.direction

        height: 10 + graph.height

        BarGraph {
            id: graph

            objectName: "graph"
            y: 10
            width: parent.width
            height: 80
            color: Theme.blue
            span: box.span
            // The box's outline runs behind the left side.
            lineColor: Theme.gray
            lineEdges: Qt.LeftEdge
        }
        // Beside the graph's trailing top corner, clear of the bars.
        Text {
            id: scale

            objectName: "scale"
            anchors.left: graph.right
            anchors.leftMargin: 6
            anchors.top: graph.top
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: Theme.secondaryText
        }
    }

    Column {
        spacing: 6

        Caption {
            id: downloadLine

            objectName: "downloadText"
            color: Theme.palette.windowText
        }
        NetworkGraph {
            id: downloadGraph

            objectName: "downloadGraph"
            width: box.graphWidth
            name: "Download"
            direction: "download"
        }
        Caption {
            id: uploadLine

            objectName: "uploadText"
            color: Theme.palette.windowText
        }
        NetworkGraph {
            id: uploadGraph

            objectName: "uploadGraph"
            width: box.graphWidth
            name: "Upload"
            direction: "upload"
            // The box's bottom outline runs behind this graph's bottom.
            lineEdges: Qt.LeftEdge | Qt.BottomEdge
        }
    }

    // On the title row, at its trailing end. HeaderGroup centres its
    // outline on the frame and sets the title 15 below the outline's top;
    // the button sits on the title's line.
    ToolButton {
        id: chooser

        objectName: "interfaceButton"
        parent: box
        visible: box.interfaceChoice !== null
        x: box.width - width - 8
        y: (box.height - box.naturalHeight) / 2 + 15 + (titleLine.height - height) / 2
        height: 22
        padding: 4
        leftPadding: 8
        rightPadding: 8
        font.pixelSize: 11
        text: (box.interfaceChoice ? box.interfaceChoice.summary : "") + "  \u25BE"
        focusPolicy: Qt.StrongFocus
        // The desktop's colours, as everywhere else in the dashboard.
        palette.button: Theme.palette.button
        palette.buttonText: Theme.palette.buttonText
        palette.mid: Theme.palette.mid
        palette.highlight: Theme.palette.highlight
        down: pressed || menu.opened
        Accessible.name: "Interfaces counted: " + (box.interfaceChoice ? box.interfaceChoice.summary : "")
        Accessible.role: Accessible.ButtonMenu

        onClicked: menu.open()
        Keys.onReturnPressed: menu.open()
        Keys.onEnterPressed: menu.open()

        // The keyboard focus, drawn over the style's own background.
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: "transparent"
            border.width: 1
            border.color: Theme.palette.highlight
            visible: chooser.visualFocus
        }

        FontMetrics {
            id: titleLine

            font.pixelSize: 13
            font.bold: true
        }

        Menu {
            id: menu

            // The two choices above the interfaces.
            readonly property int fixedEntries: 2
            // The entries for single interfaces are made as the menu opens,
            // and again while it is open when the interfaces change: until
            // it is opened, there are none to make or update.
            property bool stale: true
            // Whether the button showed the keyboard focus when the menu
            // opened, to show it again when focus goes back there.
            property bool fromKeyboard: false

            objectName: "interfaceMenu"
            y: chooser.height
            x: chooser.width - width
            // As wide as its widest entry.
            width: {
                let widest = 0;
                for (let i = 0; i < count; ++i)
                    widest = Math.max(widest, itemAt(i).implicitWidth);
                return Math.max(implicitWidth, widest + leftPadding + rightPadding);
            }

            // Makes the entries for single interfaces anew, under a
            // separator, after the fixed ones.
            function listInterfaces() {
                stale = false;
                while (count > fixedEntries)
                    removeItem(itemAt(fixedEntries));
                const names = box.interfaceChoice ? box.interfaceChoice.entryNames : [];
                const texts = box.interfaceChoice ? box.interfaceChoice.entryTexts : [];
                if (names.length > 0)
                    addItem(separator.createObject(menu.contentItem));
                for (let i = 0; i < names.length; ++i) {
                    addItem(interfaceEntry.createObject(menu.contentItem, {
                        name: names[i],
                        text: texts[i]
                    }));
                }
                // Laid out now: a menu list with entries waiting for their
                // layout makes an entry of its own current when one is
                // pressed, and the two fight over the current entry.
                (contentItem as ListView).forceLayout();
            }

            ChoiceItem {
                objectName: "allInterfaces"
                text: "All interfaces"
                chosen: box.interfaceChoice !== null
                        && box.interfaceChoice.kind === InterfaceChoice.AllInterfaces
                onTriggered: box.interfaceChoice.chooseAll()
            }
            ChoiceItem {
                objectName: "physicalInterfaces"
                text: box.interfaceChoice ? box.interfaceChoice.physicalText : ""
                chosen: box.interfaceChoice !== null
                        && box.interfaceChoice.kind === InterfaceChoice.PhysicalInterfaces
                onTriggered: box.interfaceChoice.choosePhysical()
            }

            onAboutToShow: {
                fromKeyboard = chooser.visualFocus;
                if (stale)
                    listInterfaces();
            }
            // Focus goes back to the button, as a keyboard user expects.
            onClosed: chooser.forceActiveFocus(fromKeyboard ? Qt.TabFocusReason : Qt.PopupFocusReason)
        }

        Component {
            id: separator

            MenuSeparator {}
        }

        Component {
            id: interfaceEntry

            ChoiceItem {
                property string name

                objectName: "interface:" + name
                chosen: box.interfaceChoice !== null
                        && box.interfaceChoice.kind === InterfaceChoice.OneInterface
                        && box.interfaceChoice.interfaceName === name
                onTriggered: box.interfaceChoice.chooseInterface(name)
            }
        }

        Connections {
            target: box.interfaceChoice

            function onEntriesChanged() {
                menu.stale = true;
                if (menu.visible)
                    relist.restart();
            }
        }

        // Lists the interfaces anew once back in the event loop, not while
        // the entry whose click changed them is still handling it.
        Timer {
            id: relist

            interval: 0
            onTriggered: menu.listInterfaces()
        }
    }
}
