// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's font against the size the dashboard's text was laid out
// for: how a font's size, in points or pixels, becomes the text scale, the
// bounds that keep an odd setting usable, and the scale following the
// application's font as it changes.

#include "DesktopFont.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class tst_DesktopFont : public QObject
{
    Q_OBJECT

private slots:
    void scaleOf_data();
    void scaleOf();
    void followsTheApplicationFont();
};

void tst_DesktopFont::scaleOf_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<double>("scale");

    auto points = [](double size) {
        QFont f;
        f.setPointSizeF(size);
        return f;
    };
    auto pixels = [](int size) {
        QFont f;
        f.setPixelSize(size);
        return f;
    };
    QTest::newRow("Qt's default, 9 points") << points(9) << 1.0;
    QTest::newRow("GNOME's Cantarell 11") << points(11) << 11 / 9.0;
    QTest::newRow("half as large again") << points(13.5) << 1.5;
    QTest::newRow("set in pixels") << pixels(24) << 2.0;
    QTest::newRow("tiny, held up") << points(3) << 0.75;
    QTest::newRow("huge, held down") << points(60) << 3.0;
}

void tst_DesktopFont::scaleOf()
{
    QFETCH(QFont, font);
    QFETCH(double, scale);
    QCOMPARE(DesktopFont::scaleOf(font), scale);
}

void tst_DesktopFont::followsTheApplicationFont()
{
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    QFont font = before;
    font.setPointSizeF(9);
    QGuiApplication::setFont(font);

    DesktopFont desktop;
    QCOMPARE(desktop.scale(), 1.0);
    QSignalSpy changed(&desktop, &DesktopFont::changed);
    font.setPointSizeF(18);
    QGuiApplication::setFont(font);
    QTRY_COMPARE(desktop.scale(), 2.0);
    QCOMPARE(desktop.font().pointSizeF(), 18.0);
    QCOMPARE(changed.size(), 1);
}

QTEST_MAIN(tst_DesktopFont)
#include "tst_desktopfont.moc"
