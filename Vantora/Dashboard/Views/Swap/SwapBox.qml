import QtQuick
import Vantora

// The swap in use: a summary box over the section's model.
SummaryBox {
    required property SwapSection section

    title: "Swap"
    text: section.text
    reason: section.reasonText
    samples: section.values
    timesOf: () => section.times
    peaks: section.peaks
    color: Theme.teal
    absentText: section.noSwap ? "no swap space" : ""
}
