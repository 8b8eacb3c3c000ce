#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Alarm Popup": one alarm's message, in a window of its own that stays on top and shows even
// while the main window is hidden. One per firing; it frees itself when closed.
class TfrmPopup : public QWidget {
    Q_OBJECT
public:
    // late draws the name in red.
    TfrmPopup(const QString& name, const QString& text, bool late);

    // The text as the alarm gave it (lines separated by CR LF).
    const QString& Text() const { return m_text; }
    bool Late() const { return m_late; }

    QLabel* imgIcon = nullptr;
    QLabel* lblAlarmName = nullptr;
    QPlainTextEdit* mmoAlarmDesc = nullptr;
    QPushButton* btnOk = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_text;
    bool m_late = false;
};
