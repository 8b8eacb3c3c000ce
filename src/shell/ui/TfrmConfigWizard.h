#pragma once

#include <QDialog>

class OptionsTarget;

// The first-run wizard: the mail server and sender, the working day and the navigation bar
// picture. It sets "ConfWizard-100" when it opens, shows itself without waiting (always on top,
// its right and bottom edges on the main window's) and frees itself when closed.
class TfrmConfigWizard : public QDialog {
    Q_OBJECT
public:
    TfrmConfigWizard(OptionsTarget& target, QWidget* mainWindow);
    ~TfrmConfigWizard() override;

    // Whether the main window should open it by itself ("ConfWizard-100" still false).
    static bool IsDue();

private:
    void FormCreate();
    void cbtnFinishClick();

    struct Controls;
    Controls* m_controls = nullptr;
    OptionsTarget& m_target;
};
