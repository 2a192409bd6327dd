import QtQuick
import Vantora

// A line of figures under a section title.
FigureLabel {
    leftPadding: 8
    font.pixelSize: 11
}
