/*
 * Keeps one first-in, first-out queue of answers shared by Exec and Message. Each dialog or
 * message box takes the front answer, whatever kind it is, so a test queues answers in the order
 * the code opens them. Only when the queue is empty is anything shown to the user. Message also
 * logs every text it gets to ShownMessages, whether it is answered or shown.
 */
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QDialog>

std::deque<DialogSeam::Answer>& DialogSeam::answers() {
    // A function-local static: one queue for the whole run, built on first use.
    static std::deque<Answer> queue;
    return queue;
}

QStringList& DialogSeam::ShownMessages() {
    static QStringList messages;
    return messages;
}

void DialogSeam::QueueAnswer(Answer answer) { answers().push_back(std::move(answer)); }

void DialogSeam::QueueAnswer(int result) {
    QueueAnswer([result](QDialog*) { return result; });
}

bool DialogSeam::HasQueuedAnswers() { return !answers().empty(); }

void DialogSeam::ClearAnswers() { answers().clear(); }

int DialogSeam::Exec(QDialog& dialog) {
    if (!answers().empty()) {
        // The answer is taken off before it runs, so a dialog that the answer itself opens
        // receives the next queued answer, not this one.
        Answer answer = std::move(answers().front());
        answers().pop_front();
        const int result = answer(&dialog);
        // Code that reads dialog.result() afterwards sees the same value as when the dialog is
        // really run.
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

QMessageBox::StandardButton DialogSeam::Message(QMessageBox::Icon icon, const QString& caption,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons) {
    // Logged before the queue is checked, so both answered and shown texts appear.
    ShownMessages().append(text);
    if (!answers().empty()) {
        Answer answer = std::move(answers().front());
        answers().pop_front();
        // The answer's int is cast to a button as it stands.
        return QMessageBox::StandardButton(answer(nullptr));
    }
    // PlainText keeps markup in the text from being rendered, and the stay-on-top flag plus raise
    // and activate bring the box in front of other windows.
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    return QMessageBox::StandardButton(box.exec());
}

void ShowInfoBox(const QString& caption, const QString& text) {
    DialogSeam::Message(QMessageBox::Information, caption, text, QMessageBox::Ok);
}

bool AskYesNo(const QString& caption, const QString& text) {
    return DialogSeam::Message(QMessageBox::Question, caption, text,
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
