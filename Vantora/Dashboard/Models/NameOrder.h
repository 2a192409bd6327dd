// SPDX-FileCopyrightText: 2026 The Vantora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCollator>
#include <QString>

#include <optional>

// Names in the order people count them: the digits in a name compare as
// numbers (eth2 before eth10, h2i9 before h2i10), letters alphabetically
// whatever their case, a lowercase letter before its capital where the
// names are otherwise alike, and punctuation before digits before letters.
// This is the order of an English collation in numeric mode; names that
// the collation calls equal (veth01 and veth1) fall back to their code
// points, so the order is total.
//
// Names of printable ASCII, which is what interface names are, are
// compared here; any other name goes to an ICU collator, made only then:
// loading a collation brings in some 2 MB of the ICU library's pages.
class NameOrder
{
public:
    bool operator()(const QString& a, const QString& b);

    // Below zero, zero or above zero as a sorts before, with or after b,
    // as the collation orders them (before the fall-back to code points).
    static int compareAscii(const QString& a, const QString& b);
    // Whether compareAscii orders the name.
    static bool isPrintableAscii(const QString& name);

private:
    int collate(const QString& a, const QString& b);

    std::optional<QCollator> m_collator;
};
