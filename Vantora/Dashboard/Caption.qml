import QtQuick

// A line of figures under a section title.
Text {
    leftPadding: 8
    font.pixelSize: 11
    textFormat: Text.PlainText
}
