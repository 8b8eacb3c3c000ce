/*
 * Runs one firing's actions by testing the alarm's Methods bits in a fixed order. The sound and
 * program helpers report failure by throwing ActionFailure; RunAlarmActions catches it, switches
 * the popup bit on and appends a failure notice, so the steps after it still run. The mail step
 * has no such guard, so whatever sendMail throws leaves RunAlarmActions before the program and
 * popup steps. Because the popup is tested last, it also appears when an earlier step set its bit
 * on this firing.
 */
#include "alarms/AlarmActionRunner.h"

#include "alarms/AlarmFrontEnd.h"
#include "alarms/AlarmNotices.h"
#include "alarms/ProgramStart.h"
#include "mail/TSendMailThread.h"

#include <QFileInfo>

namespace {

// An action that could not be done: its text goes into the popup.
struct ActionFailure {
    // Shown in the popup. For a missing sound file, a player that would not start, or a program
    // that would not start, the same text is also stored in LastMessage.
    QString text;
};

void playSound(TAlarm& alarm, bool late, TDateTime scheduled, const AlarmActionDesk& desk) {
    if (!QFileInfo(alarm.SoundOption).isFile()) {
        alarm.LastMessage = SoundFileNotFoundText(alarm.SoundOption);
        throw ActionFailure{alarm.LastMessage};
    }
    // The late notice is set before the sound is tried, so a failure after this point is appended
    // to it.
    if (late) {
        alarm.Methods |= MethodPopup;
        alarm.PopupOption = SoundLateNotice(scheduled);
    }
    // With sound threads, the front end is never asked to play, even when one is present.
    if (desk.UseSoundThreads) {
        if (!StartSoundPlayer(alarm.SoundOption)) {
            alarm.LastMessage = CannotPlayText(alarm.SoundOption);
            throw ActionFailure{alarm.LastMessage};
        }
        return;
    }
    // The player's own error is shown, but not kept.
    const QString error = desk.FrontEnd ? desk.FrontEnd->PlaySound(alarm) : QString();
    if (!error.isEmpty())
        throw ActionFailure{error};
}

void sendMail(const TAlarm& alarm, bool late, TDateTime scheduled, const AlarmActionDesk& desk) {
    // The job is addressed from the user's mail settings.
    auto* job = new TSendMailThread;
    job->SendTo = alarm.EMailOption;
    job->Subject = AlarmMailSubject(alarm.Name);
    job->Body = AlarmMailBody(alarm.Description, late, scheduled);
    job->Attachment = alarm.EMailAttach;
    job->ShowProgress = alarm.EMailProgress;
    job->Caption = AlarmMailCaption(alarm.Name);
    job->AlarmID = alarm.UniqueID;
    // The alarm may be gone by the time the job fails: the desk finds it again then.
    if (desk.MailFailed)
        job->OnFailure = desk.MailFailed;
    job->Start();
}

void runProgram(TAlarm& alarm, bool late, TDateTime scheduled) {
    // The late notice is set before the start attempt, so a failed start appends its notice after
    // it.
    if (late) {
        alarm.Methods |= MethodPopup;
        alarm.PopupOption = RunLateNotice(scheduled);
    }
    if (!StartCommandLine(alarm.EXEOption)) {
        alarm.LastMessage = CannotExecuteText(alarm.EXEOption);
        throw ActionFailure{alarm.LastMessage};
    }
}

} // namespace

void RunAlarmActions(TAlarm& alarm, bool late, TDateTime scheduled, const AlarmActionDesk& desk) {
    // Only a failure thrown as ActionFailure is caught here; anything else leaves RunAlarmActions.
    if (alarm.Methods & MethodSound) {
        try {
            playSound(alarm, late, scheduled, desk);
        } catch (const ActionFailure& failure) {
            alarm.Methods |= MethodPopup;
            alarm.PopupOption += SoundFailureNotice(failure.text);
        }
    }
    if (alarm.Methods & MethodEMail)
        sendMail(alarm, late, scheduled, desk);
    if (alarm.Methods & MethodRun) {
        try {
            runProgram(alarm, late, scheduled);
        } catch (const ActionFailure& failure) {
            alarm.Methods |= MethodPopup;
            alarm.PopupOption += RunFailureNotice(failure.text);
        }
    }
    // The popup bit may come from the record or from this firing. With no front end, no popup is
    // shown at all.
    if ((alarm.Methods & MethodPopup) && desk.FrontEnd) {
        AlarmPopup popup;
        // The popup keeps the at-rest copy, so a snooze acts on the record without this firing's
        // added bit and notices, while the text shown is built from the working record.
        popup.Alarm = desk.AtRest ? *desk.AtRest : alarm;
        popup.Text = AlarmPopupText(alarm.Description, alarm.PopupOption, late, scheduled);
        popup.Late = late;
        popup.Snoozed = desk.Snoozed;
        desk.FrontEnd->ShowPopup(popup);
    }
}
