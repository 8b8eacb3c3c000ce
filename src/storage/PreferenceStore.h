#pragma once

#include <QString>

// The user's preferences: a tree of keys and values kept in one settings file,
// $XDG_CONFIG_HOME/Corvath Software/Dorvane.conf (INI form through QSettings). The tree below
// "Software\Corvath Software\Dorvane\" maps onto it: a value of that key itself is a top-level
// key, a value of a subkey sits in the group of the subkey's path. Integers and booleans are
// stored as decimal numbers (booleans 0 or 1), text as text. Every call reads or writes through
// to the file, so another process sees a change at once. Reads never raise; failures to write
// are silent.
class PreferenceStore {
public:
    enum class RootKey { CurrentUser, ClassesRoot };

    static const QString& ProgramKey(); // "Software\Corvath Software\Dorvane\"
    static QString SettingsFilePath();

    PreferenceStore();

    // Callers set the root key and key path before use; both stay set for the next caller.
    void SetRootKey(RootKey root) { m_root = root; }
    RootKey GetRootKey() const { return m_root; }
    void SetKeyPath(const QString& path) { m_keyPath = path; }
    const QString& KeyPath() const { return m_keyPath; }
    // Key path = the program key followed by subKey (with its trailing backslash).
    void SetProgramKey(const QString& subKey = QString());

    QString ReadValue(const QString& name, const QString& def) const;
    QString ReadValue(const QString& name, const char* def) const;
    int ReadValue(const QString& name, int def) const;
    bool ReadValue(const QString& name, bool def) const;
    bool Exists(const QString& name) const;

    void WriteValue(const QString& name, const QString& value);
    void WriteValue(const QString& name, const char* value);
    void WriteValue(const QString& name, int value);
    void WriteValue(const QString& name, bool value);
    void DeleteValue(const QString& name);

    // The settings key ("Group/Sub/Name") a value name maps to under the current key path.
    QString SettingsKey(const QString& name) const;

private:
    RootKey m_root = RootKey::CurrentUser;
    QString m_keyPath;
};

// While one lives, every PreferenceStore call of this thread shares one open settings file,
// written once when the last batch ends: a dialog saving a hundred values syncs the file once
// instead of a hundred times. Batches nest.
class PreferenceBatch {
public:
    PreferenceBatch();
    ~PreferenceBatch();
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;
};
