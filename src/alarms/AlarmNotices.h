#pragma once

#include "storage/DateTimeValue.h"

#include <QString>

// The texts an alarm's firing puts into its popup, its e-mail and its LastMessage.

// "This alarm has been triggered past its time." CR LF "Its scheduled time was : " + the time.
QString LateNotice(TDateTime scheduled);
// The late notice of the sound and of the run action, each headed by its action's name.
QString SoundLateNotice(TDateTime scheduled);
QString RunLateNotice(TDateTime scheduled);
// What the popup adds when an action could not be done, followed by the failure text.
QString SoundFailureNotice(const QString& failure);
QString RunFailureNotice(const QString& failure);

// Failure texts kept in the alarm's LastMessage.
QString SoundFileNotFoundText(const QString& soundFile);
QString CannotPlayText(const QString& soundFile);
QString CannotExecuteText(const QString& commandLine);

// The alarm's e-mail.
QString AlarmMailSubject(const QString& name);
QString AlarmMailBody(const QString& description, bool late, TDateTime scheduled);
QString AlarmMailCaption(const QString& name);

// The popup's text: the working text of the firing, or the description; a late firing puts the
// late notice on top.
QString AlarmPopupText(const QString& description, const QString& popupOption, bool late,
                       TDateTime scheduled);
