#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

// "Select E-Mail recipients": asks for the recipients of a mail, offering the texts used
// before (EMailHist.dat, most recent first, at most 100). Typing completes from that list.
// The history is read when the dialog is made and written back when it goes, after Ok and
// Cancel alike. Ok takes only recipients that can be sent (addresses separated by commas or
// semicolons, each bare or as Name <address>); anything else is explained and not kept.
class TfrmChooseEMail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChooseEMail(QWidget* parent = nullptr);
    ~TfrmChooseEMail() override;

    // Creates the dialog over parent, presets the text, runs it and frees it: the recipients
    // text, or an empty text when the user cancelled (then nothing is to be sent).
    static QString Ask(QWidget* parent, const QString& preset = QString());

    // The recipients text after the dialog ran: the box's text after Ok, else empty.
    QString Recipients() const;

    QLabel* lblInfo = nullptr;
    QComboBox* cbEMails = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnOkClick();

private:
    void FormCreate();
    void FormDestroy();
    void CentreOver(QWidget* caller);

    QString m_historyPath;
    QStringList m_history;
    bool m_historyRead = false; // an unreadable history file is never written over
};
