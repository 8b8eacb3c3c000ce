/*
 * Builds the tip texts as one QStringList, made afresh on each call from literals that
 * QStringLiteral lays out at compile time, so no string data is copied when the list is filled.
 * The texts do not go through tr(), so they stay in English whatever the locale.
 */
#include "shell/TipsOfTheDay.h"

// The list is returned by value, so a caller may keep, sort or change its copy without affecting
// what later calls return.
QStringList TipsOfTheDay() {
    // An entry's position is the only way to refer to it. Inserting, removing or moving an entry
    // shifts every tip after it, so an index saved earlier then names a different text. With the
    // 24 entries here, the valid indices are 0 to 23. Each entry is a single QStringLiteral whose
    // adjacent string pieces the compiler joins, so splitting a long text across lines adds no
    // space or line break unless one is written inside the quotes.
    return {
        QStringLiteral("The Dorvane 98 Home will show you every task, alarm, appointment or note "
                       "for the day."),
        QStringLiteral("The Calendar section will let you examine what's planned for a specific "
                       "day."),
        QStringLiteral("You can add an alarm to a task, Dorvane will then notify you if you are "
                       "late on your task (uses Estimated Time / Completion percentage)"),
        QStringLiteral("You can add an alarm to your appointments! Don't be late, tell Dorvane to "
                       "notify you 10 minutes before the appointment."),
        QStringLiteral("Notes can be dragged and dropped on your desktop or any other directory. "),
        QStringLiteral("You can have tasks divided into one task and several sub-tasks, better "
                       "organize your work and resources!"),
        QStringLiteral("Tasks, Appointments and Notes can be printed for off-the-office "
                       "consultation."),
        QStringLiteral("Select Options from the View menu, this will let you configure Dorvane 98 "
                       "to your own preferences."),
        QStringLiteral("Find the toolbar too big ? Choose to view only the text, only graphics or "
                       "both from the View menu, Toolbars."),
        QStringLiteral("Not enough space within the Dorvane 98 window ? Get rid of the NavBar and "
                       "the Status Bar in the View menu."),
        QStringLiteral("You can right-click on the NavBar to popup a context menu."),
        QStringLiteral("Are you part of a team? You can e-mail all your notes, appointments and "
                       "tasks to your partners: select an item to e-mail and click the E-Mail "
                       "button !"),
        QStringLiteral("Double-clicking an item can be faster than clicking it and choosing Edit "
                       "after..."),
        QStringLiteral("Can't find it ? Choose Help Contents and select the Find tab to search for "
                       "keywords."),
        QStringLiteral("You can set your preferred News sites by clicking the \"...\" button right "
                       "of the address selector in the News section."),
        QStringLiteral("Context sensitive help. Wherever you are, press F1 and Dorvane 98 will "
                       "bring up help."),
        QStringLiteral("Have a nice day !"),
        QStringLiteral("The toolbars can be moved. Position your mouse on the toolbar handle (two "
                       "vertical lines) and drag and drop it to its destination."),
        QStringLiteral("Floating toolbars... Double click its caption to put it back where it "
                       "originally belongs to."),
        QStringLiteral("Not enough space within the Dorvane 98 window ? You can remove the "
                       "toolbars in the View menu, Toolbars subsection."),
        QStringLiteral("Help ? Press F1 anywhere in Dorvane 98."),
        QStringLiteral("Notes can be dragged and dropped on your desktop."),
        QStringLiteral("You can add new notes, appointments, alarms and tasks directly from your "
                       "Start Menu."),
        QStringLiteral("If you Terminate Dorvane 98 (File menu), it won't be able to notify you "
                       "when alarms are due... Keep it in the tray !"),
    };
}
