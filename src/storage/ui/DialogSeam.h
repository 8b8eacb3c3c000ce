#pragma once

#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>

class QDialog;

// Every modal dialog and message box of the program runs through here, so that tests can
// answer them in advance instead of a user.
class DialogSeam {
public:
    // Runs dialog modally and returns its result. With an answer queued, the answer is given
    // to the dialog instead (it may fill the dialog's controls) and its result is returned
    // without showing it.
    static int Exec(QDialog& dialog);

    // A message box with the given buttons; returns the button pressed.
    static QMessageBox::StandardButton Message(QMessageBox::Icon icon, const QString& caption,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons);

    // Tests: the next dialog or message box is answered by this function instead of shown.
    // For dialogs the function gets the dialog and returns its result; for message boxes it
    // gets nullptr and returns the button.
    using Answer = std::function<int(QDialog*)>;
    static void QueueAnswer(Answer answer);
    static void QueueAnswer(int result);
    static bool HasQueuedAnswers();
    static void ClearAnswers();
    // Every message box text shown or answered, oldest first, for tests to read.
    static QStringList& ShownMessages();

private:
    static std::deque<Answer>& answers();
};

// A message box with an OK button and the application title as caption.
void ShowInfoBox(const QString& caption, const QString& text);
// The same with Yes and No; true for Yes.
bool AskYesNo(const QString& caption, const QString& text);
