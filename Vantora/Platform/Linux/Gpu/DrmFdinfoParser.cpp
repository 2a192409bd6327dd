// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "DrmFdinfoParser.h"

#include "SysfsValue.h"

namespace {

// Splits the text into lines and each line at its first colon, then sorts the values by key into
// one DrmFdinfo. Lines without a key and keys it does not know are passed over, so other drivers'
// extra lines do no harm. Capacities are gathered aside and matched to engines by name at the end,
// since a capacity line may come before or after its engine's line.
QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

std::optional<quint64> unsignedOf(QByteArrayView v)
{
    // A minus sign has to be caught before the cast, which would turn -1 into
    // 18446744073709551615.
    if (v.startsWith('-'))
        return std::nullopt;
    const auto n = SysfsValue::decimal(v);
    return n ? std::optional<quint64>(quint64(*n)) : std::nullopt;
}

} // namespace

std::optional<DrmFdinfo> DrmFdinfoParser::parse(QByteArrayView text)
{
    if (text.isEmpty() || text.back() != '\n')
        return std::nullopt;
    DrmFdinfo info;
    bool hasClient = false;
    std::vector<std::pair<QByteArray, quint32>> capacities;
    constexpr QByteArrayView engineKey = "drm-engine-";
    constexpr QByteArrayView capacityKey = "drm-engine-capacity-";
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        const QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArrayView key = line.first(colon);
        const QByteArrayView value = trimmed(line.sliced(colon + 1));
        if (key == "drm-driver") {
            info.driver = value.toByteArray();
        } else if (key == "drm-client-id") {
            const auto id = unsignedOf(value);
            // The last drm-client-id line decides: an unreadable one also undoes an earlier good
            // one.
            hasClient = id.has_value();
            info.clientId = id.value_or(0);
        } else if (key == "drm-pdev") {
            info.pciAddress = value.toByteArray();
        } else if (key.startsWith(capacityKey)) {
            // This branch must stay ahead of the engineKey one, whose prefix these keys share:
            // there, a capacity line would be dropped for not ending in " ns". A capacity of 0 is
            // refused, as it later divides a busy time.
            const auto n = unsignedOf(value);
            if (n && *n > 0 && *n <= 1024 && key.size() > capacityKey.size())
                capacities.emplace_back(key.sliced(capacityKey.size()).toByteArray(), quint32(*n));
        } else if (key.startsWith(engineKey) && key.size() > engineKey.size()) {
            if (!value.endsWith(" ns"))
                continue;
            // "1234 ns" loses its last three characters and leaves "1234".
            const auto ns = unsignedOf(trimmed(value.chopped(3)));
            if (ns)
                info.engines.push_back({key.sliced(engineKey.size()).toByteArray(), *ns, 1});
        }
    }
    if (info.driver.isEmpty() || !hasClient)
        return std::nullopt;
    for (const auto& [name, capacity] : capacities) {
        for (DrmFdinfo::Engine& e : info.engines) {
            if (e.name == name)
                e.capacity = capacity;
        }
    }
    return info;
}
