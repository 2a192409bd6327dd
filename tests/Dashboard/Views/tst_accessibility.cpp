// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader gets from the dashboard: the accessible tree of its
// window on fake readings, with every section, figure line, graph and
// processor column named, in fitting roles, with their values; and that
// nothing of it is worked out while no screen reader listens.

#include "DashboardWindow.h"
#include "FakeMachine.h"
#include "VantoraApp.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>

namespace {

constexpr quint64 GiB = 1024ull * 1024 * 1024;
const auto H = &Vantora::humanReadableBytes;

struct Node
{
    QAccessible::Role role;
    QString name;
    QString description;
    QStringList path; // the names of the named nodes above it
};

void walk(QAccessibleInterface* node, QStringList path, QList<Node>& out)
{
    if (!node || !node->isValid())
        return;
    const QString name = node->text(QAccessible::Name);
    out.append({node->role(), name, node->text(QAccessible::Description), path});
    if (!name.isEmpty())
        path.append(name);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), path, out);
}

QList<Node> tree(QWindow* window)
{
    QList<Node> out;
    walk(QAccessible::queryAccessibleInterface(window), {}, out);
    return out;
}

// The one node with that role and name; null when none or several.
const Node* find(const QList<Node>& nodes, QAccessible::Role role, const QString& name)
{
    const Node* found = nullptr;
    for (const Node& n : nodes) {
        if (n.role == role && n.name == name) {
            if (found)
                return nullptr;
            found = &n;
        }
    }
    return found;
}

QString dump(const QList<Node>& nodes)
{
    QString out;
    for (const Node& n : nodes)
        out += QStringLiteral("\n  %1 [%2] %3 | %4")
                   .arg(n.path.join(QLatin1String(" > ")))
                   .arg(static_cast<int>(n.role), 0, 16)
                   .arg(n.name, n.description);
    return out;
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

public:
    static void initMain()
    {
        VantoraApp::applyRendererChoice(QProcessEnvironment::systemEnvironment());
    }

private slots:
    void everyFigureHasANameAndAValue();
    void noTextsAreWorkedOutForNobody();
};

