// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Contrast ratios as WCAG 2 computes them; the section dividers, derived
// from the palette, standing out from the window at 3:1 or more in light
// and dark themes; the graphs' own colours standing out from light and
// dark windows as well as the first sections' do; and the dashboard's
// theme in light, dark and high contrast: scroll bar handles at 3:1 against
// their track in each, and in high contrast text at 7:1 against its ground
// and outlines at 3:1 against the window.

#include "Contrast.h"
#include "DesktopContrast.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

namespace {

// The theme's graph colours by name, read from the dashboard's Theme.
QVariantMap graphColours()
{
    // The module is looked up under qrc:/, where the program's resources hold it. Without this
    // path the import fails, nothing is created and the caller gets an empty map.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The names on the left become the keys of the returned map. The graph colour test looks its
    // colours up by these words, so a renamed key fails its contains() check.
    component.setData("import QtQuick\nimport Vantora\nQtObject {\n"
                      "    readonly property var colours: ({\n"
                      "        green: Theme.green, orange: Theme.orange, pink: Theme.pink,\n"
                      "        purple: Theme.purple, blue: Theme.blue, teal: Theme.teal,\n"
                      "        indigo: Theme.indigo, brown: Theme.brown })\n"
                      "}",
                      QUrl());
    // create() gives null when the text doesn't compile or the import isn't found. The object is
    // the caller's to delete; declared after the engine, it goes before the engine does. toMap()
    // copies the colours out while both still exist.
    const std::unique_ptr<QObject> object(component.create());
    return object ? object->property("colours").toMap() : QVariantMap();
}

// The dark palette the app gives its window when the desktop prefers dark.
QPalette adwaitaDark()
{
    // setColor without a group sets the active, inactive and disabled colours alike. Roles not
    // named here keep what a default palette has.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x32, 0x32, 0x32));
    p.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
    p.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Button, QColor(0x32, 0x32, 0x32));
    p.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    // Mid is darker than the window and only about 1.18:1 against it. The high contrast row asks
    // 3:1 of the divider, so it passes only if the theme gives another mid than this one.
    p.setColor(QPalette::Mid, QColor(0x26, 0x26, 0x26));
    // The text of #f0f0f0 reaches only about 3.2:1 on this highlight, so high contrast has to
    // change at least one of the two to get to 7:1.
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    p.setColor(QPalette::HighlightedText, QColor(0xf0, 0xf0, 0xf0));
    return p;
}

// The theme's colours under a palette, with or without high contrast, and
// how opaque the style draws a scroll bar's handle.
QVariantMap themeColours(const QPalette& palette, bool high)
{
    // The palette belongs to the whole application and is set before the engine exists, so the
    // theme starts out with it. Both ways out of the function must put the default back, or the
    // next row would begin under this row's colours.
    QGuiApplication::setPalette(palette);
    // QML singletons live in their engine, so a new engine for each call keeps one row's theme
    // from reaching the next.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The scroll bar is a real one of the Basic style, because the handle's opacity is the style's
    // and not the theme's. AlwaysOn with a size below 1 keeps the handle shown without a pointer
    // over it. The colours are a binding, so they are worked out again when the theme changes
    // after creation.
    component.setData(
        "import QtQuick\nimport QtQuick.Controls.Basic\nimport Vantora\n"
        "QtObject {\n"
        "    readonly property ScrollBar bar: ScrollBar {\n"
        "        policy: ScrollBar.AlwaysOn; size: 0.5 }\n"
        "    readonly property var colours: ({\n"
        "        window: Theme.palette.window, windowText: Theme.palette.windowText,\n"
        "        base: Theme.palette.base, text: Theme.palette.text,\n"
        "        button: Theme.palette.button, buttonText: Theme.palette.buttonText,\n"
        "        highlight: Theme.palette.highlight,\n"
        "        highlightedText: Theme.palette.highlightedText,\n"
        "        secondaryText: Theme.secondaryText, frame: Theme.frame,\n"
        "        divider: Theme.palette.mid, boxOutline: Theme.boxOutline,\n"
        "        graphOutline: Theme.graphOutline, handle: Theme.scrollHandle,\n"
        "        handleOpacity: bar.contentItem.opacity })\n"
        "}",
        QUrl());
    const std::unique_ptr<QObject> object(component.create());
    // The module is loaded now; the theme follows the wish as it changes.
    auto* contrast =
        engine.singletonInstance<DesktopContrast*>(qmlTypeId("Vantora", 1, 0, "DesktopContrast"));
    // An empty map tells the test that the module or its singleton did not load; it checks for
    // that before it measures anything.
    if (!object || !contrast) {
        QGuiApplication::setPalette(QPalette());
        return {};
    }
    // The wish is set after the object exists and before its colours are read, so the reading
    // below also shows that the bindings follow a change.
    contrast->setHigh(high);
    // The colours have to be read before the default palette returns, since the theme's palette
    // may change along with the application's.
    const QVariantMap colours = object->property("colours").toMap();
    QGuiApplication::setPalette(QPalette());
    return colours;
}

