#pragma once

#include <QByteArray>
#include <QString>

// Data files are written in UTF-8. A file that is not valid UTF-8 was written by the 1998
// program in the Windows ANSI code page, so it is read as Windows-1252 instead.
struct FileText {
    QString text;
    bool cutAtNul = false; // a NUL byte ended the text; what followed it was not read
    bool wasWindows1252 = false;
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
