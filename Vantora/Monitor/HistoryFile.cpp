// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HistoryFile.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr char magic[8] = {'V', 'N', 'T', 'R', 'H', 'I', 'S', 'T'};
// Magic, version, payload length and checksum, 24 bytes in all. encode() writes them in this order
// and decode() cuts the payload off at this size, so the three must change together.
constexpr qsizetype headerSize = 8 + 4 + 4 + 8;
constexpr quint32 maxSeries = 1 << 20;

quint64 fnv1a(QByteArrayView bytes)
{
    quint64 h = 14695981039346656037ull;
    for (char c : bytes) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed,
        // and the same file would give another sum there.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Appends values to a growing byte array. The type of the argument sets the width in the file,
// which is why callers cast to the exact integer type first.
class Writer
{
public:
    template <typename T> void put(T value)
    {
        const T le = qToLittleEndian(value);
        m_out.append(reinterpret_cast<const char*>(&le), sizeof le);
    }
    void putF32(float value)
    {
        // The float's bits travel as an integer, so that they get the same byte order as
        // everything else.
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits);
    }
    void putText(const QByteArray& text)
    {
        // The length has to fit its 16 bits: longer text is cut to 65535 bytes, so that the length
        // written matches the bytes that follow.
        const QByteArray cut = text.left(0xffff);
        put(static_cast<quint16>(cut.size()));
        m_out.append(cut);
    }
    QByteArray& bytes() { return m_out; }

private:
    QByteArray m_out;
};

// Reads back what Writer wrote, in the same order. Each get checks the bytes left before it
// copies, and the first false ends the decoding, since the position means nothing after it.
class Reader
{
public:
    explicit Reader(QByteArrayView in) : m_in(in) {}
    template <typename T> bool get(T& value)
    {
        // Compared as what is left, not as position plus size, so the sum cannot overflow. The
        // copy by memcpy also allows values that are not aligned.
        if (m_in.size() - m_at < static_cast<qsizetype>(sizeof(T)))
            return false;
        std::memcpy(&value, m_in.data() + m_at, sizeof(T));
        value = qFromLittleEndian(value);
        m_at += static_cast<qsizetype>(sizeof(T));
        return true;
    }
    bool getF32(float& value)
    {
        quint32 bits = 0;
        if (!get(bits))
            return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool getText(QByteArray& text)
    {
        quint16 size = 0;
        if (!get(size) || m_in.size() - m_at < size)
            return false;
        text = m_in.sliced(m_at, size).toByteArray();
        m_at += size;
        return true;
    }
    bool atEnd() const { return m_at == m_in.size(); }

private:
    QByteArrayView m_in;
    qsizetype m_at = 0;
};

// Decides the encoding of a whole series: a single mean or peak outside 0 to 100 in any ring moves
// all of it to floats. A series without readings counts as percent.
bool isPercent(const SeriesSpans& series)
{
    for (int r = 0; r < SeriesSpans::ringCount; ++r) {
        const qint64 newest = series.newest(r);
        for (qint64 i = newest - BucketRing::count + 1; i <= newest; ++i) {
            const SpanBucket b = series.at(r, i);
            // Written as a negated range so that NaN, for which every comparison is false, is also
            // "not percent".
            if (!b.empty() &&
                !(b.mean() >= 0.0 && b.mean() <= 100.0 && b.peak >= 0.0 && b.peak <= 100.0))
                return false;
        }
    }
    return true;
}

// Spreads 0 to 100 over the 65536 steps of a u16. 50 % becomes 32767.5, rounded to 32768, and
// reads back as about 50.0008; the rounding error is at most half a step, under 0.001 %.
quint16 percentStep(double percent)
{
    return static_cast<quint16>(std::lround(std::clamp(percent, 0.0, 100.0) / 100.0 * 65535.0));
}

qint64 widthNs(int ring)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               SeriesSpans::widths[static_cast<std::size_t>(ring)])
        .count();
}

