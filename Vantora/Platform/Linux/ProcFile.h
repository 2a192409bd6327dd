#pragma once

#include <QVarLengthArray>

// Reads a whole kernel text file such as /proc/stat. Those files report a
// size of 0, so the text is read until end of file. It lands in a buffer on
// the caller's stack that moves to the heap only when the file outgrows it
// (machines with hundreds of processors).
class ProcFile
{
public:
    using Text = QVarLengthArray<char, 16 * 1024>;

    // Replaces text with the file's content; false when the file cannot be
    // opened or read.
    static bool read(const char* path, Text& text);
};
