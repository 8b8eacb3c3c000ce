#include "shell/WindowPosition.h"

#include "storage/PreferenceStore.h"

QString WindowPosition::KeyPath() {
    return PreferenceStore::ProgramKey() + QStringLiteral("Dorvane98.INI\\frmDorvane\\");
}

WindowPosition WindowPosition::Load(PreferenceStore& store, const QRect& defaults) {
    store.SetRootKey(PreferenceStore::RootKey::CurrentUser);
    store.SetKeyPath(KeyPath());
    WindowPosition position;
    const int top = store.ReadValue(QStringLiteral("Top"), defaults.top());
    const int left = store.ReadValue(QStringLiteral("Left"), defaults.left());
    const int width = store.ReadValue(QStringLiteral("Width"), defaults.width());
    const int height = store.ReadValue(QStringLiteral("Height"), defaults.height());
    position.Bounds = QRect(left, top, width, height);
    position.Maximized = store.ReadValue(QStringLiteral("MyWindowState"), QString())
                             .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    store.SetProgramKey();
    return position;
}

void WindowPosition::Save(PreferenceStore& store) const {
    store.SetRootKey(PreferenceStore::RootKey::CurrentUser);
    store.SetKeyPath(KeyPath());
    if (Maximized) {
        store.WriteValue(QStringLiteral("MyWindowState"), QStringLiteral("True"));
    } else {
        store.WriteValue(QStringLiteral("MyWindowState"), QStringLiteral("False"));
        store.WriteValue(QStringLiteral("Top"), QString::number(Bounds.top()));
        store.WriteValue(QStringLiteral("Left"), QString::number(Bounds.left()));
        store.WriteValue(QStringLiteral("Width"), QString::number(Bounds.width()));
        store.WriteValue(QStringLiteral("Height"), QString::number(Bounds.height()));
    }
    store.SetProgramKey();
}
