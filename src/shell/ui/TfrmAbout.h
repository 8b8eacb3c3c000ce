#pragma once

#include <QDialog>

// "About Corvath Dorvane 98": the product name and the program's version.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};
