#pragma once

#include <QObject>

// A section of the monitor that publishes one snapshot of its figures:
// each publish that changes it ends with one snapshotChanged(), which the monitor holds back while
// it puts a past in, to announce once after.
class SectionSampler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Emits snapshotChanged(); the monitor's to call, after a publish.
    void announce() { emit snapshotChanged(); }

signals:
    void snapshotChanged();
};
