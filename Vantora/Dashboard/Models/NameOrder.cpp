// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NameOrder.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace {

// Printable ASCII other than digits and letters, in the collation's order.
constexpr char punctuationOrder[] = R"( _-,;:!?.'"()[]{}@*/\&#%`^+<=>|~$)";

// The place of a character at the first level: punctuation, then digits
// (compared apart, as numbers), then letters whatever their case.
constexpr std::array<int, 128> primaryWeights()
{
    std::array<int, 128> weights{};
    int next = 1;
    for (const char* c = punctuationOrder; *c; ++c)
        weights[static_cast<unsigned char>(*c)] = next++;
    next += 10;
    for (char c = 'a'; c <= 'z'; ++c) {
        weights[static_cast<unsigned char>(c)] = next;
        weights[static_cast<unsigned char>(c - 'a' + 'A')] = next;
        ++next;
    }
    return weights;
}
constexpr std::array<int, 128> primary = primaryWeights();
constexpr int digitClass = static_cast<int>(sizeof(punctuationOrder));

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Compares the runs of digits that start at i in a and at j in b as
// numbers, leading zeros left out, and moves both past their run.
int compareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    auto skipZeros = [](const QString& s, qsizetype& k) {
        while (k < s.size() && s[k] == u'0')
            ++k;
    };
    auto runEnd = [](const QString& s, qsizetype k) {
        while (k < s.size() && isDigit(s[k]))
            ++k;
        return k;
    };
    skipZeros(a, i);
    skipZeros(b, j);
    const qsizetype endA = runEnd(a, i);
    const qsizetype endB = runEnd(b, j);
    // The longer number is the greater; of two as long, the first digit
    // that differs orders them.
    int order = static_cast<int>((endA - i) - (endB - j));
    for (qsizetype k = 0; order == 0 && i + k < endA; ++k)
        order = a[i + k].unicode() - b[j + k].unicode();
    i = endA;
    j = endB;
    return order;
}

} // namespace

bool NameOrder::isPrintableAscii(const QString& name)
{
    return std::all_of(name.cbegin(), name.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

int NameOrder::compareAscii(const QString& a, const QString& b)
{
    // First the letters and numbers, case aside.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = isDigit(a[i]);
        const bool digitB = isDigit(b[j]);
        if (digitA && digitB) {
            if (const int order = compareNumbers(a, i, b, j))
                return order;
            continue;
        }
        const int weightA = digitA ? digitClass : primary[a[i].unicode()];
        const int weightB = digitB ? digitClass : primary[b[j].unicode()];
        if (weightA != weightB)
            return weightA - weightB;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Alike but for case: the first letter whose case differs, lowercase
    // first. (Alike at the first level, the names' letters pair up.)
    QString lettersA = a;
    QString lettersB = b;
    lettersA.removeIf([](QChar c) { return !c.isLetter(); });
    lettersB.removeIf([](QChar c) { return !c.isLetter(); });
    for (qsizetype k = 0; k < lettersA.size() && k < lettersB.size(); ++k) {
        const bool upperA = lettersA[k].isUpper();
        const bool upperB = lettersB[k].isUpper();
        if (upperA != upperB)
            return upperA ? 1 : -1;
    }
    return 0;
}

int NameOrder::collate(const QString& a, const QString& b)
{
    if (isPrintableAscii(a) && isPrintableAscii(b))
        return compareAscii(a, b);
    if (!m_collator) {
        m_collator.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
        m_collator->setNumericMode(true);
        m_collator->setCaseSensitivity(Qt::CaseSensitive);
    }
    return m_collator->compare(a, b);
}

bool NameOrder::operator()(const QString& a, const QString& b)
{
    const int order = collate(a, b);
    return order != 0 ? order < 0 : a < b;
}
