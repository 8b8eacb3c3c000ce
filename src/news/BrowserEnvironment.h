#pragma once

#include <QString>

// What the News page's browser (Qt WebEngine, which runs Chromium in helper processes) needs
// from the process before it starts.
namespace BrowserEnvironment {

// Chromium refuses to start its sandbox as root ("Running as root without --no-sandbox is not
// supported") and then takes the whole program down. Only when the program runs as root (test
// machines, containers) is the sandbox switched off; a normal user keeps it. Returns true when
// it switched it off. Call before the first browser is made.
bool PrepareSandbox(unsigned userId);
// The same for the user this process runs as.
bool PrepareSandbox();

// The helper process the browser runs its pages in, where Qt WebEngine will look for it; empty
// when it is not there. Without it Qt WebEngine would end the program, so the page checks first.
QString HelperProcess();

// The browser's own folders: cookies and site data under the XDG data folder, its cache under
// the XDG cache folder, both in the program's own folder, never among the data files.
QString StoragePath();
QString CachePath();

} // namespace BrowserEnvironment
