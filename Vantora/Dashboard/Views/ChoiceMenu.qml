pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic

// A menu of one choice among fixed entries and a list of named ones: the
// fixed entries first (say "All interfaces"), then, under a separator, one
// entry per name. A check mark shows the current choice; picking an entry
// says so through fixedPicked or namePicked, and the owner changes the
// choice. Actions that choose nothing ("Add a machine…") may follow under a
// separator of their own; picking one says actionPicked.
//
// The named entries are made as the menu opens, and again while it is open
// when the names change: until it is opened there are none to make or
// update.
Menu {
    id: menu

    // The fixed entries' texts, in order.
    property list<string> fixedTexts
    // The named entries: what each stands for and its text.
    property list<string> names
    property list<string> texts
    // The current choice: a fixed entry's index, or -1 and a name.
    property int currentFixed: -1
    property string currentName
    // The actions' texts, in order; none by default.
    property list<string> actionTexts

    signal fixedPicked(int index)
    signal namePicked(string name)
    signal actionPicked(int index)

    property bool stale: true

    // As wide as its widest entry.
    width: {
        let widest = 0;
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, itemAt(i).implicitWidth);
        return Math.max(implicitWidth, widest + leftPadding + rightPadding);
    }

    onFixedTextsChanged: stale = true
    onActionTextsChanged: entriesChanged()
    onNamesChanged: entriesChanged()
    onTextsChanged: entriesChanged()
    onAboutToShow: {
        if (stale)
            list();
    }

    function entriesChanged() {
        stale = true;
        if (visible)
            relist.restart();
    }

    // Makes the entries anew: the fixed ones, a separator, the named ones.
    function list() {
        stale = false;
        while (count > 0)
            removeItem(itemAt(0));
        for (let i = 0; i < fixedTexts.length; ++i)
            addItem(fixedEntry.createObject(menu.contentItem, {
                index: i,
                text: fixedTexts[i]
            }));
        if (names.length > 0 && fixedTexts.length > 0)
            addItem(separator.createObject(menu.contentItem));
        for (let i = 0; i < names.length; ++i)
            addItem(namedEntry.createObject(menu.contentItem, {
                name: names[i],
                text: i < texts.length ? texts[i] : names[i]
            }));
        if (actionTexts.length > 0 && count > 0)
            addItem(separator.createObject(menu.contentItem));
        for (let i = 0; i < actionTexts.length; ++i)
            addItem(actionEntry.createObject(menu.contentItem, {
                index: i,
                text: actionTexts[i]
            }));
        // Laid out now: a menu list with entries waiting for their layout
        // makes an entry of its own current when one is pressed, and the
        // two fight over the current entry.
        (contentItem as ListView).forceLayout();
    }

    Component {
        id: separator

        MenuSeparator {}
    }

    Component {
        id: fixedEntry

        ChoiceItem {
            required property int index

            chosen: menu.currentFixed === index
            onTriggered: menu.fixedPicked(index)
        }
    }

    Component {
        id: namedEntry

        ChoiceItem {
            property string name

            chosen: menu.currentFixed < 0 && menu.currentName === name
            onTriggered: menu.namePicked(name)
        }
    }

    Component {
        id: actionEntry

        MenuItem {
            required property int index

            onTriggered: menu.actionPicked(index)
        }
    }

    // Lists the entries anew once back in the event loop, not while the
    // entry whose click changed them is still handling it.
    Timer {
        id: relist

        interval: 0
        onTriggered: menu.list()
    }
}
