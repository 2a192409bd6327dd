// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A fleet's refresh read from the answers of Debian's Prometheus 2.42
// scraping two node_exporters and a port that refuses (job "node", label
// rack="r1", every 2 s, with an alert firing for each instance and one
// pending), captured at 1799094834: the rows, their figures, why one is
// down, the processors' history with an outage of one exporter, and
// damaged or oversized answers.

#include "FleetAlerts.h"
#include "FleetQuery.h"
#include "FleetRefresh.h"

#include <QFile>
#include <QTest>
#include <QUrlQuery>
#include <QtNumeric>

using Figure = FleetQuery::Figure;

namespace {

// The time given to the first refreshes; later ones are written as offsets from it, so +2.0 is one
// scrape interval on and +6.0 is three.
constexpr double capturedAt = 1799094834.0;
const QString first = QStringLiteral("127.0.0.1:19101");
const QString second = QStringLiteral("127.0.0.1:19102");
const QString refused = QStringLiteral("127.0.0.1:19103");

// Ends the whole run when a file cannot be opened, so that a missing fixture is not mistaken for
// an empty answer. The name "cpu" opens prometheus-2.42-fleet-cpu-captured in the fixture
// directory, which the build has to define as a string literal.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(VANTORA_FIXTURE_DIR "/prometheus-2.42-fleet-") + QLatin1String(name) +
               QStringLiteral("-captured"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", name);
    return file.readAll();
}

// The first refresh's answers: the history in place of the processors'.
FleetRefresh::Replies captured()
{
    // Figure::Cpu and the targets are left unset here. A reply left unset counts as one that did
    // not come, not as an empty one.
    FleetRefresh::Replies replies;
    replies[Figure::Memory] = fixture("memory");
    replies[Figure::Disk] = fixture("disk");
    replies[Figure::Network] = fixture("network");
    replies[Figure::Pressure] = fixture("pressure");
    replies[Figure::Up] = fixture("up");
    replies.alerts = fixture("alerts");
    replies.history = fixture("history");
    return replies;
}

// A fleet after its first refresh, where several tests begin. The targets are taken alone and the
// figures after them, both at the same time, so the second take is not a later step of the
// history.
FleetRefresh opened()
{
    FleetRefresh refresh;
    FleetRefresh::Replies targets;
    targets.targets = fixture("targets");
    refresh.take(targets, capturedAt);
    refresh.take(captured(), capturedAt);
    return refresh;
}

// Returns a pointer into the rows of the reading passed in, so that reading has to outlive it and
// stay unchanged. It is null when no row has the instance; callers that dereference it at once
// rely on the row being there.
const FleetRow* rowOf(const FleetReading& reading, const QString& instance)
{
    for (const FleetRow& row : reading.rows)
        if (row.instance == instance)
            return &row;
    return nullptr;
}

// Writes an instant vector whose instances are h0:9100, h1:9100 and so on, all with the same
// figure, quoted as Prometheus quotes sample values. With 0 series the result is an empty list,
// which is still a valid answer.
QByteArray vectorOf(int series, const char* figure)
{
    QByteArray json = R"({"status":"success","data":{"resultType":"vector","result":[)";
    for (int i = 0; i < series; ++i) {
        if (i > 0)
            json += ',';
        json += R"({"metric":{"instance":"h)" + QByteArray::number(i) +
                R"(:9100","job":"node"},"value":[1,")" + figure + R"("]})";
    }
    return json + "]}}";
}

} // namespace

