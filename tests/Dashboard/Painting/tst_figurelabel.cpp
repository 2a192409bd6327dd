// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// FigureLabel, the dashboard's line of changing figures, against Qt's Text:
// the same size and the same pixels for the lines the dashboard shows, in
// its fixed-pitch font (laid out from kept glyphs) and in a proportional
// one (Qt's text layout); shrinking and eliding lines that do not fit.

#include "FigureLabel.h"
#include "FixedFont.h"
#include "VantoraApp.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

class tst_FigureLabel : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void drawsLikeText_data();
    void drawsLikeText();
    void aLineTooWideShrinksOrElides();
    void wrappedLinesKeepTheirRoom();

private:
    // The two items side by side' images, made from the same properties.
    QImage draw(const QString& type, const QString& properties, QSize size, QSizeF* implicit);
};

QImage tst_FigureLabel::draw(const QString& type, const QString& properties, QSize size,
                             QSizeF* implicit)
{
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setColor(Qt::white);
    QQmlComponent component(view.engine());
    component.setData(
        QStringLiteral("import QtQuick\nimport Vantora\n%1 { %2 }").arg(type, properties).toUtf8(),
        QUrl());
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
    if (!item) {
        qWarning() << component.errors();
        return {};
    }
    item->setParentItem(view.contentItem());
    *implicit = QSizeF(item->implicitWidth(), item->implicitHeight());
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return {};
    return view.grabWindow().convertToFormat(QImage::Format_RGB32);
}

void tst_FigureLabel::drawsLikeText_data()
{
    QTest::addColumn<QString>("common"); // properties both items take
    QTest::addColumn<QString>("textOnly");
    QTest::addColumn<QString>("labelOnly");

    const QString fixed =
        QStringLiteral("font.family: \"%1\"; ").arg(FixedFont::resolve().family());
    QTest::newRow("usage, fixed pitch, padded")
        << fixed + "font.pixelSize: 11; leftPadding: 8; text: \"Usage: 13.40%\""
        << ""
        << "";
    QTest::newRow("capacities, fixed pitch")
        << fixed + "font.pixelSize: 11; leftPadding: 8; width: 340; "
                   "text: \"Used: 800.75 MiB  Free: 22.75 GiB  Total: 23.53 GiB\""
        << ""
        << "";
    QTest::newRow("processor label, centred")
        << fixed + "font.pixelSize: 12; x: 2; y: 2; width: 120; text: \"11 - 100.00%\""
        << "horizontalAlignment: Text.AlignHCenter"
        << "horizontalAlignment: Qt.AlignHCenter";
    QTest::newRow("rate, proportional")
        << QStringLiteral("font.pixelSize: 11; leftPadding: 8; text: \"Download: 1.25 KiB/s\"")
        << ""
        << "";
    // Wrapped between fields where Text's word wrap breaks too.
    QTest::newRow("capacities wrapped, fixed pitch")
        << fixed + "font.pixelSize: 11; leftPadding: 8; width: 248; "
                   "text: \"Used: 800.75 MiB  Free: 22.75 GiB  Total: 23.53 GiB\""
        << "wrapMode: Text.WordWrap"
        << "wrapAt: \"  \"";
    QTest::newRow("pressure wrapped twice, proportional")
        << QStringLiteral("font.pixelSize: 14; leftPadding: 8; width: 120; "
                          "text: \"CPU: 12.50%  Memory: 3.00%  I/O: 40.00%\"")
        << "wrapMode: Text.WordWrap"
        << "wrapAt: \"  \"";
    QTest::newRow("characters the fixed font may lack")
        << fixed + "font.pixelSize: 11; text: \"Used: 1\u202f234,5 Mio → ∞\""
        << ""
        << "";
}

void tst_FigureLabel::drawsLikeText()
{
    QFETCH(QString, common);
    QFETCH(QString, textOnly);
    QFETCH(QString, labelOnly);

    QSizeF textSize, labelSize;
    const QImage text =
        draw(QStringLiteral("Text"), common + "; textFormat: Text.PlainText; " + textOnly,
             QSize(360, 60), &textSize);
    const QImage label =
        draw(QStringLiteral("FigureLabel"), common + "; " + labelOnly, QSize(360, 60), &labelSize);
    QVERIFY(!text.isNull() && !label.isNull());
    QCOMPARE(labelSize, textSize);
    if (label != text) {
        text.save(QStringLiteral("figurelabel-text.png"));
        label.save(QStringLiteral("figurelabel-label.png"));
    }
    QVERIFY2(label == text, "the pixels differ: see figurelabel-*.png");
}

