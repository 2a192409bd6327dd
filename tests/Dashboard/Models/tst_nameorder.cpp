// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The order of names in the interface menu, worked out without ICU for
// names of printable ASCII: it must be the collation's order exactly, the
// same as for the names that go to the collator.

#include "NameOrder.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>

// Checks NameOrder against a QCollator for US English that compares digits as numbers and heeds
// case. The collator is the yardstick: compareAscii must give the same sign for a table of chosen
// pairs, for each pair of printable characters and for a long random series. Names outside
// printable ASCII are instead sorted with a NameOrder object and compared with a sort by the
// collator. initTestCase sets up the shared collator, and Qt Test runs it before the other tests.
class tst_NameOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agreesWithTheCollation_data();
    void agreesWithTheCollation();
    void agreesOnManyNames();
    void otherNamesGoToTheCollator_data();
    void otherNamesGoToTheCollator();

private:
    int collated(const QString& a, const QString& b) const
    {
        return sign(m_collator.compare(a, b));
    }
    // Only the sign of a comparison has a meaning, so any size is brought to -1, 0 or 1: for 7 it
    // is 1 - 0 = 1, for -3 it is 0 - 1 = -1.
    static int sign(int order) { return (order > 0) - (order < 0); }

    // A fixed locale, so the expected order does not depend on the machine's language.
    QCollator m_collator{QLocale(QLocale::English, QLocale::UnitedStates)};
};

void tst_NameOrder::initTestCase()
{
    // Without this, eth10 would come before eth2, because 1 is less than 2.
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

void tst_NameOrder::agreesWithTheCollation_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");

    QTest::newRow("numbers") << "eth2"
                             << "eth10" << -1;
    // The first number decides, 2 before 10. The later 10 against 1 is not reached.
    QTest::newRow("several numbers") << "h2i10"
                                     << "h10i1" << -1;
    // Different names can compare as equal, so a sort needs a further rule to tell them apart.
    QTest::newRow("a number's leading zeros") << "veth01"
                                              << "veth1" << 0;
    QTest::newRow("zero and zeros") << "a0"
                                    << "a000" << 0;
    QTest::newRow("a longer number of zeros first") << "a0010"
                                                    << "a9" << 1;
    // The letters decide first, b before c. Case alone would put the capital A last.
    QTest::newRow("case after the letters") << "Ab"
                                            << "aC" << -1;
    QTest::newRow("lowercase first") << "veth1"
                                     << "Veth1" << -1;
    // The letters are equal, so the first difference in case decides and the second is ignored.
    QTest::newRow("the first case that differs") << "aB"
                                                 << "Ab" << -1;
    // The zeros count for nothing, 01 being 1, so the capital V decides and comes last.
    QTest::newRow("case against leading zeros") << "Veth1"
                                                << "veth01" << 1;
    QTest::newRow("a prefix first") << "eth"
                                    << "eth0" << -1;
    QTest::newRow("punctuation before digits") << "br-1"
                                               << "br0" << -1;
    QTest::newRow("digits before letters") << "wg9"
                                           << "wga" << -1;
    // The reverse of the character codes, where the hyphen comes first. The dollar row below is
    // another such case.
    QTest::newRow("underscore before hyphen") << "a_b"
                                              << "a-b" << -1;
    QTest::newRow("dollar after the other signs") << "a$"
                                                  << "a~" << 1;
    QTest::newRow("punctuation against a letter") << "a-b"
                                                  << "ab" << -1;
    QTest::newRow("the same") << "lo"
                              << "lo" << 0;
}

void tst_NameOrder::agreesWithTheCollation()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);

    // The table itself is held against the collator, so a wrong expectation fails here and not as
    // a fault of compareAscii.
    QCOMPARE(collated(a, b), order);
    QCOMPARE(sign(NameOrder::compareAscii(a, b)), order);
    // Swapping the names must turn the sign around, and leave a 0 as it is.
    QCOMPARE(sign(NameOrder::compareAscii(b, a)), -order);
}

void tst_NameOrder::agreesOnManyNames()
{
    // Every printable character against every other, with a letter of
    // another case after it, and a fixed series of names built from the
    // pieces that names are made of.
    for (char16_t p = 0x20; p < 0x7f; ++p) {
        // Both loops run from the space to the tilde: 95 characters, so 95 * 95 = 9025 pairs.
        for (char16_t q = 0x20; q < 0x7f; ++q) {
            // The last letters differ in case only, so they decide when p and q are the same, and
            // must not when p and q differ.
            const QString a = QStringLiteral("x") + QChar(p) + QStringLiteral("y");
            const QString b = QStringLiteral("x") + QChar(q) + QStringLiteral("Y");
            if (sign(NameOrder::compareAscii(a, b)) != collated(a, b))
                QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(a, b)));
        }
    }
    const QStringList pieces{u"e"_qs, u"E"_qs,  u"t"_qs,  u"T"_qs,  u"z"_qs,  u"0"_qs,   u"1"_qs,
                             u"9"_qs, u"10"_qs, u"00"_qs, u"01"_qs, u"99"_qs, u"100"_qs, u"-"_qs,
                             u"_"_qs, u"."_qs,  u" "_qs,  u"@"_qs,  u"$"_qs,  u"~"_qs,   u"+"_qs};
    // A fixed seed, so a failing pair turns up again in the next run.
    QRandomGenerator random(14);
    auto name = [&] {
        QString made;
        // The upper bound is left out, so a name has one to five pieces. Digit pieces that meet
        // form longer numbers: "00" and "10" make 0010.
        for (int n = random.bounded(1, 6); n > 0; --n)
            made += pieces[random.bounded(pieces.size())];
        return made;
    };
    for (int n = 0; n < 100000; ++n) {
        // Unrelated names mostly differ at the first piece. A shared start, from nothing up to the
        // whole of a, takes the comparison to later pieces and to names that are prefixes.
        const QString a = name();
        // Half of them alike at the start.
        const QString b =
            (random.bounded(2) ? a.left(random.bounded(a.size() + 1)) : QString()) + name();
        if (sign(NameOrder::compareAscii(a, b)) != collated(a, b))
            QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(a, b)));
    }
}

void tst_NameOrder::otherNamesGoToTheCollator_data()
{
    QTest::addColumn<QStringList>("names");

    QTest::newRow("an accented letter") << QStringList{u"wlan1"_qs, u"wl\u00e4n0"_qs, u"wlan0"_qs};
    // The tab is ASCII but not printable, so being below 0x80 is not enough for a name to be
    // compared without the collator.
    QTest::newRow("a tab") << QStringList{u"a\tb"_qs, u"a b"_qs, u"a2"_qs, u"a10"_qs};
}

void tst_NameOrder::otherNamesGoToTheCollator()
{
    QFETCH(QStringList, names);

    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), [this](const QString& a, const QString& b) {
        const int order = collated(a, b);
        // Names that collate as equal are ordered by their character codes, so there is one right
        // result to compare with.
        return order != 0 ? order < 0 : a < b;
    });
    NameOrder order;
    // std::sort takes its comparator by value and may copy it. The reference keeps this one object
    // in use throughout.
    std::sort(names.begin(), names.end(), std::ref(order));
    QCOMPARE(names, expected);
}

QTEST_GUILESS_MAIN(tst_NameOrder)
#include "tst_nameorder.moc"