void tst_Accessibility::everyFigureHasANameAndAValue()
{
    FakeMachine m;
    m.setLoads({0, 0, 0, 0});
    m.setMemory(16 * GiB, 6 * GiB);
    m.setDisk(512 * GiB, 212 * GiB);
    m.setSwap(4 * GiB, 3 * GiB);
    m.addTraffic(QStringLiteral("eth0"), 0, 0);
    m.addDiskTraffic(QStringLiteral("sda"), 0, 0);
    m.addPressure(0, 0, 0);
    // Tall enough for the second row.
    DashboardWindow w(m.monitor.get(), QSize(1100, 1000));
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    // A screen reader starts listening.
    QAccessible::setActive(true);
    m.setLoads({10, 2.5, 0, 47.5});
    m.addTraffic(QStringLiteral("eth0"), 2048, 300);
    m.addDiskTraffic(QStringLiteral("sda"), 4096, 512);
    m.addPressure(3, 0, 12);
    QVERIFY(m.tick());

    const QList<Node> nodes = tree(&w.view);
    const QString all = dump(nodes);

    struct Expected
    {
        QAccessible::Role role;
        QString name;
        QString description;
        QString section;
    };
    const QString cpu = QStringLiteral("Overall CPU Usage");
    const QString net = QStringLiteral("Network Traffic");
    const QString used =
        "Used: " + H(10 * GiB) + "  Free: " + H(6 * GiB) + "  Total: " + H(16 * GiB);
    const QList<Expected> expected{
        {QAccessible::Grouping, cpu, {}, {}},
        {QAccessible::Heading, cpu, {}, cpu},
        {QAccessible::StaticText, "CPU Usage: 15.00%", {}, cpu},
        {QAccessible::Chart, cpu, "Overall CPU Usage, last 2 readings, now 15.00%, peak 15.00%",
         cpu},
        {QAccessible::Grouping, "Memory", {}, {}},
        {QAccessible::StaticText, used, {}, "Memory"},
        {QAccessible::Chart, "Memory", {}, "Memory"},
        {QAccessible::Grouping, "Disk", {}, {}},
        {QAccessible::Chart, "Disk", {}, "Disk"},
        {QAccessible::Grouping, "CPU Per Core", {}, {}},
        // A processor is read once: its number and value, then its history,
        // which leaves the value out.
        {QAccessible::Chart, "Processor 0: 10.00%", "Processor 0, last 2 readings, peak 10.00%",
         "CPU Per Core"},
        {QAccessible::Chart, "Processor 3: 47.50%", {}, "CPU Per Core"},
        {QAccessible::Grouping, net, {}, {}},
        {QAccessible::StaticText, "Download: " + H(2048) + "/s", {}, net},
        {QAccessible::Chart, "Download",
         "Download, last reading, now " + H(2048) + "/s download, peak " + H(2048) + "/s download",
         net},
        {QAccessible::StaticText, "Upload: " + H(300) + "/s", {}, net},
        {QAccessible::Chart, "Upload", {}, net},
        {QAccessible::Grouping, "Swap", {}, {}},
        {QAccessible::StaticText,
         "Used: " + H(GiB) + "  Free: " + H(3 * GiB) + "  Total: " + H(4 * GiB),
         {},
         "Swap"},
        {QAccessible::Chart, "Swap", "Swap, last 2 readings, now 25.00%, peak 25.00%", "Swap"},
        {QAccessible::Grouping, "Disk Activity", {}, {}},
        {QAccessible::StaticText,
         "Read: " + H(4096) + "/s  Write: " + H(512) + "/s",
         {},
         "Disk Activity"},
        {QAccessible::Chart, "Disk read",
         "Disk read, last 2 readings, now " + H(4096) + "/s read, peak " + H(4096) + "/s read",
         "Disk Activity"},
        {QAccessible::Chart, "Disk write", {}, "Disk Activity"},
        {QAccessible::Grouping, "Pressure", {}, {}},
        {QAccessible::StaticText, "CPU: 3%  Memory: 0%  I/O: 12%", {}, "Pressure"},
        {QAccessible::Chart, "CPU pressure", {}, "Pressure"},
        {QAccessible::Chart, "Memory pressure", {}, "Pressure"},
        {QAccessible::Chart, "I/O pressure", "I/O pressure, last reading, now 12.00%, peak 12.00%",
         "Pressure"},
    };
    for (const Expected& e : expected) {
        const Node* node = find(nodes, e.role, e.name);
        QVERIFY2(node, qPrintable(e.name + all));
        if (!e.description.isEmpty())
            QCOMPARE(node->description, e.description);
        if (!e.section.isEmpty())
            QVERIFY2(node->path.contains(e.section), qPrintable(e.name + all));
    }
    // The menu buttons at the titles' ends, named by what they choose.
    const std::pair<QString, QString> buttons[]{{"File system shown: /", "Disk"},
                                                {"Disks counted: All disks", "Disk Activity"}};
    for (const auto& [name, section] : buttons) {
        const Node* node = find(nodes, QAccessible::ButtonMenu, name);
        if (!node)
            node = find(nodes, QAccessible::PushButton, name);
        QVERIFY2(node && node->path.contains(section), qPrintable(name + all));
    }
    // Every graph and processor column is there, each with its description.
    int charts = 0;
    for (const Node& n : nodes) {
        if (n.role == QAccessible::Chart) {
            ++charts;
            // A processor's name carries its value after the graph's name,
            // and its description does not say it again.
            const QString graph = n.name.section(QLatin1Char(':'), 0, 0);
            const QString now =
                graph == n.name ? QStringLiteral(", now ") : QStringLiteral(", peak ");
            QVERIFY2(n.description.startsWith(graph + ", last 2 readings" + now) ||
                         n.description.startsWith(graph + ", last reading" + now),
                     qPrintable(n.description));
        }
        // The processors' labels say what their graphs' names say.
        QVERIFY2(!(n.role == QAccessible::StaticText && n.name.contains(QStringLiteral(" - "))),
                 qPrintable(n.name));
    }
    QCOMPARE(charts, 5 + 4 + 6);

    // A new reading is read when the reader comes back to it.
    m.setLoads({20, 20, 20, 20});
    QVERIFY(m.tick());
    const QList<Node> after = tree(&w.view);
    QVERIFY(find(after, QAccessible::StaticText, QStringLiteral("CPU Usage: 20.00%")));
    QVERIFY(find(after, QAccessible::Chart, QStringLiteral("Processor 3: 20.00%")));
    w.view.close();
    QAccessible::setActive(false);
}

void tst_Accessibility::noTextsAreWorkedOutForNobody()
{
    QVERIFY(!QAccessible::isActive());
    FakeMachine m;
    m.setLoads({0, 0});
    DashboardWindow w(m.monitor.get());
    QVERIFY(w.show());
    QVERIFY(m.published(1));
    m.setLoads({50, 50});
    QVERIFY(m.tick());
    for (const Node& n : tree(&w.view)) {
        if (n.role == QAccessible::Chart)
            QVERIFY2(n.description.isEmpty(), qPrintable(n.description));
    }
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
