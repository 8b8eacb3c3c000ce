#pragma once

#include "mail/MailJobFrontEnd.h"

// The mail jobs' desktop side: the progress window, the failure message box and the keyring.
class DesktopMailFrontEnd : public MailJobFrontEnd {
public:
    void ShowProgressWindow(TSendMailThread& job) override;
    void ShowFailure(const QString& text) override;
    void ReadPassword(const QString& server, const QString& user, QObject* context,
                      PasswordResult done) override;
};

// Called once at start, after the application object exists.
void InstallDesktopMailFrontEnd();
