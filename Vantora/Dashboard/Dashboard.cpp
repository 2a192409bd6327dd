/*
 * Adapts the loosely typed values that QML passes to the typed scale calculation in DashboardMath,
 * and looks up the fixed-pitch font family once, at construction.
 */
#include "Dashboard.h"

#include "DashboardMath.h"

#include <QFontDatabase>
#include <QJSValue>
#include <QSequentialIterable>

Dashboard::Dashboard(QObject* parent)
    : QObject(parent),
      m_monospaceFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family())
{}

double Dashboard::computedMax(const QVariant& samples, const QVariant& fixedMax)
{
    std::optional<double> fixed;
    if (fixedMax.isValid() && !fixedMax.isNull())
        fixed = fixedMax.toDouble();

    QList<double> values;
    // A QML array can arrive wrapped in a QJSValue, so it is unwrapped before its type is tested.
    const QVariant list = samples.metaType() == QMetaType::fromType<QJSValue>()
                              ? samples.value<QJSValue>().toVariant()
                              : samples;
    // A value that is neither kind of list leaves values empty, which gives 1 unless fixedMax is
    // set.
    if (list.metaType() == QMetaType::fromType<QList<double>>()) {
        values = list.value<QList<double>>();
    } else if (list.canConvert<QVariantList>()) {
        for (const QVariant& v : list.value<QSequentialIterable>())
            values.append(v.toDouble());
    }
    return DashboardMath::computedMax(values, fixed);
}