// Two layers are tested: the static parsers and URL builders on single answers, and FleetRefresh,
// which merges a set of answers into rows. Each test builds its own refresh, so none depends on
// another having run. The _data slots fill the tables for the slots of the same name.
class tst_FleetQuery : public QObject
{
    Q_OBJECT

private slots:
    void asksFixedQueriesWithTheWindowOfTheInterval_data();
    void asksFixedQueriesWithTheWindowOfTheInterval();
    void readsTheCapturedFleet();
    void historyShowsAnOutageAndALateRefreshAsGaps();
    void anAnswerThatDidNotComeKeepsItsFigures();
    void readsOnlyWhatAnAnswerSays_data();
    void readsOnlyWhatAnAnswerSays();
    void readsEveryWritingOfASeriesAlike_data();
    void readsEveryWritingOfASeriesAlike();
    void countsFiringAlertsByInstance_data();
    void countsFiringAlertsByInstance();
    void holdsAtMostTheMostInstances();
};

void tst_FleetQuery::asksFixedQueriesWithTheWindowOfTheInterval_data()
{
    QTest::addColumn<double>("interval");
    QTest::addColumn<QString>("window");

    // The window is three intervals: 2 s gives 6 s and 15 s gives 45 s.
    QTest::newRow("2 s") << 2.0 << "[6s]";
    QTest::newRow("15 s") << 15.0 << "[45s]";
    // An interval of 0 means it is not known yet, and 15 s is taken in its place.
    QTest::newRow("unknown: 15 s") << 0.0 << "[45s]";
    // Three times 0.5 is 1.5, yet the window expected is the whole number 2.
    QTest::newRow("half a second") << 0.5 << "[2s]";
}

void tst_FleetQuery::asksFixedQueriesWithTheWindowOfTheInterval()
{
    QFETCH(double, interval);
    QFETCH(QString, window);
    const QUrl server(QStringLiteral("http://prom.example:9090/base/"));
    for (const Figure figure : {Figure::Cpu, Figure::Memory, Figure::Disk, Figure::Network,
                                Figure::Pressure, Figure::Up}) {
        const QUrl url = FleetQuery::instantUrl(server, figure, interval, capturedAt);
        // The server's own path, /base/, must stay in front of the API's path.
        QCOMPARE(url.path(), QStringLiteral("/base/api/v1/query"));
        // The server reads back what was meant: a '+', '&' or '"' survives.
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
                 FleetQuery::promql(figure, interval));
        QCOMPARE(query.queryItemValue(QStringLiteral("time")), QStringLiteral("1799094834.000"));
        const QString promql = FleetQuery::promql(figure, interval);
        // The bracket is left open in the text searched for, so a grouping by instance and further
        // labels matches too. The query for Up is exempt.
        QVERIFY(promql.contains(QLatin1String("by (instance")) || figure == Figure::Up);
        // Only a query over a range has a window to check; one without brackets is passed over.
        if (promql.contains(u'['))
            QVERIFY2(promql.contains(window), qPrintable(promql));
    }
    // The history: historyLength steps of the interval, ending at the time.
    const QUrlQuery range(FleetQuery::historyUrl(server, interval, capturedAt));
    const double step = range.queryItemValue(QStringLiteral("step")).toDouble();
    const double start = range.queryItemValue(QStringLiteral("start")).toDouble();
    QCOMPARE(range.queryItemValue(QStringLiteral("end")).toDouble(), capturedAt);
    // Both ends of the range are steps, hence the + 1: at 2 s, 30 bars span 58 s, and 58 / 2 + 1
    // is 30. Rounding takes up what the division of large times loses.
    QCOMPARE(qRound((capturedAt - start) / step) + 1, FleetQuery::historyLength);
    QCOMPARE(range.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
             FleetQuery::promql(Figure::Cpu, interval));
}