// A light palette whose text is a soft gray, as some desktop themes have it.
QPalette softLight()
{
    // The gray text reaches about 4.7:1 on these grounds, (0.913 + 0.05) / (0.156 + 0.05):
    // readable, but short of the 7:1 that high contrast asks.
    QPalette p;
    for (const QPalette::ColorRole ground : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(ground, QColor(0xf6, 0xf5, 0xf4));
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(text, QColor(0x6e, 0x6e, 0x6e));
    // About 1.25:1 against the window, so this mid can't serve as the high contrast divider as it
    // stands.
    p.setColor(QPalette::Mid, QColor(0xdd, 0xdd, 0xdd));
    p.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    // White on this blue is about 3.8:1, again below 7:1.
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

} // namespace

// Qt Test runs each _data slot first and then calls the slot of the same name once per row. The
// first three tests give Contrast fixed colours; the last two load the QML module and measure what
// its Theme holds.
class tst_Contrast : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void dividerStandsOut_data();
    void dividerStandsOut();
    void strongShadesReachThreeToOne_data();
    void strongShadesReachThreeToOne();
    void newGraphColoursStandOutAsTheOthersDo_data();
    void newGraphColoursStandOutAsTheOthersDo();
    void themeStandsOut_data();
    void themeStandsOut();
};

// The column names and types must match the QFETCH lines in ratio(), which find the values by name
// while the test runs.
void tst_Contrast::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    // The largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21. The next row swaps the two colours
    // and expects the same, so the lighter one must go on top whichever comes first.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("the same") << QColor("#777777") << QColor("#777777") << 1.0;
    QTest::newRow("mid gray on white") << QColor("#767676") << QColor(Qt::white) << 4.54;
    QTest::newRow("Adwaita-dark's divider") << QColor("#262626") << QColor("#323232") << 1.18;
    // Half-transparent black over white is a mid gray.
    QTest::newRow("translucent, over the ground")
        << QColor::fromRgbF(0, 0, 0, 0.5) << QColor(Qt::white) << 3.98;
}

// A translucent first colour has to be laid over the second before measuring. Half black over
// white gives channels of 0.5, a luminance of about 0.214 and 1.05 / 0.264 = 3.98, where opaque
// black would give 21.
void tst_Contrast::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    // The expected values are rounded to two decimals, hence the margin.
    QVERIFY2(qAbs(Contrast::ratio(a, b) - expected) < 0.01,
             qPrintable(QString::number(Contrast::ratio(a, b))));
}

void tst_Contrast::dividerStandsOut_data()
{
    QTest::addColumn<QColor>("mid");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<bool>("unchanged");
    // This mid reaches about 2.27:1, (0.863 + 0.05) / (0.352 + 0.05), so the divider has to differ
    // from it.
    QTest::newRow("Fusion, light: mid already stands out")
        << QColor("#a0a0a0") << QColor(Qt::black) << QColor("#efefef") << false;
    // About 6.1:1, well over the limit, so the colour must come back as it went in.
    QTest::newRow("a strong mid is kept")
        << QColor("#595959") << QColor(Qt::black) << QColor("#efefef") << true;
    QTest::newRow("Adwaita-dark") << QColor("#262626") << QColor("#eeeeec") << QColor("#323232")
                                  << false;
    QTest::newRow("a dark test palette")
        << QColor("#55555a") << QColor("#e8e8ea") << QColor("#232326") << false;
    // Mid is the window's own white here, 1:1, so the contrast has to come from the text colour.
    QTest::newRow("high contrast, light")
        << QColor("#ffffff") << QColor(Qt::black) << QColor(Qt::white) << false;
}

