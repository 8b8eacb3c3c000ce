#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace glimmet {

// Glimmet's message boxes all go through here, so that tests can see a message instead of a
// user having to close it.
class ReaderMessage {
public:
    // A plain message box with an OK button; the text is shown as plain text.
    static void Show(const QString& caption, const QString& text);

    // Tests: while a handler is set it gets every message instead of a box being shown.
    using Handler = std::function<void(const QString& caption, const QString& text)>;
    static void SetHandler(Handler handler);
};

} // namespace glimmet
