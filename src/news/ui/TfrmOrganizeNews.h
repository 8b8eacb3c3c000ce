#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;

// "Organize News Sites": the user's site list, one per line, with Add, Edit, Delete, Move Up
// and Move Down, and the AutoAdd switch. The caller reads Sites() and AutoAdd() after OK.
class TfrmOrganizeNews : public QDialog {
    Q_OBJECT
public:
    TfrmOrganizeNews(const QStringList& sites, bool autoAdd, QWidget* parent = nullptr);

    // The non-empty lines of the list, top to bottom, and the check box.
    QStringList Sites() const;
    bool AutoAdd() const;

    void btnAddSiteClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnMoveUpClick();
    void btnMoveDownClick();

    QListWidget* lbURLs = nullptr;
    QPushButton* btnAddSite = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnMoveUp = nullptr;
    QPushButton* btnMoveDown = nullptr;
    QCheckBox* cbAutoAdd = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // Edit, Delete, Move Up and Move Down need a selected site.
    void updateButtons();
    // Asks for an address; an empty answer or Cancel gives an empty text.
    QString askAddress(const QString& caption, const QString& preset);
    void moveSelected(int step);
};
