#pragma once

#include <QDialog>

class OptionsTarget;

// The settings dialog. It is the one place that knows how every option is stored: LoadOptions
// reads the settings into the controls, SaveOptions writes the controls back, ApplyOptions hands
// them to the main window.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    // The tabs, in their order.
    enum Tab { General, StartUp, Confirmations, Colors, NavBar, EMail, Printing, HeadersFooters, Advanced };

    explicit TfrmOptions(OptionsTarget& target, QWidget* parent = nullptr);
    ~TfrmOptions() override;

    void LoadOptions();
    void SaveOptions();
    void ApplyOptions();
    void ShowTab(Tab tab);

private:
    struct Controls;
    Controls* m_controls = nullptr;
    OptionsTarget& m_target;
};
