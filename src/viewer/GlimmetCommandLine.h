#pragma once

#include <QString>
#include <QStringList>

namespace glimmet {

// What the reader's command line asks for. The shell passes the note file's path; people at a
// terminal may ask for help or the version instead. "--" ends the options, so that a file whose
// name begins with "-" can still be named.
struct GlimmetCommandLine {
    bool help = false;
    bool version = false;
    bool hasFile = false;
    QString file;  // the first file named; the others are ignored
    QString error; // an option the reader does not know, said for the user

    // arguments: without the program name. Qt's own options (-platform, -display, ...) are
    // expected to be gone already, as QApplication takes them out.
    static GlimmetCommandLine Parse(const QStringList& arguments);

    static QString UsageText();
    static QString VersionText();
};

} // namespace glimmet
