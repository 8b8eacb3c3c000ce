#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class TSendMailThread;

// "Sending E-Mail ...": a job's progress window. It is top-level with no owner, so it shows
// while the main window is hidden; it follows its job and goes when the job is done. Closing
// it only hides it; Cancel stops the job.
class TfrmEMailSend : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEMailSend(TSendMailThread& job);

    // Shows the window without taking the focus, a little apart from other progress windows.
    void ShowBesideOthers();

    QLabel* lblDesc = nullptr;
    QLabel* lblAction = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void UpdateStatus(const QString& status, int minimum, int maximum, int position);
    void btnCancelClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TSendMailThread> m_job;
};