// The file keeps an interval's mean and peak, not the weight of its
// readings (the seconds they covered). Where readings go into a kept
// interval again after a restart, the two must weigh what they covered, so
// each kept interval's weight is worked out again: a 10 s one counts its
// whole width, or up to the save and the second that its last reading
// covered for the one the save fell in; a wider one the
// weights of the narrower ring's intervals within it, as far back as that
// ring reaches, and whole widths before.
class KeptWeights
{
public:
    KeptWeights(const HistoryFile::Series& series, qint64 savedNs)
    {
        // Narrowest ring first: each wider ring sums the weights already worked out for the ring
        // before it.
        for (int r = 0; r < SeriesSpans::ringCount; ++r) {
            const QList<SpanBucket>& ring = series.rings[static_cast<std::size_t>(r)];
            std::vector<double>& out = m_weights[static_cast<std::size_t>(r)];
            out.reserve(static_cast<std::size_t>(ring.size()));
            for (const SpanBucket& b : ring)
                out.push_back(r == 0 ? upToSave(r, b.index, savedNs, widthNs(r))
                                     : fromNarrower(series, r, b.index, savedNs));
        }
    }
    // i is the interval's position in the series' ring list, not its index on the clock.
    double at(int ring, qsizetype i) const
    {
        return m_weights[static_cast<std::size_t>(ring)][static_cast<std::size_t>(i)];
    }

private:
    // Seconds of interval `index` of ring `ring` up to a second past the
    // save, at most `covered` ns and at least a second.
    static double upToSave(int ring, qint64 index, qint64 savedNs, qint64 covered)
    {
        const qint64 width = widthNs(ring);
        // (In floating point: a crafted interval number times the width
        // lies far outside 64 bits.)
        const double start = double(index) * double(width);
        // For a 10 s interval that starts at 50 s and a save at 53 s this gives 53 + 1 - 50 = 4 s;
        // the one before it would give 14 s and is held to its 10 s.
        const double upTo = std::min(double(covered), double(savedNs) + 1e9 - start);
        // At least a second, so that no kept interval ends up with a weight of zero, not even one
        // that starts after the save.
        return std::max(1.0, upTo / 1e9);
    }
    double fromNarrower(const HistoryFile::Series& series, int ring, qint64 index,
                        qint64 savedNs) const
    {
        const int finer = ring - 1;
        const QList<SpanBucket>& narrow = series.rings[static_cast<std::size_t>(finer)];
        const std::vector<double>& narrowWeights = m_weights[static_cast<std::size_t>(finer)];
        const qint64 factor = SeriesSpans::widths[static_cast<std::size_t>(ring)] /
                              SeriesSpans::widths[static_cast<std::size_t>(finer)];
        // Past these bounds index * factor or (index + 1) * factor would overflow. Such an
        // interval, or one without a narrower ring to sum, is weighed by its own width and the
        // save.
        if (narrow.isEmpty() || index > std::numeric_limits<qint64>::max() / factor - 1 ||
            index < std::numeric_limits<qint64>::min() / factor)
            return upToSave(ring, index, savedNs, widthNs(ring));
        const qint64 newest = narrow.last().index;
        const qint64 reach = newest - BucketRing::count + 1;
        double sum = 0.0;
        // With a factor of 6, interval 2 of the 60 s ring covers 12 to 17 of the 10 s ring. If 12
        // and 13 weigh 10 s each and 14, the newest, weighs 4 s, the sum is 24 s.
        for (qint64 j = index * factor; j < (index + 1) * factor; ++j) {
            if (j > newest)
                break;
            if (j >= reach) {
                // The binary search needs ascending indexes, which decode() gives by appending the
                // oldest interval first. An interval missing within the ring's reach had no
                // readings and adds nothing.
                const auto found =
                    std::lower_bound(narrow.cbegin(), narrow.cend(), j,
                                     [](const SpanBucket& b, qint64 k) { return b.index < k; });
                if (found != narrow.cend() && found->index == j)
                    sum += narrowWeights[static_cast<std::size_t>(found - narrow.cbegin())];
            } else {
                // Older than the narrower ring can hold, so its absence says nothing: it counts as
                // fully covered.
                sum += widthNs(finer) / 1e9;
            }
        }
        return std::max(1.0, sum);
    }

    std::array<std::vector<double>, SeriesSpans::ringCount> m_weights;
};

} // namespace

// The shift is now - age - saved time, on the monotonic clocks. Saved at 5000 s, 60 s ago by the
// wall clock, with this boot at 20 s: 20 - 60 - 5000 = -5040 s. A reading from 4990 s lands at -50
// s, which is 70 s ago, as it should be.
HistoryFile::Placing HistoryFile::placeEarlierBoot(const Header& saved, qint64 steadyNowNs,
                                                   qint64 wallNowMs)
{
    constexpr qint64 farthest = std::numeric_limits<qint64>::max();
    qint64 agoMs = 0;
    // When the difference itself overflows, the order of the two times still tells whether the
    // save lies ahead or too far back.
    if (__builtin_sub_overflow(wallNowMs, saved.wallMs, &agoMs))
        return saved.wallMs > wallNowMs ? Placing{std::nullopt, farthest} : Placing{};
    // The smallest 64-bit value has no positive counterpart, so it is reported as the farthest
    // distance instead of being negated.
    if (agoMs < 0)
        return Placing{std::nullopt,
                       agoMs == std::numeric_limits<qint64>::min() ? farthest : -agoMs};
    qint64 agoNs = 0, shift = 0;
    if (__builtin_mul_overflow(agoMs, qint64(1000000), &agoNs) ||
        __builtin_sub_overflow(steadyNowNs, agoNs, &shift) ||
        __builtin_sub_overflow(shift, saved.steadyNs, &shift))
        return Placing{};
    return Placing{shift, 0};
}

