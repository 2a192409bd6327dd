import QtQuick
import Vantora

// A short note beside a graph (its scale, its name), in text of less
// weight than the window's. See SideGraph.
Text {
    textFormat: Text.PlainText
    font: Theme.noteFont
    color: Theme.secondaryText
}
