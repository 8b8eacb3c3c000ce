#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Settings;

// The sync settings: the calendar's (or server's) address, the user name, the password (which
// goes into the desktop keyring, never the settings file) and how often to sync. OK stores
// them; a password typed in is written to the keyring first, and the dialog stays open with
// the reason when that fails.
class TfrmSyncSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSyncSettings(Settings& settings, QWidget* parent = nullptr);

    QLineEdit* ebxSyncUrl = nullptr;
    QLineEdit* ebxSyncUser = nullptr;
    QLineEdit* ebxSyncPassword = nullptr;
    QSpinBox* spnSyncInterval = nullptr;
    QLabel* lblSyncStatus = nullptr;
    QPushButton* btnOk = nullptr;

    // Checks the boxes and stores them; false with the reason in lblSyncStatus.
    bool Save();

signals:
    // The settings are stored (and the password, when one was typed, is in the keyring).
    void Saved();

private:
    void btnOkClick();
    void store();
    // Why the boxes cannot be stored as they are; empty when they can.
    QString problem() const;

    Settings& m_settings;
};
