#include "shell/NoteFileTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

struct NoteType {
    const char* mimeType;
    const char* glob;
    const char* comment;
};

constexpr NoteType Types[] = {
    {"application/x-dorvane98-note-important", "*.Note-Important", "Dorvane 98 Important Note"},
    {"application/x-dorvane98-note-normal", "*.Note-Normal", "Dorvane 98 Normal Note"},
    {"application/x-dorvane98-note-low", "*.Note-Low", "Dorvane 98 Low Note"},
};

QString dataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// Writes the file only when its text changed; true when it did.
bool writeIfChanged(const QString& path, const QByteArray& text) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return false;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text) == text.size();
}

void runIfInstalled(const QString& tool, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty())
        QProcess::startDetached(program, {folder});
}

} // namespace

namespace NoteFileTypes {

QString MimePackagePath() {
    return dataHome() + QStringLiteral("/mime/packages/dorvane98-notes.xml");
}

QString DesktopEntryPath() {
    return dataHome() + QStringLiteral("/applications/dorvane98-glimmet.desktop");
}

QString MimePackage() {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const NoteType& type : Types) {
        xml += QStringLiteral("  <mime-type type=\"%1\">\n"
                              "    <comment>%2</comment>\n"
                              "    <sub-class-of type=\"text/plain\"/>\n"
                              "    <generic-icon name=\"text-x-generic\"/>\n"
                              "    <glob pattern=\"%3\"/>\n"
                              "  </mime-type>\n")
                   .arg(QLatin1String(type.mimeType), QLatin1String(type.comment),
                        QLatin1String(type.glob));
    }
    xml += QStringLiteral("</mime-info>\n");
    return xml;
}

QString ExecLine(const QString& readerPath) {
    // Inside the quotes, ", `, $ and \ take a backslash; a percent sign is doubled. The whole
    // value then takes the key file's own escaping, which doubles every backslash again.
    QString quoted;
    for (const QChar c : readerPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    QString line = u'"' + quoted + QStringLiteral("\" %f");
    line.replace(u'\\', QStringLiteral("\\\\"));
    return line;
}

QString DesktopEntry(const QString& readerPath) {
    QStringList mimeTypes;
    for (const NoteType& type : Types)
        mimeTypes << QLatin1String(type.mimeType);
    QString readerName = readerPath;
    readerName.replace(u'\n', u' ');
    // GLib (and so every GIO file manager) looks the program up by the first word of Exec as
    // it is written, before "%%" turns back into "%": a reader whose path holds a percent sign
    // is started through env, which it does find.
    QString exec = ExecLine(readerName);
    if (readerName.contains(u'%'))
        exec.prepend(QStringLiteral("env "));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Glimmet\n"
                          "Comment=Dorvane 98 Note\n"
                          "Exec=%1\n"
                          "Icon=text-x-generic\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "MimeType=%2;\n")
        .arg(exec, mimeTypes.join(u';'));
}

void Register(const QString& readerPath) {
    const bool mimeChanged = writeIfChanged(MimePackagePath(), MimePackage().toUtf8());
    const bool desktopChanged =
        writeIfChanged(DesktopEntryPath(), DesktopEntry(readerPath).toUtf8());
    const QString mimeFolder = dataHome() + QStringLiteral("/mime");
    if (mimeChanged || !QFileInfo::exists(mimeFolder + QStringLiteral("/mime.cache")))
        runIfInstalled(QStringLiteral("update-mime-database"), mimeFolder);
    if (desktopChanged)
        runIfInstalled(QStringLiteral("update-desktop-database"),
                       dataHome() + QStringLiteral("/applications"));
}

} // namespace NoteFileTypes
