// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Vantora

// A row of boxes of figures (SectionBox) whose lines share one size, the
// one that fits them all (the view model works it out at the desktop's
// default font), and as many lines as the longest needs at it; the boxes'
// graphs share one span.
Row {
    id: row

    // The lines' size, in pixels.
    property int pixelSize: 11
    property int span: 0
    // The width every box of the row takes (see SectionBox); 0: each its
    // own.
    property real columnWidth: 0
    // The widest of the boxes' own widths.
    readonly property real widestBox: most(box => box.naturalWidth)
    readonly property int lines: most(box => box.lineCount)
    // How far the boxes reach past their frames: the most any of them does
    // (those with a menu button can have taller title rows).
    readonly property real overflow: most(box => box.overflow)

    spacing: Theme.boxSpacing

    // The largest of what `of` gives for each box of the row; 0 for none.
    function most(of: var): real {
        let found = 0;
        for (let i = 0; i < children.length; ++i) {
            const box = children[i] as SectionBox;
            if (box)
                found = Math.max(found, of(box));
        }
        return found;
    }
}
