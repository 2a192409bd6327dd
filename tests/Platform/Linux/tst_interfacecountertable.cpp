// InterfaceCounterTable over hand-built getifaddrs() lists: which entries
// count, how names are kept and how counters of one name add up.

#include "InterfaceCounterTable.h"

#include <QTest>

#include <ifaddrs.h>
#include <linux/if_link.h>
#include <sys/socket.h>

#include <vector>

namespace {

constexpr int noAddress = -1;

// One entry of the interface list as the test describes it.
struct Entry
{
    const char* name = nullptr;
    int family = AF_PACKET; // or noAddress
    bool hasStats = true;
    quint32 rx = 0;
    quint32 tx = 0;
};

Entry link(const char* name, quint32 rx, quint32 tx)
{
    return {name, AF_PACKET, true, rx, tx};
}

// Builds the list that getifaddrs() would hand out, keeping its storage.
class InterfaceList
{
public:
    explicit InterfaceList(const QList<Entry>& entries)
        : m_nodes(entries.size()), m_stats(entries.size()), m_addresses(entries.size())
    {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            ifaddrs& node = m_nodes[i];
            node.ifa_name = const_cast<char*>(e.name);
            node.ifa_next = i + 1 < entries.size() ? &m_nodes[i + 1] : nullptr;
            if (e.family != noAddress) {
                m_addresses[i].ss_family = static_cast<sa_family_t>(e.family);
                node.ifa_addr = reinterpret_cast<sockaddr*>(&m_addresses[i]);
            }
            if (e.hasStats) {
                m_stats[i].rx_bytes = e.rx;
                m_stats[i].tx_bytes = e.tx;
                m_stats[i].rx_packets = 7; // neighbours that must not be read
                m_stats[i].tx_packets = 9;
                node.ifa_data = &m_stats[i];
            }
        }
    }
    const ifaddrs* first() const { return m_nodes.empty() ? nullptr : &m_nodes.front(); }

private:
    std::vector<ifaddrs> m_nodes;
    std::vector<rtnl_link_stats> m_stats;
    std::vector<sockaddr_storage> m_addresses;
};

// "name rx tx" per interface, sorted, for readable comparisons.
QStringList describe(const InterfaceCounters& counters)
{
    QStringList out;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        out << QStringLiteral("%1 %2 %3").arg(it.key()).arg(it.value().rx).arg(it.value().tx);
    out.sort();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(QList<Entry>)

class tst_InterfaceCounterTable : public QObject
{
    Q_OBJECT

private slots:
    void countsLinkEntriesByName_data();
    void countsLinkEntriesByName();
    void noListReadsAsNoInterfaces();
};

void tst_InterfaceCounterTable::countsLinkEntriesByName_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("lo and lo0 left out, lo1 and lo0x counted")
        << QList<Entry>{link("lo", 500, 500), link("lo0", 600, 600), link("lo1", 1, 2),
                        link("lo0x", 3, 4), link("eth0", 5, 6)}
        << QStringList{"eth0 5 6", "lo0x 3 4", "lo1 1 2"};
    QTest::newRow("only loopback")
        << QList<Entry>{link("lo0", 1, 1), link("lo", 2, 2)} << QStringList{};
    QTest::newRow("names kept exactly")
        << QList<Entry>{link("LO", 1, 1), link("Lo0", 2, 2), link(" eth0", 3, 3),
                        link("eth0", 4, 4), link("wlan-\xc3\xa9t\xc3\xa9", 5, 5)}
        << QStringList{" eth0 3 3", "LO 1 1", "Lo0 2 2", "eth0 4 4",
                       QString::fromUtf8("wlan-\xc3\xa9t\xc3\xa9 5 5")};
    QTest::newRow("same name summed")
        << QList<Entry>{link("bond0", 100, 200), link("eth0", 1, 1), link("bond0", 30, 40)}
        << QStringList{"bond0 130 240", "eth0 1 1"};
    QTest::newRow("counters near 2^32 widened, sums not wrapped")
        << QList<Entry>{link("eth0", 4294967295u, 4294967290u), link("eth1", 4294967295u, 0),
                        link("eth1", 4294967295u, 1)}
        << QStringList{"eth0 4294967295 4294967290", "eth1 8589934590 1"};
    QTest::newRow("entries without statistics add nothing")
        << QList<Entry>{link("eth0", 10, 20),
                        {"eth0", AF_INET, false, 0, 0},
                        {"eth0", AF_INET6, false, 0, 0},
                        {"wlan0", AF_PACKET, false, 0, 0},
                        {"wlan0", AF_INET, false, 0, 0}}
        << QStringList{"eth0 10 20"};
    QTest::newRow("unnamed entries skipped")
        << QList<Entry>{{nullptr, AF_PACKET, true, 1, 1}, link("", 2, 2), link("eth0", 3, 3)}
        << QStringList{"eth0 3 3"};
    // tun and WireGuard links have no hardware address, only statistics.
    QTest::newRow("link without an address counted")
        << QList<Entry>{{"tun0", noAddress, true, 70, 80}, {"wg0", noAddress, true, 9, 10}}
        << QStringList{"tun0 70 80", "wg0 9 10"};
    QTest::newRow("address entry is not a link")
        << QList<Entry>{{"eth0", AF_INET, true, 50, 60}, link("eth0", 1, 2)}
        << QStringList{"eth0 1 2"};
    QTest::newRow("empty list") << QList<Entry>{} << QStringList{};
}

void tst_InterfaceCounterTable::countsLinkEntriesByName()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QStringList, expected);

    const InterfaceList list(entries);
    QCOMPARE(describe(InterfaceCounterTable::fromInterfaceList(list.first())), expected);
}

void tst_InterfaceCounterTable::noListReadsAsNoInterfaces()
{
    QVERIFY(InterfaceCounterTable::fromInterfaceList(nullptr).isEmpty());

    InterfaceCounterTable table;
    table.add("eth0", nullptr);
    table.add(nullptr, nullptr);
    QVERIFY(table.take().isEmpty());
}

QTEST_APPLESS_MAIN(tst_InterfaceCounterTable)
#include "tst_interfacecountertable.moc"
