// Runs the real monitor for a number of seconds and prints what it
// publishes after every pass, one line per pass, to compare with free, df
// and /proc by hand:
//
//   monitor_probe [seconds] [--source URL [--instance NAME]]
//
// reads this machine, or with --source another one through its
// node_exporter (any address the "Add a machine" dialog takes), or with
// --instance too the instance NAME through the Prometheus server at URL.
// Each line starts with the monotonic clock's time (CLOCK_MONOTONIC, in
// seconds) when the pass was published, for scripts that line the passes up
// with their own readings. It ends with swap in bytes, the disks' read and
// write rates in bytes per second, in total and per disk, and the pressure
// shares in percent.

#include "MetricsAddress.h"
#include "RemoteSystemReader.h"
#include "SystemClock.h"
#include "Vantora.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

#include <cstdio>
#include <ctime>

namespace {

void print(const Vantora& m)
{
    quint64 rx = 0, tx = 0;
    QString interfaces;
    for (const NetworkStat& s : m.networkStats()) {
        rx += s.rxBps();
        tx += s.txBps();
        interfaces +=
            QStringLiteral(" %1:%2/%3").arg(s.interfaceName()).arg(s.rxBps()).arg(s.txBps());
    }
    QString cores;
    for (double load : m.cpuCoreUsages())
        cores += QStringLiteral(" %1").arg(load, 0, 'f', 2);
    quint64 read = 0, written = 0;
    QString disks;
    for (const DiskIOStat& s : m.diskActivity()) {
        read += s.readBps;
        written += s.writeBps;
        disks += QStringLiteral(" %1:%2/%3").arg(s.disk).arg(s.readBps).arg(s.writeBps);
    }
    const QString pressure = m.pressureAvailable()
                                 ? QStringLiteral("pressure cpu %1 memory %2 io %3")
                                       .arg(m.cpuPressure(), 0, 'f', 2)
                                       .arg(m.memoryPressure(), 0, 'f', 2)
                                       .arg(m.ioPressure(), 0, 'f', 2)
                                 : QStringLiteral("pressure n/a");
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(
        stderr,
        "t %.6f cpu %.2f [%s ] mem used %llu free %llu total %llu | disk used %llu free %llu "
        "total %llu | net rx %llu tx %llu B/s%s | histories cpu %lld mem %lld disk %lld "
        "net %lld | swap used %llu free %llu total %llu | diskio read %llu write %llu B/s%s | "
        "%s\n",
        double(now.tv_sec) + double(now.tv_nsec) / 1e9, m.cpuUsage(), qPrintable(cores),
        m.memoryUsed(), m.memoryFree(), m.memoryTotal(), m.diskUsed(), m.diskFree(), m.diskTotal(),
        rx, tx, qPrintable(interfaces), m.cpuHistory().size(), m.memoryHistory().size(),
        m.diskHistory().size(), m.networkHistory().size(), m.swapUsed(), m.swapFree(),
        m.swapTotal(), read, written, qPrintable(disks), qPrintable(pressure));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 5;
    QString source;
    QString instance;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--source") && i + 1 < args.size())
            source = args[++i];
        else if (args[i] == QLatin1String("--instance") && i + 1 < args.size())
            instance = args[++i];
        else
            seconds = args[i].toInt();
    }
    std::shared_ptr<SystemReader> reader;
    if (source.isEmpty())
        reader = SystemReader::forThisSystem();
    else {
        QString error;
        std::optional<QUrl> url = instance.isEmpty() ? MetricsAddress::fromUserText(source, &error)
                                                     : std::optional<QUrl>(QUrl(source));
        if (!url || !url->isValid()) {
            std::fprintf(stderr, "monitor_probe: %s\n", qPrintable(error));
            return 2;
        }
        reader = std::make_shared<RemoteSystemReader>(*url, instance);
    }
    Vantora monitor(reader, std::make_shared<SystemClock>());
    QObject::connect(&monitor, &Vantora::networkStatsChanged, &monitor,
                     [&monitor] { print(monitor); });
    monitor.startMonitoring();
    QTimer::singleShot(seconds * 1000 + 500, &app, &QCoreApplication::quit);
    return app.exec();
}
