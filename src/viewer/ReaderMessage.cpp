/*
 * Sends each message to a set handler or, when there is none, to a modal box.
 */
#include "ReaderMessage.h"

#include <QMessageBox>

namespace glimmet {

namespace {
ReaderMessage::Handler& handler() {
    // The handler is empty until SetHandler is called. An empty std::function tests false, so Show
    // falls back to the box.
    static ReaderMessage::Handler instance;
    return instance;
}
} // namespace

void ReaderMessage::Show(const QString& caption, const QString& text) {
    if (handler()) {
        handler()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // paths may hold anything, markup included
    box.exec();
}

void ReaderMessage::SetHandler(Handler newHandler) {
    handler() = std::move(newHandler);
}

} // namespace glimmet
