#pragma once

#include <QByteArray>
#include <QString>

// Data files are written in UTF-8. The 1998 program wrote them in the Windows ANSI code page,
// and a hand-edited file may mix the two, so the encoding is decided line by line: a line that
// is valid UTF-8 is UTF-8, any other line is Windows-1252. One stray byte then garbles nothing
// but its own line.
struct FileText {
    QString text;
    bool cutAtNul = false;       // a NUL byte ended the text; what followed it was not read
    bool wasWindows1252 = false; // at least one line was not UTF-8
};

// The same as valid UTF-8 bytes, which the data-file engine works on.
struct FileBytes {
    QByteArray utf8;
    bool cutAtNul = false;
    bool wasWindows1252 = false;
};

FileText DecodeFileText(const QByteArray& bytes);
FileBytes NormaliseFileBytes(const QByteArray& bytes);
QString DecodeWindows1252(QByteArrayView bytes);
bool IsValidUtf8(QByteArrayView bytes);
