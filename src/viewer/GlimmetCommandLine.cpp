/*
 * Turns the reader's arguments into a GlimmetCommandLine with QCommandLineParser and holds the
 * fixed help and version texts, which must be kept in step with the options defined in Parse.
 */
#include "GlimmetCommandLine.h"

#include <QCommandLineParser>

namespace glimmet {

GlimmetCommandLine GlimmetCommandLine::Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-help" and "-version" as well as "--help": a single dash never bundles letters here.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(helpOption);
    parser.addOption(versionOption);

    GlimmetCommandLine line;
    // QCommandLineParser takes the first entry as the program name, so one is put in front. A
    // failed parse only records the error text, and the flags and file below are still read from
    // the parser.
    if (!parser.parse(QStringList{QStringLiteral("Glimmet")} + arguments))
        line.error = parser.errorText();
    line.help = parser.isSet(helpOption);
    line.version = parser.isSet(versionOption);
    // Whatever comes after "--" counts as positional too. Only the first is kept, so "a.Note-Low
    // b.Note-Low" gives a.Note-Low.
    const QStringList files = parser.positionalArguments();
    line.hasFile = !files.isEmpty();
    if (line.hasFile)
        line.file = files.first();
    return line;
}

QString GlimmetCommandLine::UsageText() {
    return QStringLiteral(
        "Usage: Glimmet [--] NOTE-FILE\n"
        "Shows a Dorvane 98 note file (*.Note-Important, *.Note-Normal, *.Note-Low) in a small\n"
        "window that stays on top of the others. Each note opens in a window of its own; files\n"
        "named after the first are ignored.\n"
        "\n"
        "Options:\n"
        "  -h, --help     Show this help and exit.\n"
        "  -v, --version  Show the version and exit.\n"
        "  --             Take what follows as the note file, even when it begins with \"-\".\n"
        "\n"
        "Qt's own options, such as -platform, are understood too.\n");
}

QString GlimmetCommandLine::VersionText() {
    // GLIMMET_VERSION has to be a string literal, because it is joined to the text at compile
    // time.
    return QStringLiteral("Glimmet " GLIMMET_VERSION "\n");
}

} // namespace glimmet
