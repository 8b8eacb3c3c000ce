#pragma once

#include <QDialog>

// The one shared question before a task, alarm, appointment or note is deleted, with the offer
// to stop asking for that kind. Created once at start and reused.
class TfrmConfirmation : public QDialog {
    Q_OBJECT
public:
    // The kinds' numbers are the ones the settings keep the switches under.
    enum Kind { KindTask = 1, KindAlarm = 2, KindAppointment = 3, KindNote = 5 };
    enum Answer { Delete = 1, Keep = 2 };

    explicit TfrmConfirmation(QWidget* mainWindow);
    ~TfrmConfirmation() override;

    // 1 when the deletion may go ahead, 2 when it may not.
    int AskDeleteConfirmation(int kind, const QString& name);
    int ConfirmKind() const { return m_confirmKind; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitToText();
    bool ReadDoNotAsk() const;
    void WriteDoNotAsk(bool doNotAsk);
    void cbDoNotAskAgainClick();
    void btnYesClick();
    void btnNoClick();

    struct Controls;
    Controls* m_controls = nullptr;
    int m_confirmKind = 0;
};
