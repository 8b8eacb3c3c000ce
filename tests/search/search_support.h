#pragma once

#include "search/OrganizerItem.h"
#include "shell/OrganizerData.h"

#include <QString>

// The search tests' organizer: a few records of each kind whose texts carry accents and mixed
// case in every field the search reads. Names are unique, so a result reads "Kind:Name".
//
//   Tasks:        "Quarterly report" (description "Numbers for Zoë", department "Finance",
//                 in charge "Ann Müller"), its sub-task "Print the report" (in charge "Bob"),
//                 "Water the plants" (due 2026-03-09)
//   Appointments: "Dentist" (with "Dr. Séverine Roux", at "Rue de l'Église"), once on
//                 2026-03-12 09:30; "Stand-up" (description "Daily TEAM meeting"), daily 09:00
//   Alarms:       "Pills" (description "Take with WATER"), daily 08:00; "Old one", switched off
//   Notes:        "Ideas" (contents "Café crème\r\nand a strudel, see
//                 the log"), entered 2026-03-01;
//                 "Water log" (contents "Litres per day"), entered 2026-03-02
void FillSearchFixture(OrganizerData& data);

// "Task:Quarterly report" and so on.
QString Describe(const OrganizerItem& item);

// The fixture's clock: Thursday 5 March 2026, 10:00.
TDateTime SearchFixtureNow();
