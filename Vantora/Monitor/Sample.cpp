#include "Sample.h"

#include "RandomUuid.h"

Sample::Sample(TimePoint timestamp, double value)
    : m_id(RandomUuid::create()), m_timestamp(timestamp), m_value(value)
{}

QDateTime Sample::timestampDateTime() const
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_timestamp.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC);
}