void tst_FleetQuery::readsTheCapturedFleet()
{
    const FleetRefresh refresh = opened();
    const FleetReading& reading = refresh.reading();
    QCOMPARE(refresh.interval(), 2.0);
    QCOMPARE(reading.at, capturedAt);
    // The port that refuses has a row as well, though it has no figures.
    QCOMPARE(reading.rows.size(), 3);

    const FleetRow* up = rowOf(reading, first);
    QVERIFY(up);
    QVERIFY(up->up);
    QVERIFY(up->why.isEmpty());
    const QMap<QString, QString> labels{{QStringLiteral("job"), QStringLiteral("node")},
                                        {QStringLiteral("rack"), QStringLiteral("r1")}};
    // The instance is not among the labels, since the row holds it in a field of its own.
    QCOMPARE(up->labels, labels);
    // The history's last step is the figure now.
    QCOMPARE(up->cpu, std::optional<double>(0.0013333333333623854));
    // Doubles inside an optional are compared with ==, without the tolerance QCOMPARE has for
    // plain doubles, so the text of the answer must parse to exactly these values.
    QCOMPARE(up->memory, std::optional<double>(0.052743197359403915));
    QCOMPARE(up->disk, std::optional<double>(0.6022438659532695));
    QCOMPARE(up->pressure, std::optional<double>(0.0005909999999857973));
    // No traffic is a figure of 0, which is not the same as having no figure, as the refused row
    // has below.
    QCOMPARE(up->download, std::optional<double>(0.0));
    QCOMPARE(up->upload, std::optional<double>(0.0));
    // The alert pending is not counted.
    QCOMPARE(up->alertsFiring, 1);
    QCOMPARE(up->cpuHistory.size(), FleetQuery::historyLength);
    // Bars run from the oldest to the newest, so first() is the far end of the range.
    QCOMPARE(up->cpuHistory.first(), std::optional<double>(0.9135802469135366));
    QVERIFY(std::all_of(up->cpuHistory.begin(), up->cpuHistory.end(),
                        [](const auto& bar) { return bar.has_value(); }));

    const FleetRow* down = rowOf(reading, refused);
    QVERIFY(down);
    QVERIFY(!down->up);
    // The reason is the bare cause, without an address around it.
    QCOMPARE(down->why, QStringLiteral("connection refused"));
    QCOMPARE(down->labels, labels);
    QVERIFY(!down->cpu && !down->memory && !down->disk && !down->pressure && !down->download);
    // Alerts are counted for a row that is down too, which is when they matter most to the reader
    // of the list.
    QCOMPARE(down->alertsFiring, 1);
    // A list made from a size holds that many empty optionals: the history keeps its full length
    // even where nothing was ever measured.
    QCOMPARE(down->cpuHistory, QList<std::optional<double>>(FleetQuery::historyLength));

    // A refresh later: the processors' figure joins the history as its
    // newest bar.
    FleetRefresh next = refresh;
    // The history has to be taken out, or it would stand in for the processors' answer. The figure
    // is changed to 0.5 so that the new bar can be told from the old one, and the change is made
    // on a copy because replace() works in place.
    FleetRefresh::Replies replies = captured();
    replies.history.reset();
    replies[Figure::Cpu] = QByteArray(fixture("cpu")).replace("0.0013333333333623854", "0.5");
    next.take(replies, capturedAt + 2.0);
    const FleetRow* later = rowOf(next.reading(), first);
    QCOMPARE(later->cpu, std::optional<double>(0.5));
    QCOMPARE(later->cpuHistory.size(), FleetQuery::historyLength);
    QCOMPARE(later->cpuHistory.last(), std::optional<double>(0.5));
    // One interval on, the bars move by one place: the oldest falls off and the second oldest
    // becomes the first. The refresh was copied into next, so the bars that up points to are still
    // the earlier ones.
    QCOMPARE(later->cpuHistory.first(), up->cpuHistory[1]);
}

