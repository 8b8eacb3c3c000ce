#pragma once

#include "storage/DateTimeValue.h"
#include "storage/ItemList.h"

#include <QString>

// A named free text with an importance and three dates.
struct TNotes {
    QString Name;
    TDateTime DateEntered = 0;
    TDateTime DateModified = 0;
    TDateTime DateRead = 0;
    QString Contents; // lines separated by CR LF; may hold TABs
    qint32 Importance = 2; // 1 Important, 2 Normal, 3 Low
    QString UniqueID;

    bool operator==(const TNotes&) const = default;
};

using TNoteList = ItemList<TNotes>;
