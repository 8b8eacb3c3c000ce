#pragma once

#include "mail/SmtpSession.h"

#include <QString>
#include <QThread>

#include <functional>

// One mail, sent on a thread of its own. The caller, on the main thread, creates the job, fills
// its fields and calls Start(); it never touches the job again: the job frees itself when it
// is done, whether the mail went out or not. Several jobs may run at once, each with its own
// connection and progress window.
//
// Everything that reaches windows or the caller runs on the main thread: the progress window
// follows StatusChanged, and a failure is handed to OnFailure, or shown in a message box when
// the caller gave none. A job still running when the program ends is stopped and reports
// "Cancelled: the program was closing." the same way.
class TSendMailThread : public QThread {
    Q_OBJECT
public:
    // A job addressed from the user's mail settings: Host, SenderName, SenderAddress and
    // UserName start as the settings hold them.
    TSendMailThread();
    ~TSendMailThread() override;

    QString Host;          // the "SMTPServer" setting
    QString SenderName;    // the user's name, shown with the sender's address
    QString SenderAddress; // the sender: an address, or Name <address>
    QString SendTo;        // recipients, separated by commas or semicolons
    QString Subject;
    QString Attachment; // full path of one file to attach, or empty
    QString Body;
    bool ShowProgress = false;
    QString Caption; // the job's title on its progress window
    QString AlarmID;
    QString NoteID;
    QString TaskID;
    QString AppointmentID;

    // A login for servers that want one. The password comes from the keyring unless it is
    // given here; it is sent only over TLS.
    QString UserName;
    QString Password;
    // Certificates to trust besides the system's (a company's own authority); empty: the
    // system's only. Certificates are always verified.
    QString CAFile;

    // Runs on the main thread with the error text when the mail fails or is cancelled.
    std::function<void(const QString& error)> OnFailure;

    // Main thread, once: shows the progress window (when ShowProgress) and starts sending.
    void Start();
    // Main thread: stops the job (the progress window's Cancel) and reports "Cancelled by user",
    // unless the server has already taken the mail.
    void Cancel();

signals:
    // The status line and the progress bar's minimum, maximum and position.
    void StatusChanged(const QString& status, int minimum, int maximum, int position);
    // Main thread, once, just before the job frees itself.
    void MailDone(bool sent, const QString& error);

protected:
    void run() override;

private:
    void startSending();
    void setStatus(const QString& status);
    void setProgress(int minimum, int maximum, int position);
    void sendMail();
    void readAttachment(SmtpRequest& request);
    void cancelWith(const QString& reason);
    void programClosing();
    void reportFailure(const QString& error);
    void finish();

    enum class State { Created, WaitingForPassword, Sending, Done };
    State m_state = State::Created;
    SmtpSession m_session;
    QString m_status;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_position = 0;
    QString m_error;
    QString m_cancelReason; // what a cancelled job reports
    bool m_sent = false;
    bool m_reported = false;
};
