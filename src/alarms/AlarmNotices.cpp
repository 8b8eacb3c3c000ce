/*
 * Builds the texts a firing shows or sends: late notices, notices of an action that could not be
 * done, the failure texts kept in LastMessage, and the subject, body and caption of the e-mail and
 * the popup. Lines are joined with CR LF, and failure texts put the file or command they name in
 * double quotes.
 */
#include "alarms/AlarmNotices.h"

#include "alarms/AlarmTexts.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

} // namespace

QString LateNotice(TDateTime scheduled) {
    return QStringLiteral("This alarm has been triggered past its time.") + CrLf +
           QStringLiteral("Its scheduled time was : ") + LongDateAtTimeText(scheduled);
}

QString SoundLateNotice(TDateTime scheduled) {
    return QStringLiteral("Sound Action:") + CrLf + LateNotice(scheduled);
}

QString RunLateNotice(TDateTime scheduled) {
    return QStringLiteral("Run Application Action:") + CrLf + LateNotice(scheduled);
}

// Starts with CR LF so that it begins on a line of its own after the text it is added to.
QString SoundFailureNotice(const QString& failure) {
    return CrLf + QStringLiteral("This popup message was triggered because the sound ") +
           QStringLiteral("alarm could not be done.") + CrLf + CrLf + failure;
}

QString RunFailureNotice(const QString& failure) {
    return CrLf + QStringLiteral("This popup message was triggered because the 'Run App' ") +
           QStringLiteral("alarm could not be done.") + CrLf + CrLf + failure;
}

QString SoundFileNotFoundText(const QString& soundFile) {
    return QStringLiteral("File ") + quoted(soundFile) + QStringLiteral(" not found.");
}

QString CannotPlayText(const QString& soundFile) {
    return QStringLiteral("Can not play: ") + quoted(soundFile);
}

QString CannotExecuteText(const QString& commandLine) {
    return QStringLiteral("Can not execute: ") + quoted(commandLine);
}

QString AlarmMailSubject(const QString& name) {
    return QStringLiteral("Dorvane 98 Alarm : ") + name;
}

QString AlarmMailBody(const QString& description, bool late, TDateTime scheduled) {
    // An on-time mail is the description alone; a late one gets a blank line and the late notice
    // below it.
    return late ? description + CrLf + CrLf + LateNotice(scheduled) : description;
}

QString AlarmMailCaption(const QString& name) {
    return QStringLiteral("Alarm: ") + name;
}

QString AlarmPopupText(const QString& description, const QString& popupOption, bool late,
                       TDateTime scheduled) {
    // An empty popup option falls back to the description; e.g. option "Call back" on a late
    // firing gives the late notice, a blank line, then "Call back".
    const QString text = popupOption.isEmpty() ? description : popupOption;
    return late ? LateNotice(scheduled) + CrLf + CrLf + text : text;
}
