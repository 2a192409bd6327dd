#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// One sample line of a node_exporter reply, as its parser reads it: the
// family's name, the labels that the families read are told apart by (the
// others are passed over) and the value.
struct ScrapeSample
{
    struct Labels
    {
        std::optional<QByteArray> cpu;
        std::optional<QByteArray> mode;
        std::optional<QByteArray> device;
        std::optional<QByteArray> mountpoint;

        std::optional<QByteArray>* slotFor(QByteArrayView name)
        {
            if (name == "cpu")
                return &cpu;
            if (name == "mode")
                return &mode;
            if (name == "device")
                return &device;
            if (name == "mountpoint")
                return &mountpoint;
            return nullptr;
        }
    };

    QByteArrayView name;
    Labels labels;
    double value = 0.0;
};
