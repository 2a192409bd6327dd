// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RemoteParts.h"

#include "RemoteDiskActivityPart.h"
#include "RemoteFrequencyPart.h"
#include "RemoteGpuPart.h"
#include "RemoteHeatPart.h"
#include "RemotePowerPart.h"
#include "RemotePressurePart.h"

// Builds one shared list of the part objects on the first call and returns it by reference;
// RemoteSystemReader's constructor walks it to add each part's source.
const std::vector<const RemotePart*>& RemoteParts::all()
{
    // Stateless, made once, never changed.
    static const RemoteDiskActivityPart diskActivity;
    static const RemotePressurePart pressure;
    static const RemoteHeatPart heat;
    static const RemoteFrequencyPart frequency;
    static const RemotePowerPart power;
    static const RemoteGpuPart gpu;
    // Bare addresses, owning nothing: a part added here must be static too, or its pointer would
    // dangle after the first call.
    static const std::vector<const RemotePart*> parts{&diskActivity, &pressure, &heat,
                                                      &frequency,    &power,    &gpu};
    return parts;
}