void tst_FigureLabel::aLineTooWideShrinksOrElides()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Vantora\nFigureLabel { font.pixelSize: 11 }", QUrl());
    std::unique_ptr<QQuickItem> label(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY(label);
    const QString line = QStringLiteral("Used: 1023.99 MiB  Free: 1023.99 GiB  Total: 1023.99 GiB");
    label->setProperty("text", line);
    const qreal natural = label->implicitWidth();
    label->setWidth(natural / 2);
    QCOMPARE(label->property("drawnPixelSize").toReal(), 11.0); // neither shrinks nor cuts

    label->setProperty("shrinkToFit", true);
    label->setProperty("minimumPixelSize", 7);
    QCOMPARE(label->property("drawnPixelSize").toReal(), 7.0); // as small as allowed
    label->setWidth(natural);
    QCOMPARE(label->property("drawnPixelSize").toReal(), 11.0); // room again
    QCOMPARE(label->implicitWidth(), natural);
    QCOMPARE(label->property("text").toString(), line);
}

void tst_FigureLabel::wrappedLinesKeepTheirRoom()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\nimport Vantora\nFigureLabel { "
                                     "font.family: \"%1\"; font.pixelSize: 11; "
                                     "wrapAt: \"  \"; width: 150; text: \"Usage: 1.00%\" }")
                          .arg(FixedFont::resolve().family())
                          .toUtf8(),
                      QUrl());
    std::unique_ptr<FigureLabel> label(qobject_cast<FigureLabel*>(component.create()));
    QVERIFY(label);
    QCOMPARE(label->lineCount(), 1);
    const qreal lineHeight = label->implicitHeight();

    // One field a line: two of them are wider than the item.
    label->setText(QStringLiteral("Used: 1.00 GiB  Free: 2.00 GiB  Total: 3.00 GiB"));
    QCOMPARE(label->lineCount(), 3);
    // Other figures of the same shape break at the same places, and draw
    // as a label given them first does.
    const QString others = QStringLiteral("Used: 9.87 GiB  Free: 6.54 GiB  Total: 3.21 GiB");
    label->setText(others);
    std::unique_ptr<FigureLabel> fresh(qobject_cast<FigureLabel*>(component.create()));
    fresh->setText(others);
    QCOMPARE(label->glyphRuns(), fresh->glyphRuns());
    QCOMPARE(fresh->lineCount(), 3);
    const qreal threeLines = label->implicitHeight();
    QVERIFY(threeLines > 2.5 * lineHeight && threeLines <= 3 * lineHeight);
    // A shorter text keeps the room, so the item does not shrink and grow
    // again as a figure loses and gains a digit...
    label->setText(QStringLiteral("Used: 1.00 GiB  Free: 2.00 GiB"));
    QCOMPARE(label->lineCount(), 3);
    QCOMPARE(label->implicitHeight(), threeLines);
    // ...until the font or the width changes.
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    QCOMPARE(label->lineCount(), 2);
    label->setWidth(400);
    QCOMPARE(label->lineCount(), 1);
    // Room for more lines than its own, to line up with another label.
    const qreal oneLine = label->implicitHeight();
    label->setMinimumLineCount(2);
    QCOMPARE(label->lineCount(), 1);
    QVERIFY(label->implicitHeight() > 1.5 * oneLine && label->implicitHeight() <= 2 * oneLine);

    // A word wider than the item alone is shrunk as far as it must be,
    // after breaking the line at its spaces.
    label->setMinimumLineCount(1);
    label->setProperty("shrinkToFit", true);
    label->setProperty("minimumPixelSize", 7);
    label->setWidth(50);
    label->setText(QStringLiteral("Not available on this system"));
    QVERIFY(label->drawnPixelSize() < 10);
    QVERIFY(label->drawnPixelSize() >= 7);
    QVERIFY(label->lineCount() >= 4);
    for (const QGlyphRun& run : label->glyphRuns()) {
        const QRectF r = run.boundingRect();
        QVERIFY(r.left() >= 0 && r.right() <= 50);
    }
}

QTEST_MAIN(tst_FigureLabel)
#include "tst_figurelabel.moc"
