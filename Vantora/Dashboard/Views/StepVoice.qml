// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound

import QtQuick

// What a screen reader hears as the keyboard steps through a graph's bars:
// each step moves the focus to one of two stand-ins for the bar, taking
// turns, named with the bar's value and age; screen readers speak the
// focused object each time the focus moves, once. The graph keeps the
// keys (they go on to it from here), and Tab and Shift+Tab leave the graph
// as they would from the graph itself.
Item {
    id: voice

    // The graph whose bars it stands for.
    property Item graph
    property int turn: 0

    // Says a bar's text, the stand-in over the bar's place.
    function say(text: string, bar: rect) {
        const next = turn === 0 ? first : second;
        turn = 1 - turn;
        next.spoken = text;
        next.x = bar.x;
        next.width = Math.max(1, bar.width);
        next.forceActiveFocus(Qt.OtherFocusReason);
    }

    component Stand: Item {
        property string spoken

        height: voice.height
        Accessible.role: Accessible.ListItem
        Accessible.name: spoken
        Accessible.focusable: true
        // A graph that moves the focus on Tab itself (a processor's, from
        // processor to processor) gets the key; others are left from here.
        Keys.onTabPressed: event => {
            if (voice.graph && !voice.graph.activeFocusOnTab)
                event.accepted = false;
            else
                voice.leave(true);
        }
        Keys.onBacktabPressed: event => {
            if (voice.graph && !voice.graph.activeFocusOnTab)
                event.accepted = false;
            else
                voice.leave(false);
        }
    }

    function leave(forward: bool) {
        const next = graph ? graph.nextItemInFocusChain(forward) : null;
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
    }

    Stand {
        id: first
    }
    Stand {
        id: second
    }
}
