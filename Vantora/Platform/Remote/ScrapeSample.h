#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// One sample line of a node_exporter reply, as its parser reads it: the
// family's name, the labels that the families read are told apart by (the
// others are passed over) and the value. The name and the labels' values
// are views of the reply's text, or of the sample's own bytes for a value
// with escapes undone: valid while both the text and the sample are.
struct ScrapeSample
{
    struct Labels
    {
        std::optional<QByteArrayView> cpu;
        std::optional<QByteArrayView> mode;
        std::optional<QByteArrayView> device;
        std::optional<QByteArrayView> mountpoint;
        std::optional<QByteArrayView> fstype;
        std::optional<QByteArrayView> nodename;
        // The values that had escapes, undone, in the order met; the last
        // for those of the labels passed over.
        QByteArray unescaped[7];

        std::optional<QByteArrayView>* slotFor(QByteArrayView name)
        {
            if (name == "cpu")
                return &cpu;
            if (name == "mode")
                return &mode;
            if (name == "device")
                return &device;
            if (name == "mountpoint")
                return &mountpoint;
            if (name == "fstype")
                return &fstype;
            if (name == "nodename")
                return &nodename;
            return nullptr;
        }
    };

    QByteArrayView name;
    Labels labels;
    double value = 0.0;
};
