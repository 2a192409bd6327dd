// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Troubles said once a spell on stderr, each kind apart from the others,
// and nothing from a category whose warnings are switched off.

#include "OutputCapture.h"
#include "SaidOnce.h"

#include <QLoggingCategory>
#include <QTest>

class tst_SaidOnce : public QObject
{
    Q_OBJECT

private slots:
    void eachKindIsSaidOnceASpell_data();
    void eachKindIsSaidOnceASpell();
    void aSilencedCategorySaysNothing();
};

void tst_SaidOnce::eachKindIsSaidOnceASpell_data()
{
    // Space-separated events: "a!" kind a fails, "a+" it recovers; and the
    // kinds whose line is said, in order.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("said");

    QTest::newRow("failing on and on") << "a! a! a!"
                                       << "a";
    QTest::newRow("kinds apart") << "a! b! a! b!"
                                 << "a b";
    QTest::newRow("again after a recovery") << "a! a+ a! a!"
                                            << "a a";
    QTest::newRow("one kind's recovery leaves the other alone") << "a! b! b+ a! b!"
                                                                << "a b b";
    QTest::newRow("a recovery with no failure") << "a+ a! a+ a+ a!"
                                                << "a a";
}

void tst_SaidOnce::eachKindIsSaidOnceASpell()
{
    QFETCH(QString, events);
    QFETCH(QString, said);

    QLoggingCategory category("vantora.test.saidonce");
    SaidOnce saying(category);
    OutputCapture err(stderr);
    QVERIFY(err.capturing());
    for (const QString& event : events.split(u' ')) {
        const QString kind = event.left(1);
        if (event.endsWith(u'!')) {
            saying.fail(kind, kind + QStringLiteral(" went wrong"));
            QVERIFY(saying.failing(kind));
        } else {
            saying.recover(kind);
            QVERIFY(!saying.failing(kind));
        }
    }
    QByteArray expected;
    for (const QString& kind : said.split(u' '))
        expected += kind.toUtf8() + " went wrong\n";
    QCOMPARE(err.text(), expected);
}

void tst_SaidOnce::aSilencedCategorySaysNothing()
{
    QLoggingCategory category("vantora.test.silenced");
    category.setEnabled(QtWarningMsg, false);
    SaidOnce saying(category);
    OutputCapture err(stderr);
    QVERIFY(err.capturing());
    QVERIFY(saying.fail(QStringLiteral("a"), QStringLiteral("a went wrong")));
    QVERIFY(!saying.fail(QStringLiteral("a"), QStringLiteral("a went wrong")));
    QCOMPARE(err.text(), QByteArray());
}

QTEST_GUILESS_MAIN(tst_SaidOnce)
#include "tst_saidonce.moc"
