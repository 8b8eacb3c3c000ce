/*
 * Writes preferences that turn off the splash screen and the tips and mark the configuration
 * wizard as already seen.
 */
#include "QuietStart.h"

#include "storage/PreferenceStore.h"

void PrepareQuietStart() {
    PreferenceStore store;
    store.SetProgramKey();
    store.WriteValue(QStringLiteral("ShowTips"), false);
    store.WriteValue(QStringLiteral("ConfWizard-100"), true);
    store.WriteValue(QStringLiteral("ShowSplash"), false);
}
