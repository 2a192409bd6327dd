// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Credentials: the Authorization header each kind sends, what cannot be
// sent, and the bytes kept in the secret service read back, or refused
// when they are not credentials of the kind the settings say.

#include "Credentials.h"

#include <QTest>

// Drives Credentials from three sides: the header or the refusal for a value built in code, a
// round trip through the stored bytes, and stored bytes that must be refused. Qt Test calls a slot
// ending in _data first, then runs the slot named without that ending once per row, which takes
// its columns with QFETCH. The metatype declared here lets a Credentials value be such a column.
// The slots share no state, so their order does not matter.
Q_DECLARE_METATYPE(Credentials)

class tst_Credentials : public QObject
{
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void keptAndReadBack();
    void secretsNotOfTheKind_data();
    void secretsNotOfTheKind();
};

void tst_Credentials::header_data()
{
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<QByteArray>("authorization"); // empty: none sent
    QTest::addColumn<QString>("problem");

    using Kind = Credentials::Kind;
    QTest::newRow("none") << Credentials{} << QByteArray() << QString();
    // RFC 7617's example, and a password with a colon and UTF-8 in it.
    QTest::newRow("password") << Credentials{Kind::Password, "Aladdin", "open sesame"}
                              << QByteArray("Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==") << QString();
    // The base64 is taken over UTF-8: "a:b:é" is the bytes 61 3a 62 3a c3 a9, giving YTpi and then
    // OsOp.
    QTest::newRow("password with a colon") << Credentials{Kind::Password, "a", "b:\u00e9"}
                                           << QByteArray("Basic YTpiOsOp") << QString();
    QTest::newRow("empty password")
        << Credentials{Kind::Password, "a", ""} << QByteArray("Basic YTo=") << QString();
    QTest::newRow("token") << Credentials{Kind::Token, {}, "tok-123.ab_c~+/="}
                           << QByteArray("Bearer tok-123.ab_c~+/=") << QString();
    QTest::newRow("no user name") << Credentials{Kind::Password, "", "x"} << QByteArray()
                                  << "no user name given";
    // Basic splits at the first colon, so "a:b" with "x" would be read as user "a" with the
    // password "b:x".
    QTest::newRow("colon in the user name") << Credentials{Kind::Password, "a:b", "x"}
                                            << QByteArray() << "a user name cannot hold \":\"";
    QTest::newRow("no token") << Credentials{Kind::Token, {}, ""} << QByteArray()
                              << "no token given";
    // A line break would end the header and start another.
    QTest::newRow("token with a line break")
        << Credentials{Kind::Token, {}, "tok\r\nX-Evil: 1"} << QByteArray()
        << "the token holds a space or a character that cannot be sent";
    QTest::newRow("token with a space")
        << Credentials{Kind::Token, {}, "tok 1"} << QByteArray()
        << "the token holds a space or a character that cannot be sent";
}

void tst_Credentials::header()
{
    QFETCH(Credentials, credentials);
    QFETCH(QByteArray, authorization);
    QFETCH(QString, problem);
    QCOMPARE(credentials.problem(), problem);
    // A row with a problem checks the message alone; its empty header column is not compared.
    if (problem.isEmpty())
        QCOMPARE(credentials.authorization(), authorization);
}

void tst_Credentials::keptAndReadBack()
{
    using Kind = Credentials::Kind;
    // The quote, line break and brace in the password must survive being written into JSON and
    // read out again.
    for (const Credentials& c : {Credentials{Kind::Password, "alice", "pa:ss w\u00f6rd\n\"}"},
                                 Credentials{Kind::Token, {}, "tok-123"}}) {
        QCOMPARE(Credentials::fromSecret(c.kind, c.toSecret()), c);
        QCOMPARE(Credentials::kindNamed(Credentials::kindName(c.kind)), c.kind);
    }
    // A name that belongs to no kind falls back to None.
    QCOMPARE(Credentials::kindNamed("basic"), Kind::None);
}

void tst_Credentials::secretsNotOfTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("secret");

    using Kind = Credentials::Kind;
    QTest::newRow("token read as a password")
        << int(Kind::Password) << QByteArray("{\"token\":\"t\"}");
    QTest::newRow("password read as a token")
        << int(Kind::Token) << QByteArray("{\"user\":\"a\",\"password\":\"b\"}");
    QTest::newRow("not JSON") << int(Kind::Token) << QByteArray("hunter2");
    QTest::newRow("a number for a token") << int(Kind::Token) << QByteArray("{\"token\":5}");
    // The JSON escapes decode to a real CR and LF, so this is caught only by checking the token
    // after parsing, not the raw bytes.
    QTest::newRow("a token that cannot be sent")
        << int(Kind::Token) << QByteArray("{\"token\":\"a\\r\\nb\"}");
    // Kind::None has no secret to read, so even a well-formed empty object is refused.
    QTest::newRow("none") << int(Kind::None) << QByteArray("{}");
}

void tst_Credentials::secretsNotOfTheKind()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, secret);
    QVERIFY(!Credentials::fromSecret(Credentials::Kind(kind), secret));
}

QTEST_GUILESS_MAIN(tst_Credentials)
#include "tst_credentials.moc"