void tst_Contrast::dividerStandsOut()
{
    QFETCH(QColor, mid);
    QFETCH(QColor, text);
    QFETCH(QColor, window);
    QFETCH(bool, unchanged);
    // The minimum is checked for every row, and the comparison with mid adds that a colour is
    // moved only when it has to be. QColor compares exactly, so even a rounding of a kept mid
    // would fail.
    const QColor divider = Contrast::atLeast(mid, text, window, 3.0);
    QVERIFY2(Contrast::ratio(divider, window) >= 3.0, qPrintable(divider.name()));
    QCOMPARE(divider == mid, unchanged);
}

// Eight shades on four windows make 32 rows. The shades are written out here and not read from the
// Theme, so a colour changed there has to be changed here too.
void tst_Contrast::strongShadesReachThreeToOne_data()
{
    QTest::addColumn<QColor>("shade");
    QTest::addColumn<QColor>("window");
    const QList<std::pair<const char*, QColor>> shades{
        {"green", QColor("#34c759")},  {"orange", QColor("#ff9500")}, {"pink", QColor("#ff375f")},
        {"purple", QColor("#af52de")}, {"blue", QColor("#0a84ff")},   {"teal", QColor("#30b0c7")},
        {"indigo", QColor("#7d7aff")}, {"brown", QColor("#a2845e")}};
    for (const auto& [name, shade] : shades) {
        QTest::addRow("%s, Fusion's light window", name) << shade << QColor("#efefef");
        QTest::addRow("%s, white window", name) << shade << QColor(Qt::white);
        QTest::addRow("%s, Adwaita-dark", name) << shade << QColor("#323232");
        QTest::addRow("%s, black window", name) << shade << QColor(Qt::black);
    }
}

void tst_Contrast::strongShadesReachThreeToOne()
{
    QFETCH(QColor, shade);
    QFETCH(QColor, window);
    // The graphs' ground: a fifth of #8e8e93 over the window.
    const QColor ground = QColor::fromRgbF(0x8e / 255.0, 0x8e / 255.0, 0x93 / 255.0, 0.2);
    // The opaque colour that is really behind the graph. Over white each channel is a fifth of the
    // ground and four fifths of 255: 0.2 x 142 + 0.8 x 255 is about 232, so roughly #e8e8e9; over
    // black it is about #1c1c1d. strongVariant gets the two layers apart, and its result is
    // measured against the mix.
    const QColor under = Contrast::over(ground, window);
    const QColor strong = Contrast::strongVariant(shade, ground, window, 3.0);
    QVERIFY2(Contrast::ratio(strong, under) >= 3.0,
             qPrintable(QStringLiteral("%1 on %2: %3")
                            .arg(strong.name(), under.name())
                            .arg(Contrast::ratio(strong, under))));
    // The same hue, within rounding; darker on a light ground, lighter on
    // a dark one; unchanged when the shade stands out already.
    QVERIFY2(qAbs(strong.hsvHueF() - shade.hsvHueF()) < 0.01,
             qPrintable(strong.name() + QStringLiteral(" from ") + shade.name()));
    // Names are compared and not colours, so differences smaller than an 8-bit step don't count.
    // At a luminance of about 0.18 black and white stand out equally, 0.23 / 0.05 = 4.6 and 1.05 /
    // 0.23 = 4.6. Above it darkening the shade gives more room, below it lightening does.
    if (Contrast::ratio(shade, under) >= 3.0)
        QCOMPARE(strong.name(), shade.name());
    else if (Contrast::luminance(under) > 0.18)
        QVERIFY(Contrast::luminance(strong) < Contrast::luminance(shade));
    else
        QVERIFY(Contrast::luminance(strong) > Contrast::luminance(shade));
}

// Three colours on four windows, twelve rows. The names are keys of the map that graphColours()
// returns.
void tst_Contrast::newGraphColoursStandOutAsTheOthersDo_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("window");
    const QList<std::pair<const char*, QColor>> windows{
        {"Fusion, light", QColor("#efefef")},
        {"Adwaita, light", QColor("#f6f5f4")},
        {"a dark test palette", QColor("#232326")},
        {"Adwaita-dark", QColor("#353535")},
    };
    // Swap, disk activity and pressure.
    for (const char* colour : {"teal", "indigo", "brown"})
        for (const auto& [name, window] : windows)
            QTest::addRow("%s on %s", colour, name) << QString::fromLatin1(colour) << window;
}

