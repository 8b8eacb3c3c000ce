#pragma once

// No splash, no tip of the day and no wizard at the first activation: a test that does not ask
// for them must never meet a modal dialog. Written into the test's own settings file.
void PrepareQuietStart();
