#include "shell/NoteFileTypes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct NoteType {
    const char* mimeType;
    const char* glob;
    const char* comment;
    const char* picture; // Glimmet's icon of the importance
};

constexpr NoteType Types[] = {
    {"application/x-dorvane98-note-important", "*.Note-Important", "Dorvane 98 Important Note",
     "note-important"},
    {"application/x-dorvane98-note-normal", "*.Note-Normal", "Dorvane 98 Normal Note",
     "note-normal"},
    {"application/x-dorvane98-note-low", "*.Note-Low", "Dorvane 98 Low Note", "note-low"},
};

// Glimmet's own icon, shown where a desktop offers it to open a file: the normal note.
const QString ReaderIconName = QStringLiteral("dorvane98-glimmet");
constexpr const char* ReaderPicture = "note-normal";

// The sizes a file manager asks for most; the pictures are drawn at 64 pixels.
constexpr int IconSizes[] = {16, 24, 32, 48, 64};

QString dataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// The icon of a MIME type by the freedesktop convention: the type with "-" for "/".
QString iconNameOf(const NoteType& type) {
    return QString::fromLatin1(type.mimeType).replace(u'/', u'-');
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

void runIfInstalled(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty())
        QProcess::startDetached(program, arguments);
}

// The picture as a PNG of size x size pixels.
QByteArray iconPng(const char* picture, int size) {
    const QString resource = QStringLiteral(":/notefiletypes/%1.png").arg(QLatin1String(picture));
    const QImage image(resource);
    if (image.isNull())
        return {};
    if (image.size() == QSize(size, size)) {
        QFile file(resource);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
    return png;
}

// Installs one icon in every size; true when any file changed.
bool installIcon(const QString& context, const QString& name, const char* picture) {
    bool changed = false;
    for (const int size : IconSizes) {
        const QByteArray png = iconPng(picture, size);
        if (png.isEmpty())
            continue;
        const QString path = NoteFileTypes::IconThemeFolder() +
                             QStringLiteral("/%1x%1/%2/%3.png").arg(size).arg(context, name);
        changed |= writeIfChanged(path, png);
    }
    return changed;
}

// Desktops look at the theme folder's time to see that its icons changed, and a cache of the
// folder, where there is one, would hide the new icons until it is rebuilt. No cache is made
// where there was none (nothing would keep it up to date).
void refreshIconTheme() {
    const QString folder = NoteFileTypes::IconThemeFolder();
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), nullptr, 0);
    if (QFileInfo::exists(folder + QStringLiteral("/icon-theme.cache")))
        runIfInstalled(QStringLiteral("gtk-update-icon-cache"),
                       {QStringLiteral("--force"), QStringLiteral("--ignore-theme-index"),
                        QStringLiteral("--quiet"), folder});
}

} // namespace

namespace NoteFileTypes {

QString MimePackagePath() {
    return dataHome() + QStringLiteral("/mime/packages/dorvane98-notes.xml");
}

QString DesktopEntryPath() {
    return dataHome() + QStringLiteral("/applications/dorvane98-glimmet.desktop");
}

QString IconThemeFolder() {
    return dataHome() + QStringLiteral("/icons/hicolor");
}

QString MimePackage() {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const NoteType& type : Types) {
        xml += QStringLiteral("  <mime-type type=\"%1\">\n"
                              "    <comment>%2</comment>\n"
                              "    <sub-class-of type=\"text/plain\"/>\n"
                              "    <icon name=\"%3\"/>\n"
                              "    <generic-icon name=\"text-x-generic\"/>\n"
                              "    <glob pattern=\"%4\"/>\n"
                              "  </mime-type>\n")
                   .arg(QLatin1String(type.mimeType), QLatin1String(type.comment), iconNameOf(type),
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
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "MimeType=%3;\n")
        .arg(exec, ReaderIconName, mimeTypes.join(u';'));
}

void Register(const QString& readerPath) {
    const bool mimeChanged = writeIfChanged(MimePackagePath(), MimePackage().toUtf8());
    const bool desktopChanged =
        writeIfChanged(DesktopEntryPath(), DesktopEntry(readerPath).toUtf8());
    bool iconsChanged = installIcon(QStringLiteral("apps"), ReaderIconName, ReaderPicture);
    for (const NoteType& type : Types)
        iconsChanged |= installIcon(QStringLiteral("mimetypes"), iconNameOf(type), type.picture);

    const QString mimeFolder = dataHome() + QStringLiteral("/mime");
    if (mimeChanged || !QFileInfo::exists(mimeFolder + QStringLiteral("/mime.cache")))
        runIfInstalled(QStringLiteral("update-mime-database"), {mimeFolder});
    if (desktopChanged)
        runIfInstalled(QStringLiteral("update-desktop-database"),
                       {dataHome() + QStringLiteral("/applications")});
    if (iconsChanged)
        refreshIconTheme();
}

} // namespace NoteFileTypes