void tst_FleetQuery::historyShowsAnOutageAndALateRefreshAsGaps()
{
    // node_exporter on 19102 stopped for some 15 s: nine steps without a
    // figure, the steps either side with one.
    constexpr double outageAt = 1799094869.0;
    // The time and the step place each sample in its slot, so a step the answer leaves out becomes
    // a gap and does not draw the later bars closer.
    const auto history = FleetQuery::parseHistory(fixture("history-outage"), outageAt, 2.0).value();
    const QList<std::optional<double>> bars = history.value(second);
    QCOMPARE(bars.size(), FleetQuery::historyLength);
    QString shape;
    for (const auto& bar : bars)
        shape += bar ? u'|' : u' ';
    // One character per bar, oldest first: 14 bars, 9 gaps and 7 bars fill the 30 slots.
    QCOMPARE(shape, QStringLiteral("||||||||||||||         |||||||"));
    // The other exporter is in the same answer, and its history must not show the outage.
    const QList<std::optional<double>> steady = history.value(first);
    QVERIFY(
        std::all_of(steady.begin(), steady.end(), [](const auto& bar) { return bar.has_value(); }));

    // Three intervals late: two bars of nothing, then the figure.
    FleetRefresh refresh = opened();
    FleetRefresh::Replies replies;
    replies[Figure::Cpu] = fixture("cpu");
    // 6 s at an interval of 2 s moves the history by three places: the bar that was newest goes
    // from 29 to 26, 27 and 28 stay empty, and the new figure lands in 29.
    refresh.take(replies, capturedAt + 3 * 2.0);
    const FleetRow* row = rowOf(refresh.reading(), first);
    QCOMPARE(row->cpuHistory.size(), FleetQuery::historyLength);
    QVERIFY(!row->cpuHistory[27] && !row->cpuHistory[28]);
    QCOMPARE(row->cpuHistory[29], row->cpu);
    QVERIFY(row->cpuHistory[26]);
}

void tst_FleetQuery::anAnswerThatDidNotComeKeepsItsFigures()
{
    FleetRefresh refresh = opened();
    // A copy, since the next take() changes the refresh's own reading.
    const FleetReading before = refresh.reading();
    // Only the memory's came, and it no longer names 19102.
    FleetRefresh::Replies replies;
    // An empty answer that came differs from one that did not: the memory figure is cleared
    // because the answer no longer has the instance, while the disk figure, with no answer at all,
    // stays as it was.
    replies[Figure::Memory] = vectorOf(0, "0");
    refresh.take(replies, capturedAt + 2.0);
    const FleetRow* row = rowOf(refresh.reading(), second);
    QVERIFY(!row->memory);
    QCOMPARE(row->disk, rowOf(before, second)->disk);
    QCOMPARE(row->alertsFiring, 1);
    // With no answer for Up, the rows are kept as they were, the refused one included.
    QCOMPARE(refresh.reading().rows.size(), 3);
}

void tst_FleetQuery::readsOnlyWhatAnAnswerSays_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    // How many series give a figure; it is not looked at where the answer is refused as a whole.
    QTest::addColumn<int>("figures");

    const QByteArray memory = fixture("memory");
    QTest::newRow("captured") << memory << true << 2;
    QTest::newRow("an error") << QByteArray(memory).replace("success", "error") << false << 0;
    // A range answer is well-formed and successful, but its result type is not the one an instant
    // query gives.
    QTest::newRow("a matrix") << fixture("history") << false << 0;
    QTest::newRow("no JSON") << QByteArray("<html>") << false << 0;
    QTest::newRow("cut short") << memory.first(memory.size() / 2) << false << 0;
    // A value that is not finite costs its own series only, so one of the two is left and the
    // answer still counts as read.
    QTest::newRow("NaN") << QByteArray(memory).replace("0.052743197359403915", "NaN") << true << 1;
    QTest::newRow("+Inf") << QByteArray(memory).replace("0.052743197359403915", "+Inf") << true
                          << 1;
    // Prometheus writes sample values as strings; a bare number in that place gives no figure.
    QTest::newRow("a number, not a string")
        << QByteArray(memory).replace("\"0.052743197359403915\"", "0.05") << true << 1;
    // With its instance label overwritten, the first series has no row to belong to and is
    // dropped.
    QTest::newRow("no instance") << QByteArray(memory).replace("\"instance\":\"127.0.0.1:19101\"",
                                                               "\"job\":\"x\"")
                                 << true << 1;
}

