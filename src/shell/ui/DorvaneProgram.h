#pragma once

// The organizer's program body: the application object, the resident form, the message loop.
int RunDorvane(int argc, char* argv[]);
