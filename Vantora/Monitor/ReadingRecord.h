#pragma once

// Whether a section has read once, and its failed passes since its last
// reading: its figures stand from its first reading until it has failed
// `failuresToUnavailable` passes in a row.
class ReadingRecord
{
public:
    static constexpr int failuresToUnavailable = 3;

    // Takes one pass's outcome; returns whether the figures stand.
    bool take(bool succeeded)
    {
        if (succeeded) {
            m_read = true;
            m_failedInARow = 0;
        } else if (m_failedInARow < failuresToUnavailable) {
            ++m_failedInARow;
        }
        return m_read && m_failedInARow < failuresToUnavailable;
    }

    bool read() const { return m_read; }

private:
    bool m_read = false;
    int m_failedInARow = 0;
};