QByteArray HistoryFile::encode(const SpanHistory& spans, const Header& header)
{
    // The payload is built first, because the header in front of it holds its length and checksum.
    Writer w;
    w.putText(header.bootId);
    w.putText(header.hostName.toUtf8());
    w.put(header.steadyNs);
    w.put(header.wallMs);
    w.put(static_cast<quint32>(spans.series().size()));
    for (const auto& [key, series] : spans.series()) {
        const bool percent = isPercent(series);
        w.put(static_cast<quint8>(percent ? 0 : 1));
        // The group goes out by name, not by its number, so reordering the enumeration does not
        // change what older files mean.
        w.putText(
            QByteArray(SeriesGroups::name(key.group).data(), SeriesGroups::name(key.group).size()));
        w.putText(key.name.toUtf8());
        for (int r = 0; r < SeriesSpans::ringCount; ++r) {
            const qint64 newest = series.newest(r);
            quint32 held = 0, above = 0;
            QList<SpanBucket> kept;
            // Oldest first, as they are read back.
            for (int j = BucketRing::count - 1; j >= 0; --j) {
                const SpanBucket b = series.at(r, newest - j);
                if (b.empty())
                    continue;
                // One bit an interval, bit 0 for the newest. The masks have 32 bits, so
                // BucketRing::count must not exceed 32.
                held |= 1u << j;
                // An interval of zeros costs only its bit in held. With bits 0 and 2 held and only
                // bit 2 above, one pair is written, for newest - 2, and the newest reads back as
                // zero.
                if (b.mean() > 0.0 || b.peak > 0.0) {
                    above |= 1u << j;
                    kept.append(b);
                }
            }
            w.put(static_cast<qint64>(newest));
            w.put(held);
            w.put(above);
            for (const SpanBucket& b : kept) {
                if (percent) {
                    w.put(percentStep(b.mean()));
                    w.put(percentStep(b.peak));
                } else {
                    w.putF32(static_cast<float>(b.mean()));
                    w.putF32(static_cast<float>(b.peak));
                }
            }
        }
    }

    QByteArray out(magic, sizeof magic);
    Writer head;
    head.put(version);
    head.put(static_cast<quint32>(w.bytes().size()));
    head.put(fnv1a(w.bytes()));
    out += head.bytes();
    out += w.bytes();
    return out;
}