// The bar is relative: a colour need not reach a fixed ratio, only that of the weakest of the five
// older colours on the same window. A change to one of those five therefore moves the limit as
// well.
void tst_Contrast::newGraphColoursStandOutAsTheOthersDo()
{
    QFETCH(QString, colour);
    QFETCH(QColor, window);
    const QVariantMap colours = graphColours();
    QVERIFY(colours.contains(colour));
    // The weakest of CPU, memory, disk, processors and network on that window.
    double weakest = 21.0;
    // The search starts from 21, the highest ratio possible, so the first colour sets the minimum.
    // A missing name would give an invalid colour and a meaningless limit, hence the check on
    // each.
    for (const char* first : {"green", "orange", "pink", "purple", "blue"}) {
        QVERIFY(colours.contains(QLatin1String(first)));
        weakest = std::min(weakest, Contrast::ratio(colours[first].value<QColor>(), window));
    }
    const QColor shade = colours[colour].value<QColor>();
    QVERIFY2(Contrast::ratio(shade, window) >= weakest,
             qPrintable(QStringLiteral("%1: %2 against %3")
                            .arg(shade.name())
                            .arg(Contrast::ratio(shade, window))
                            .arg(weakest)));
    // Not one of the others either.
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        if (it.key() != colour)
            QVERIFY2(it.value().value<QColor>() != shade, qPrintable(it.key()));
}

// Each palette comes without and with high contrast. A default QPalette stands for light: setting
// it gives the application the platform's own colours, so those rows measure what the platform
// supplies.
void tst_Contrast::themeStandsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("high");
    QTest::newRow("light") << QPalette() << false;
    QTest::newRow("dark") << adwaitaDark() << false;
    QTest::newRow("high contrast, light") << QPalette() << true;
    QTest::newRow("high contrast, dark") << adwaitaDark() << true;
    QTest::newRow("soft gray text") << softLight() << false;
    QTest::newRow("high contrast, soft gray text") << softLight() << true;
}

void tst_Contrast::themeStandsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, high);
    const QVariantMap colours = themeColours(palette, high);
    QVERIFY(!colours.isEmpty());
    const auto colour = [&](const char* name) { return colours.value(name).value<QColor>(); };
    // The handle as it is seen: at the style's opacity over the window.
    QColor handle = colour("handle");
    // A handle of opacity 0 would be hidden, and there would be nothing to measure. The opacity
    // then replaces the colour's alpha, and ratio() blends it with the window.
    QVERIFY(colours.value("handleOpacity").toDouble() > 0);
    handle.setAlphaF(colours.value("handleOpacity").toDouble());

    // One measurement: shade drawn on ground must reach minimum to 1.
    struct Pair
    {
        const char* name;
        QColor shade;
        QColor ground;
        double minimum;
    };
    QList<Pair> pairs{{"scroll bar handle", handle, colour("window"), 3}};
    // Texts and outlines are measured only in high contrast. In the plain soft gray row the 4.7:1
    // text is therefore not held to 7:1; only the handle is checked there.
    if (high) {
        pairs += {
            {"window text", colour("windowText"), colour("window"), 7},
            {"text", colour("text"), colour("base"), 7},
            {"button text", colour("buttonText"), colour("button"), 7},
            {"highlighted text", colour("highlightedText"), colour("highlight"), 7},
            {"secondary text", colour("secondaryText"), colour("window"), 7},
            {"frame", colour("frame"), colour("window"), 3},
            {"divider and menu border", colour("divider"), colour("window"), 3},
            {"box outline", colour("boxOutline"), colour("window"), 3},
            {"graph outline", colour("graphOutline"), colour("window"), 3},
        };
    }
    // QVERIFY2 leaves the test at the first pair that falls short, so later pairs of that row go
    // unreported. The message gives the shade with its alpha, which matters for the handle.
    for (const Pair& pair : pairs) {
        const double ratio = Contrast::ratio(pair.shade, pair.ground);
        QVERIFY2(ratio >= pair.minimum,
                 qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                .arg(QLatin1String(pair.name), pair.shade.name(QColor::HexArgb),
                                     pair.ground.name())
                                .arg(ratio, 0, 'f', 2)));
    }
}

// The palette calls and the scroll bar need a GUI application, which this makes before the first
// slot runs. The moc file is included below because the class is declared in this source file.
QTEST_MAIN(tst_Contrast)
#include "tst_contrast.moc"
