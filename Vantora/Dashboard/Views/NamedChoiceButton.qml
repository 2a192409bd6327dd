// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// The menu button at a section's title end for the choice of one name
// among the monitor's (a disk, a file system): an entry for the choice's
// default when it has one of its own ("All disks"), then one per name.
// Declared inside the section, it places itself on the section's title line.
TitleButton {
    id: button

    property NamedChoice choice
    // The default's own entry; none when empty, the default being one of
    // the names.
    property string defaultText
    // What is chosen, as a screen reader names it: "Disk shown".
    property string label

    visible: choice !== null
    // The choice itself, as the interface button shows its own.
    text: (choice ? choice.summary : "") + "  \u25BE"
    Accessible.name: label + ": " + (choice ? choice.summary : "")
    menu: ChoiceMenu {
        objectName: button.objectName + "Menu"
        title: button.label
        fixedTexts: button.defaultText !== "" ? [button.defaultText] : []
        names: button.choice ? button.choice.entryNames : []
        texts: button.choice ? button.choice.entryTexts : []
        currentFixed: button.defaultText !== "" && button.choice && button.choice.isDefault ? 0 : -1
        currentName: button.choice ? button.choice.name : ""
        onFixedPicked: button.choice.chooseDefault()
        onNamePicked: name => button.choice.choose(name)
    }
}
