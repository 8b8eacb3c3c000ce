#pragma once

#include <QString>

// The name the user logged in with, as the system knows it; "Unknown" when it cannot be read.
QString LoginUserName();
