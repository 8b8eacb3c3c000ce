/*
 * Checks the first argument, builds the window, loads the note and shows it, reporting each
 * failure through ReaderMessage.
 */
#include "GlimmetStart.h"

#include "ReaderMessage.h"

#include <QFileInfo>

namespace glimmet {

std::unique_ptr<TfrmGlimmet> StartGlimmet(const QStringList& arguments) {
    if (arguments.isEmpty())
        return nullptr;
    const QString argument = arguments.first();
    const QFileInfo info(argument);
    if (!info.exists() || info.isDir()) {
        ReaderMessage::Show(QLatin1String(kApplicationTitle),
                            QStringLiteral("File not found!\n\"%1\"").arg(argument));
        return nullptr;
    }
    auto window = std::make_unique<TfrmGlimmet>(argument);
    QString error;
    if (!window->LoadNote(&error)) {
        ReaderMessage::Show(QLatin1String(kApplicationTitle), error);
        return nullptr;
    }
    // The window is shown only after a successful load, so an unreadable file never shows an empty
    // window.
    window->show();
    return window;
}

} // namespace glimmet
