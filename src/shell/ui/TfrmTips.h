#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

// The tip of the day, with a "show at start" box whose state the main window keeps.
class TfrmTips : public QDialog {
    Q_OBJECT
public:
    TfrmTips(int firstTip, bool showAtStart, QWidget* parent = nullptr);

    int CurrentTip() const { return m_tip; }
    bool ShowAtStart() const;
    void NextTip();

private:
    void showTip();

    int m_tip = 0;
    QLabel* m_text = nullptr;
    QCheckBox* m_showAtStart = nullptr;
};