// Checks from the outside in: magic, version, length, checksum, then each field. Any failure gives
// up the whole file with a reason; no partial contents come back.
HistoryFile::Reading HistoryFile::decode(QByteArrayView bytes)
{
    const auto fail = [](const char* why) {
        return Reading{std::nullopt, QString::fromLatin1(why)};
    };
    if (bytes.size() < qsizetype(sizeof magic))
        return fail(bytes.isEmpty() ? "empty" : "truncated");
    if (std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return fail("not a history file");
    if (bytes.size() < headerSize)
        return fail("truncated");
    Reader head(bytes.sliced(sizeof magic, headerSize - qsizetype(sizeof magic)));
    quint32 fileVersion = 0, length = 0;
    quint64 sum = 0;
    // These three cannot fail: the size check above left exactly their 16 bytes.
    head.get(fileVersion);
    head.get(length);
    head.get(sum);
    // Tested before length and checksum, so that a file in a later format is reported as newer and
    // not as corrupt.
    if (fileVersion > version)
        return fail("a newer version");
    if (fileVersion != version)
        return fail("corrupt");
    const QByteArrayView payload = bytes.sliced(headerSize);
    // Too few bytes means the file was cut short. Too many is not something a cut explains, so it
    // counts as corrupt.
    if (payload.size() < qsizetype(length))
        return fail("truncated");
    if (payload.size() > qsizetype(length) || fnv1a(payload) != sum)
        return fail("corrupt");

    Reader r(payload);
    Contents c;
    QByteArray host;
    quint32 count = 0;
    if (!r.getText(c.header.bootId) || !r.getText(host) || !r.get(c.header.steadyNs) ||
        !r.get(c.header.wallMs) || !r.get(count) || count > maxSeries)
        return fail("corrupt");
    c.header.hostName = QString::fromUtf8(host);
    // The count comes from the file, so it reserves room for 4096 series at most; beyond that,
    // memory grows only with series that are really there.
    c.series.reserve(std::min<quint32>(count, 4096));
    for (quint32 s = 0; s < count; ++s) {
        quint8 encoding = 0;
        QByteArray group, name;
        if (!r.get(encoding) || encoding > 1 || !r.getText(group) || !r.getText(name))
            return fail("corrupt");
        // A group this build does not know (a later build's) is read past.
        const std::optional<SeriesGroup> known = SeriesGroups::fromName(group);
        // For an unknown group Cpu only fills the key while the bytes are read past; the series is
        // dropped at the end of the loop.
        Series series{SeriesKey{known.value_or(SeriesGroup::Cpu), QString::fromUtf8(name)}, {}};
        for (int ring = 0; ring < SeriesSpans::ringCount; ++ring) {
            qint64 newest = 0;
            quint32 held = 0, above = 0;
            // A value needs a reading, so above must lie within held. Keeping newest to half the
            // 64-bit range leaves room for newest - j here and for the shift in restore().
            if (!r.get(newest) || !r.get(held) || !r.get(above) || (above & ~held) != 0 ||
                newest < std::numeric_limits<qint64>::min() / 2 ||
                newest > std::numeric_limits<qint64>::max() / 2)
                return fail("corrupt");
            for (int j = BucketRing::count - 1; j >= 0; --j) {
                if (!(held & (1u << j)))
                    continue;
                double mean = 0.0, peak = 0.0;
                if (above & (1u << j)) {
                    if (encoding == 0) {
                        quint16 m = 0, p = 0;
                        if (!r.get(m) || !r.get(p))
                            return fail("corrupt");
                        mean = m / 65535.0 * 100.0;
                        peak = p / 65535.0 * 100.0;
                    } else {
                        float m = 0, p = 0;
                        if (!r.getF32(m) || !r.getF32(p) || !std::isfinite(m) ||
                            !std::isfinite(p) || m < 0 || p < 0)
                            return fail("corrupt");
                        mean = m;
                        peak = p;
                    }
                }
                // With a weight of 1 the sum is the mean itself. restore() puts the real weight
                // in.
                series.rings[static_cast<std::size_t>(ring)].append(
                    SpanBucket{newest - j, mean, 1.0, peak, 1});
            }
        }
        if (known)
            c.series.push_back(std::move(series));
    }
    if (!r.atEnd())
        return fail("corrupt");
    return Reading{std::move(c), QString()};
}

// Weighs, moves and puts back each kept interval, ring by ring. shiftNs is 0 for a save from this
// same boot.
void HistoryFile::restore(SpanHistory& spans, const Contents& contents, qint64 shiftNs,
                          Clock::SteadyTimePoint now)
{
    for (const Series& s : contents.series) {
        SeriesSpans* target = nullptr;
        // Worked out from the saved indexes and the save's own time, hence before any index is
        // moved.
        const KeptWeights weights(s, contents.header.steadyNs);
        for (int r = 0; r < SeriesSpans::ringCount; ++r) {
            // Moved by whole intervals, to the nearest.
            const qint64 shift =
                static_cast<qint64>(std::llround(double(shiftNs) / double(widthNs(r))));
            // The interval that now falls in is the newest one allowed; a ring takes only the
            // BucketRing::count intervals that end with it.
            const qint64 open = SeriesSpans::indexAt(r, now);
            const QList<SpanBucket>& ring = s.rings[static_cast<std::size_t>(r)];
            for (qsizetype i = 0; i < ring.size(); ++i) {
                SpanBucket b = ring[i];
                // As many readings as seconds, as a pass a second makes.
                const double weight = weights.at(r, i);
                // The mean is read with the old weight, so the sum has to be set before the
                // weight.
                b.sum = b.mean() * weight;
                b.weight = weight;
                b.readings = static_cast<quint32>(std::clamp(std::llround(weight), 1LL, 1LL << 30));
                b.index += shift;
                // The interval that time `now` falls in is put back too:
                // the readings that go into it from here on join it.
                if (b.index > open || b.index <= open - BucketRing::count)
                    continue;
                // Looked up only once an interval fits, so a series that is wholly out of range is
                // not added to the history.
                if (!target)
                    target = &spans.series(s.key);
                target->restore(r, b);
            }
        }
    }
}
