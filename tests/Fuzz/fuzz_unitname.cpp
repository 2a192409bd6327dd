// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds arbitrary bytes to the unit name reader. Beyond the sanitizers' own
// checks: undoing the escapes never lengthens a name of ASCII, app IDs come
// only from "app-" units and are never empty, and the same name always
// gives the same IDs.

#include "UnitName.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView name(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool ascii = true;
    for (const char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && UnitName::unescaped(name).size() > name.size())
        std::abort();
    const QStringList ids = UnitName::appIds(name);
    if (!ids.isEmpty() && !name.startsWith("app-"))
        std::abort();
    for (const QString& id : ids)
        if (id.isEmpty())
            std::abort();
    if (UnitName::appIds(name) != ids)
        std::abort();
    return 0;
}
