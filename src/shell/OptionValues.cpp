/*
 * Reads and writes the Options dialog's preferences through a PreferenceStore, each under its
 * group of the program key. Load and Save each hold one PreferenceBatch for the whole pass and
 * switch the store's current key before each group of values. Load starts from a
 * default-constructed OptionValues, so a missing or out-of-range value takes the struct's own
 * default. The printing settings are handed to PrintSettings in both directions, and the key is
 * set again afterwards rather than assumed, so every call leaves the program key current.
 */
#include "shell/OptionValues.h"

#include "storage/PreferenceStore.h"

namespace {

// The group names given to SetProgramKey; Load and Save use the same four, so each value is read
// back from the group it was written to.
const QString kAlarms = QStringLiteral("Alarms\\");
const QString kAppointments = QStringLiteral("Appointments\\");
const QString kConfirmations = QStringLiteral("Confirmations\\");
const QString kEMail = QStringLiteral("EMail\\");

// A hand-edited value outside its range falls back to the default instead of reaching a control
// that cannot show it.
int readInRange(const PreferenceStore& store, const QString& name, int def, int low, int high) {
    const int value = store.ReadValue(name, def);
    return value < low || value > high ? def : value;
}

} // namespace

OptionValues OptionValues::Load(PreferenceStore& store) {
    // The batch lives until the function returns, so every read below, the printing settings'
    // included, happens inside it.
    const PreferenceBatch batch;
    // Every fallback comes from here, so the defaults are kept only in the struct's member
    // initialisers.
    const OptionValues def;
    OptionValues v;

    store.SetProgramKey();
    v.ToolbarBackground =
        readInRange(store, QStringLiteral("ToolbarBackground"), def.ToolbarBackground, 0, 12);
    // Colours are 0xBBGGRR; anything else (a system colour code, say) reads as the default.
    v.LViewBG = readInRange(store, QStringLiteral("LViewBG"), def.LViewBG, 0, 0xFFFFFF);
    v.LViewFG = readInRange(store, QStringLiteral("LViewFG"), def.LViewFG, 0, 0xFFFFFF);
    // UseSoundThreads is read here with the colours, though Save writes it last; both place it
    // under the program key.
    v.UseSoundThreads = store.ReadValue(QStringLiteral("UseSoundThreads"), def.UseSoundThreads);

    store.SetProgramKey(kAlarms);
    v.AutoDeleteOnceAlarms =
        store.ReadValue(QStringLiteral("AutoDeleteOnceAlarms"), def.AutoDeleteOnceAlarms);

    store.SetProgramKey(kAppointments);
    v.AutoDeleteOnceAppointments = store.ReadValue(QStringLiteral("AutoDeleteOnceAppointments"),
                                                   def.AutoDeleteOnceAppointments);
    v.StartTimeHour = readInRange(store, QStringLiteral("StartTimeHour"), def.StartTimeHour, 0, 23);
    v.StartTimeMinute =
        readInRange(store, QStringLiteral("StartTimeMinute"), def.StartTimeMinute, 0, 59);
    v.EndTimeHour = readInRange(store, QStringLiteral("EndTimeHour"), def.EndTimeHour, 0, 23);
    v.EndTimeMinute = readInRange(store, QStringLiteral("EndTimeMinute"), def.EndTimeMinute, 0, 59);

    store.SetProgramKey(kConfirmations);
    v.DeleteTask = store.ReadValue(QStringLiteral("DeleteTask"), def.DeleteTask);
    v.DeleteAlarm = store.ReadValue(QStringLiteral("DeleteAlarm"), def.DeleteAlarm);
    v.DeleteAppointment =
        store.ReadValue(QStringLiteral("DeleteAppointment"), def.DeleteAppointment);
    v.DeleteNote = store.ReadValue(QStringLiteral("DeleteNote"), def.DeleteNote);

    store.SetProgramKey(kEMail);
    v.SMTPServer = store.ReadValue(QStringLiteral("SMTPServer"), def.SMTPServer);
    v.EMailName = store.ReadValue(QStringLiteral("EMailName"), def.EMailName);
    v.EMailAddr = store.ReadValue(QStringLiteral("EMailAddr"), def.EMailAddr);

    // This is read while the EMail group is still the current key.
    v.Printing = PrintSettings::Load(store);
    // This returns the store to the program key, so a later caller does not read from the EMail
    // group or from wherever the printing settings left it.
    store.SetProgramKey();
    return v;
}

// The order is the Options dialog's: picture, alarms, appointments, confirmations, colours, mail,
// printing, sounds.
void OptionValues::Save(PreferenceStore& store) const {
    const PreferenceBatch batch;
    store.SetProgramKey();
    store.WriteValue(QStringLiteral("ToolbarBackground"), ToolbarBackground);

    store.SetProgramKey(kAlarms);
    store.WriteValue(QStringLiteral("AutoDeleteOnceAlarms"), AutoDeleteOnceAlarms);

    store.SetProgramKey(kAppointments);
    store.WriteValue(QStringLiteral("AutoDeleteOnceAppointments"), AutoDeleteOnceAppointments);
    store.WriteValue(QStringLiteral("StartTimeHour"), StartTimeHour);
    store.WriteValue(QStringLiteral("StartTimeMinute"), StartTimeMinute);
    store.WriteValue(QStringLiteral("EndTimeHour"), EndTimeHour);
    store.WriteValue(QStringLiteral("EndTimeMinute"), EndTimeMinute);

    store.SetProgramKey(kConfirmations);
    store.WriteValue(QStringLiteral("DeleteTask"), DeleteTask);
    store.WriteValue(QStringLiteral("DeleteAlarm"), DeleteAlarm);
    store.WriteValue(QStringLiteral("DeleteAppointment"), DeleteAppointment);
    store.WriteValue(QStringLiteral("DeleteNote"), DeleteNote);

    // The colours go back under the program key, where Load reads them, even though they come
    // after the confirmations in the dialog's order.
    store.SetProgramKey();
    store.WriteValue(QStringLiteral("LViewBG"), LViewBG);
    store.WriteValue(QStringLiteral("LViewFG"), LViewFG);

    store.SetProgramKey(kEMail);
    store.WriteValue(QStringLiteral("SMTPServer"), SMTPServer);
    store.WriteValue(QStringLiteral("EMailName"), EMailName);
    store.WriteValue(QStringLiteral("EMailAddr"), EMailAddr);

    Printing.Save(store);

    // The key is set again, not assumed after the printing settings' save, so UseSoundThreads
    // lands under the program key where Load reads it.
    store.SetProgramKey();
    store.WriteValue(QStringLiteral("UseSoundThreads"), UseSoundThreads);
}