void tst_FleetQuery::readsOnlyWhatAnAnswerSays()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(int, figures);
    const auto parsed = FleetQuery::parseFigure(json);
    QCOMPARE(parsed.has_value(), read);
    if (parsed)
        QCOMPARE(parsed->size(), figures);
    // The same answer read as `up` or the network's.
    QCOMPARE(FleetQuery::parseUp(json).has_value(), read);
    // Only acceptance is compared for these two, not how many entries they give.
    QCOMPARE(FleetQuery::parseTraffic(json).has_value(), read);
}

void tst_FleetQuery::readsEveryWritingOfASeriesAlike_data()
{
    // One series as Prometheus writes it and as other JSON may: the
    // figures and the traffic read the same, whether read straight from
    // the bytes or as a document.
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<double>("figure"); // NaN: none

    const double none = qQNaN();
    QTest::newRow("as Prometheus writes it")
        << QByteArray(
               R"({"metric":{"direction":"rx","instance":"a:1"},"value":[1799094834.5,"0.25"]})")
        << "a:1" << 0.25;
    // The time has no fraction, and the figure itself has an exponent: "2e3" is 2000.
    QTest::newRow("a whole second, more labels")
        << QByteArray(
               R"({"metric":{"direction":"rx","instance":"a:1","job":"node"},"value":[1799094834,"2e3"]})")
        << "a:1" << 2000.0;
    QTest::newRow("spaced")
        << QByteArray(
               R"({ "metric" : { "instance" : "a:1", "direction":"rx" } , "value" : [ 1799094834.5 , "0.25" ] })")
        << "a:1" << 0.25;
    QTest::newRow("the value first")
        << QByteArray(
               R"({"value":[1799094834.5,"0.25"],"metric":{"direction":"rx","instance":"a:1"}})")
        << "a:1" << 0.25;
    // In the raw literal the backslash reaches the JSON, where it escapes the quote; the instance
    // read is a"1, without the backslash.
    QTest::newRow("an escape")
        << QByteArray(
               R"({"metric":{"direction":"rx","instance":"a\"1"},"value":[1799094834.5,"0.25"]})")
        << "a\"1" << 0.25;
    QTest::newRow("not ASCII")
        << QByteArray("{\"metric\":{\"direction\":\"rx\",\"instance\":\"h\xc3\xa9te:1\"},"
                      "\"value\":[1799094834.5,\"0.25\"]}")
        << QString::fromUtf8("h\xc3\xa9te:1") << 0.25;
    // 1.7990948345e9 is 1799094834.5, the same time as in the first row.
    QTest::newRow("a time with an exponent")
        << QByteArray(
               R"({"metric":{"direction":"rx","instance":"a:1"},"value":[1.7990948345e9,"0.25"]})")
        << "a:1" << 0.25;
    QTest::newRow("no number")
        << QByteArray(
               R"({"metric":{"direction":"rx","instance":"a:1"},"value":[1799094834.5,"NaN"]})")
        << "a:1" << none;
    QTest::newRow("a figure with a space")
        << QByteArray(
               R"({"metric":{"direction":"rx","instance":"a:1"},"value":[1799094834.5," 0.25"]})")
        << "a:1" << 0.25;
    // The empty instance in this row is never compared, because the test returns early where no
    // figure is expected.
    QTest::newRow("an instance that is a number")
        << QByteArray(R"({"metric":{"direction":"rx","instance":7},"value":[1799094834.5,"0.25"]})")
        << "" << none;
}

