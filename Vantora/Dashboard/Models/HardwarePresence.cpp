// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HardwarePresence.h"

#include "FrequencySampler.h"
#include "GpuSampler.h"
#include "HeatSampler.h"
#include "MonitorViewModel.h"
#include "PowerSampler.h"

// Keeps four flags for the hardware the monitor's samplers report as present. A change of view or
// of its monitor leads to followMonitor(), which swaps the sampler connections and reads at once;
// from then on each snapshotChanged of the four samplers runs read().
HardwarePresence::~HardwarePresence()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
}

void HardwarePresence::setView(MonitorViewModel* view)
{
    if (view == m_view)
        return;
    // Otherwise the former view's monitor changes would still call followMonitor(). On the first
    // call the handle is empty and this does nothing.
    disconnect(m_monitorConnection);
    m_view = view;
    if (m_view)
        m_monitorConnection = connect(m_view, &MonitorViewModel::monitorChanged, this,
                                      &HardwarePresence::followMonitor);
    followMonitor();
    emit viewChanged();
}

void HardwarePresence::followMonitor()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (Vantora* monitor = m_view ? m_view->monitor() : nullptr) {
        const SectionSampler* samplers[] = {
            monitor->section<HeatSampler>(), monitor->section<PowerSampler>(),
            monitor->section<GpuSampler>(), monitor->section<FrequencySampler>()};
        for (const SectionSampler* s : samplers)
            m_connections.append(
                connect(s, &SectionSampler::snapshotChanged, this, &HardwarePresence::read));
    }
    // Runs without a monitor too, which turns all the flags false; with one, its present state is
    // taken without waiting for the next snapshot.
    read();
}

void HardwarePresence::read()
{
    Vantora* monitor = m_view ? m_view->monitor() : nullptr;
    const bool temperatures = monitor && monitor->section<HeatSampler>()->snapshot().present;
    const bool power = monitor && monitor->section<PowerSampler>()->snapshot().present;
    const bool gpu = monitor && monitor->section<GpuSampler>()->snapshot().present;
    const bool frequency = monitor && monitor->section<FrequencySampler>()->snapshot().present;
    if (temperatures == m_temperatures && power == m_power && gpu == m_gpu &&
        frequency == m_frequency)
        return;
    // All four are stored before the one signal they share, so a slot never sees a mix of old and
    // new flags.
    m_temperatures = temperatures;
    m_power = power;
    m_gpu = gpu;
    m_frequency = frequency;
    emit changed();
}
