#include "GlimmetArtwork.h"
#include "GlimmetCommandLine.h"
#include "GlimmetStart.h"

#include <QApplication>

#include <cstdio>

using glimmet::GlimmetCommandLine;

int main(int argc, char* argv[]) {
    // Whatever follows "--" is the note file. QApplication only sees what comes before it, or
    // it would take a file named like one of its own options (-reverse, -style) for that option.
    int qtArgc = argc;
    QStringList afterDashes;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--") != 0)
            continue;
        qtArgc = i;
        for (int j = i + 1; j < argc; ++j)
            afterDashes << QString::fromLocal8Bit(argv[j]);
        break;
    }
    QStringList beforeDashes;
    for (int i = 1; i < qtArgc; ++i)
        beforeDashes << QString::fromLocal8Bit(argv[i]);

    // Help and version are answered before reaching the display, which they do not need.
    const GlimmetCommandLine asked = GlimmetCommandLine::Parse(beforeDashes);
    if (asked.help || asked.version) {
        const QString text =
            asked.help ? GlimmetCommandLine::UsageText() : GlimmetCommandLine::VersionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Without a note file there is nothing to do: end before even reaching the display.
    if (beforeDashes.isEmpty() && afterDashes.isEmpty())
        return 0;

    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QLatin1String(glimmet::kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(GLIMMET_VERSION));
    QApplication::setWindowIcon(glimmet::NoteIcon(glimmet::NoteKind::Normal));

    const GlimmetCommandLine line = GlimmetCommandLine::Parse(
        QApplication::arguments().mid(1) + QStringList{QStringLiteral("--")} + afterDashes);
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "Glimmet: %s\nTry \"Glimmet --help\" for more information.\n",
                     line.error.toLocal8Bit().constData());
        return 2;
    }
    if (!line.hasFile)
        return 0;
    const auto window = glimmet::StartGlimmet({line.file});
    if (!window)
        return 0;
    return app.exec();
}