void tst_FleetQuery::readsEveryWritingOfASeriesAlike()
{
    QFETCH(QByteArray, series);
    QFETCH(QString, instance);
    QFETCH(double, figure);
    const QByteArray json =
        R"({"status":"success","data":{"resultType":"vector","result":[)" + series + "]}}";
    const auto figures = FleetQuery::parseFigure(json);
    const auto traffic = FleetQuery::parseTraffic(json);
    QVERIFY(figures);
    QVERIFY(traffic);
    // NaN does not equal itself, so the mark for "none" needs qIsNaN(). The answer must still be
    // read, only with nothing in it.
    if (qIsNaN(figure)) {
        QVERIFY(figures->isEmpty());
        QVERIFY(traffic->isEmpty());
        return;
    }
    QCOMPARE(figures->keys(), QStringList{instance});
    QCOMPARE(figures->value(instance), figure);
    QCOMPARE(traffic->keys(), QStringList{instance});
    // The direction "rx" fills the download; the upload, which the answer does not mention, stays
    // empty and does not become 0.
    QCOMPARE(traffic->value(instance).download, figure);
    QVERIFY(!traffic->value(instance).upload);
}

void tst_FleetQuery::countsFiringAlertsByInstance_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("firstCount");
    QTest::addColumn<int>("refusedCount");

    const QByteArray alerts = fixture("alerts");
    QTest::newRow("captured") << alerts << true << 1 << 1;
    // The count for the first instance goes from 1 to 2 and the refused one's stays at 1, so the
    // pending alert belongs to the first.
    QTest::newRow("pending firing")
        << QByteArray(alerts).replace("\"pending\"", "\"firing\"") << true << 2 << 1;
    QTest::newRow("firing pending")
        << QByteArray(alerts).replace("\"firing\"", "\"pending\"") << true << 0 << 0;
    QTest::newRow("an error") << QByteArray(alerts).replace("success", "error") << false << 0 << 0;
    // An object where the list should be refuses the answer, while the empty list in the next row
    // is a valid count of none.
    QTest::newRow("no list") << QByteArray(R"({"status":"success","data":{"alerts":{}}})") << false
                             << 0 << 0;
    QTest::newRow("none") << QByteArray(R"({"status":"success","data":{"alerts":[]}})") << true << 0
                          << 0;
    QTest::newRow("without an instance")
        << QByteArray(R"({"status":"success","data":{"alerts":[)"
                      R"({"labels":{"alertname":"A"},"state":"firing"}]}})")
        << true << 0 << 0;
}

void tst_FleetQuery::countsFiringAlertsByInstance()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    QFETCH(int, firstCount);
    QFETCH(int, refusedCount);
    const auto firing = FleetAlerts::firingByInstance(json);
    QCOMPARE(firing.has_value(), read);
    if (!firing)
        return;
    // value() gives 0 for an instance that is missing, so a row with no alerts firing passes
    // whether or not it has an entry.
    QCOMPARE(firing->value(first), firstCount);
    QCOMPARE(firing->value(refused), refusedCount);
    // An alert without an instance label must not be gathered under an empty name.
    QVERIFY(!firing->contains(QString()));
}

void tst_FleetQuery::holdsAtMostTheMostInstances()
{
    // 50 series over the limit: the answer is cut down to the limit, not refused.
    const QByteArray json = vectorOf(FleetQuery::maximumInstances + 50, "1");
    QCOMPARE(FleetQuery::parseFigure(json)->size(), FleetQuery::maximumInstances);
    QCOMPARE(FleetQuery::parseUp(json)->size(), FleetQuery::maximumInstances);
    FleetRefresh refresh;
    FleetRefresh::Replies replies;
    replies[Figure::Up] = json;
    replies[Figure::Cpu] = vectorOf(FleetQuery::maximumInstances + 50, "0.25");
    refresh.take(replies, capturedAt);
    QCOMPARE(refresh.reading().rows.size(), FleetQuery::maximumInstances);
    // Both answers are cut, and the last row kept must still find its figure. This would fail if
    // the two cuts kept different instances and left that row without one.
    QCOMPARE(refresh.reading().rows.last().cpu, std::optional<double>(0.25));
}

QTEST_GUILESS_MAIN(tst_FleetQuery)
#include "tst_fleetquery.moc"
