// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The figures' fixed-pitch font: an installed fixed-pitch face even when
// the family asked for is not installed, and one size that fits every line.

#include "FixedFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

class tst_FixedFont : public QObject
{
    Q_OBJECT

private slots:
    void fallsBackToAnInstalledFixedFace_data();
    void fallsBackToAnInstalledFixedFace();
    void oneSizeFitsEveryLine();
};

void tst_FixedFont::fallsBackToAnInstalledFixedFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("not installed") << "No Such Family Vantora";
    QTest::newRow("proportional") << "DejaVu Sans";
    QTest::newRow("the system's") << QString();
}

void tst_FixedFont::fallsBackToAnInstalledFixedFace()
{
    QFETCH(QString, family);
    QFont preferred;
    if (!family.isEmpty())
        preferred.setFamilies({family});
    const QFont font = family.isEmpty() ? FixedFont::resolve() : FixedFont::resolve(preferred);
    QVERIFY2(QFontInfo(font).fixedPitch(), qPrintable(QFontInfo(font).family()));
    QVERIFY(QFontInfo(font).family() != family);
}

void tst_FixedFont::oneSizeFitsEveryLine()
{
    const FixedFont fixed;
    const QStringList lines{"Usage: 12.50%", "Used: 10.00 GiB  Free: 6.00 GiB  Total: 16.00 GiB",
                            "Used: 1023.99 GiB  Free: 1023.99 GiB  Total: 1023.99 GiB"};
    auto widest = [&](int size) {
        const QFontMetricsF metrics(fixed.sized(size));
        qreal out = 0;
        for (const QString& line : lines)
            out = std::max(out, metrics.horizontalAdvance(line));
        return out;
    };
    // Room for the longest line at 9 pixels but not at 10: 9 for all.
    const qreal room = (widest(9) + widest(10)) / 2;
    QCOMPARE(fixed.fittingPixelSize(lines, room, 11, 7), 9);
    QCOMPARE(fixed.fittingPixelSize(lines.mid(0, 2), room, 11, 7) > 9, true);
    QCOMPARE(fixed.fittingPixelSize(lines, 1e6, 11, 7), 11);
    QCOMPARE(fixed.fittingPixelSize(lines, 10, 11, 7), 7);
    QCOMPARE(fixed.sized(9).pixelSize(), 9);
    QCOMPARE(fixed.sized(9).family(), fixed.font().family());
}

QTEST_MAIN(tst_FixedFont)
#include "tst_fixedfont.moc"
