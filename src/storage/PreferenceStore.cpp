/*
 * Maps the backslash-separated key tree of PreferenceStore onto one INI settings file through
 * QSettings. SettingsKey turns the current key path and a value name into a slash-separated
 * settings key. Each read, write or delete builds a Settings helper, which either opens the file
 * for that one call or borrows the thread's open batch file. PreferenceBatch keeps a per-thread
 * depth count so that nested batches share one QSettings, created by the outermost batch and
 * synced and freed when it ends. Any root other than CurrentUser reads as the default and writes
 * nothing.
 */
#include "storage/PreferenceStore.h"

#include <QDir>
#include <QSettings>
#include <QVariant>

#include <optional>

namespace {

// An empty or relative XDG_CONFIG_HOME is ignored and ~/.config is used instead.
QString configFolder() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// On failure result is left as it was, so callers preset it with their default; blanks around the
// number are allowed, e.g. " 12 " gives 12.
bool parseInteger(const QString& text, int& result) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        result = value;
    return ok;
}

// The settings file of an open batch, or null.
thread_local QSettings* s_batch = nullptr;
// Nesting depth of this thread's batches; only the outermost one opens and closes s_batch.
thread_local int s_batchDepth = 0;

// Every call outside a batch opens the file afresh and syncs, so that another process sees a
// change at once; inside a batch the calls share one open file, synced when the batch ends.
class Settings {
public:
    Settings() {
        if (!s_batch)
            m_own.emplace(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
    }
    // m_own is filled only when no batch was open at construction, so the batch's file is used
    // whenever one exists.
    QSettings* operator->() { return s_batch ? s_batch : &*m_own; }
    void written() {
        if (!s_batch)
            m_own->sync();
    }

private:
    std::optional<QSettings> m_own;
};

} // namespace

PreferenceBatch::PreferenceBatch() {
    // Inner batches only count; they reuse the outer one's file.
    if (s_batchDepth++ == 0)
        s_batch = new QSettings(PreferenceStore::SettingsFilePath(), QSettings::IniFormat);
}

PreferenceBatch::~PreferenceBatch() {
    // The outermost batch writes every change at once, then frees the shared file.
    if (--s_batchDepth == 0) {
        s_batch->sync();
        delete s_batch;
        s_batch = nullptr;
    }
}

const QString& PreferenceStore::ProgramKey() {
    static const QString key = QStringLiteral("Software\\Corvath Software\\Dorvane\\");
    return key;
}

QString PreferenceStore::SettingsFilePath() {
    return configFolder() + QStringLiteral("/Corvath Software/Dorvane.conf");
}

PreferenceStore::PreferenceStore() : m_keyPath(ProgramKey()) {}

void PreferenceStore::SetProgramKey(const QString& subKey) {
    m_root = RootKey::CurrentUser;
    m_keyPath = ProgramKey() + subKey;
}

// Example: with key path ProgramKey() + "Alarms\\" and name "Sub\\Level", the case-insensitive
// prefix match strips ProgramKey, "Sub" is appended after a backslash, and the result is
// "Alarms/Sub/Level". A path not under ProgramKey is kept whole, empty parts are dropped, and an
// empty value name becomes "(Default)".
QString PreferenceStore::SettingsKey(const QString& name) const {
    QString path = m_keyPath;
    if (path.startsWith(ProgramKey(), Qt::CaseInsensitive))
        path = path.mid(ProgramKey().size());
    QString valueName = name;
    const qsizetype slash = name.lastIndexOf(u'\\');
    if (slash >= 0) {
        if (!path.isEmpty() && !path.endsWith(u'\\'))
            path += u'\\';
        path += name.left(slash);
        valueName = name.mid(slash + 1);
    }
    if (valueName.isEmpty())
        valueName = QStringLiteral("(Default)");
    QStringList parts;
    for (const QString& part : path.split(u'\\', Qt::SkipEmptyParts))
        parts << part;
    parts << valueName;
    return parts.join(u'/');
}

bool PreferenceStore::Exists(const QString& name) const {
    if (m_root != RootKey::CurrentUser)
        return false;
    Settings settings;
    return settings->contains(SettingsKey(name));
}

QString PreferenceStore::ReadValue(const QString& name, const QString& def) const {
    if (m_root != RootKey::CurrentUser)
        return def;
    Settings settings;
    const QVariant value = settings->value(SettingsKey(name));
    // A file that QSettings could not read also yields def.
    if (!value.isValid() || settings->status() != QSettings::NoError)
        return def;
    if (value.typeId() == QMetaType::QStringList) // a hand-written "a, b" reads as a list
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QString PreferenceStore::ReadValue(const QString& name, const char* def) const {
    return ReadValue(name, QString::fromUtf8(def));
}

int PreferenceStore::ReadValue(const QString& name, int def) const {
    int result = def;
    // Empty or non-numeric text keeps def.
    parseInteger(ReadValue(name, QString()), result);
    return result;
}

bool PreferenceStore::ReadValue(const QString& name, bool def) const {
    const QString text = ReadValue(name, QString()).trimmed();
    int number = 0;
    // Any nonzero integer is true; otherwise "true" or "false" in any case, and any other text
    // gives def.
    if (parseInteger(text, number))
        return number != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return def;
}

void PreferenceStore::WriteValue(const QString& name, const QString& value) {
    if (m_root != RootKey::CurrentUser)
        return;
    Settings settings;
    settings->setValue(SettingsKey(name), value);
    // Syncs only outside a batch; inside one, the batch's end syncs.
    settings.written();
}

void PreferenceStore::WriteValue(const QString& name, const char* value) {
    WriteValue(name, QString::fromUtf8(value));
}

void PreferenceStore::WriteValue(const QString& name, int value) {
    WriteValue(name, QString::number(value));
}

void PreferenceStore::WriteValue(const QString& name, bool value) {
    // Stored as 0 or 1, which both the int and bool readers parse.
    WriteValue(name, QString::number(value ? 1 : 0));
}

void PreferenceStore::DeleteValue(const QString& name) {
    if (m_root != RootKey::CurrentUser)
        return;
    Settings settings;
    settings->remove(SettingsKey(name));
    settings.written();
}
