// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
        // Those of the hardware's families: hwmon's chip, sensor, label and
        // chip_name, a thermal zone's type and zone, a power supply's name
        // and status, a DRM card.
        std::optional<QByteArrayView> chip;
        std::optional<QByteArrayView> sensor;
        std::optional<QByteArrayView> label;
        std::optional<QByteArrayView> chipName;
        std::optional<QByteArrayView> type;
        std::optional<QByteArrayView> zone;
        std::optional<QByteArrayView> powerSupply;
        std::optional<QByteArrayView> status;
        std::optional<QByteArrayView> card;
        // The values that had escapes, undone, in the order met; the last
        // for those of the labels passed over.
        QByteArray unescaped[16];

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
            if (name == "chip")
                return &chip;
            if (name == "sensor")
                return &sensor;
            if (name == "label")
                return &label;
            if (name == "chip_name")
                return &chipName;
            if (name == "type")
                return &type;
            if (name == "zone")
                return &zone;
            if (name == "power_supply")
                return &powerSupply;
            if (name == "status")
                return &status;
            if (name == "card")
                return &card;
            return nullptr;
        }
    };

    QByteArrayView name;
    Labels labels;
    double value = 0.0;
};
