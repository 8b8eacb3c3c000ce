/*
 * Builds the Organize News Sites dialog: a site list beside Add, Edit, Delete, Move Up and Move
 * Down, the AutoAdd check box, and OK and Cancel. The list is filled once with what NonEmpty keeps
 * of the given sites. All changes are made on the list widget itself, and Sites() reads it back
 * top to bottom, skipping empty lines. updateButtons runs after every change and enables the four
 * site buttons only while the current item is selected. Each handler checks that condition again
 * before acting.
 */
#include "news/ui/TfrmOrganizeNews.h"

#include "news/NewsSiteRules.h"
#include "shell/ui/HelpContext.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // Not auto-default, so a focused site button never becomes the default and Enter goes to OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmOrganizeNews::TfrmOrganizeNews(const QStringList& sites, bool autoAdd, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmOrganizeNews"));
    setWindowTitle(QStringLiteral("Organize News Sites"));
    HelpContext::Set(this, 150);

    auto* label = new QLabel(QStringLiteral("My news sites:"), this);
    lbURLs = new QListWidget(this);
    lbURLs->setObjectName(QStringLiteral("lbURLs"));
    label->setBuddy(lbURLs);
    // In one go: a long list filled row by row takes seconds.
    lbURLs->addItems(NewsSiteRules::NonEmpty(sites));
    // No current row at first, so updateButtons starts with the four site buttons disabled.
    lbURLs->setCurrentRow(-1);

    btnAddSite =
        makeButton(this, "btnAddSite", QStringLiteral("Add"), QStringLiteral("Add a site"));
    btnEdit = makeButton(this, "btnEdit", QStringLiteral("Edit"), QStringLiteral("Edit this site"));
    btnDelete =
        makeButton(this, "btnDelete", QStringLiteral("Delete"), QStringLiteral("Delete this site"));
    btnMoveUp = makeButton(this, "btnMoveUp", QStringLiteral("Move Up"),
                           QStringLiteral("Move up in the list"));
    btnMoveDown = makeButton(this, "btnMoveDown", QStringLiteral("Move Down"),
                             QStringLiteral("Move down in the list"));
    cbAutoAdd = new QCheckBox(QStringLiteral("Automatically add manually typed sites"), this);
    cbAutoAdd->setObjectName(QStringLiteral("cbAutoAdd"));
    cbAutoAdd->setChecked(autoAdd);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    // The list spans rows 1 to 6 of column 0; only row 6 stretches, so the five buttons stay
    // together at the top of column 1.
    layout->addWidget(lbURLs, 1, 0, 6, 1);
    layout->addWidget(btnAddSite, 1, 1);
    layout->addWidget(btnEdit, 2, 1);
    layout->addWidget(btnDelete, 3, 1);
    layout->addWidget(btnMoveUp, 4, 1);
    layout->addWidget(btnMoveDown, 5, 1);
    layout->setRowStretch(6, 1);
    layout->addWidget(cbAutoAdd, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons, 8, 0, 1, 2);
    resize(460, 320);

    // Selection changes drive the buttons, since a site counts as chosen only while it is
    // selected.
    connect(lbURLs, &QListWidget::itemSelectionChanged, this, &TfrmOrganizeNews::updateButtons);
    // A double click on a site edits it, as Edit does.
    connect(lbURLs, &QListWidget::itemDoubleClicked, this, &TfrmOrganizeNews::btnEditClick);
    connect(btnAddSite, &QPushButton::clicked, this, &TfrmOrganizeNews::btnAddSiteClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmOrganizeNews::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmOrganizeNews::btnDeleteClick);
    connect(btnMoveUp, &QPushButton::clicked, this, &TfrmOrganizeNews::btnMoveUpClick);
    connect(btnMoveDown, &QPushButton::clicked, this, &TfrmOrganizeNews::btnMoveDownClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    updateButtons();
}

QStringList TfrmOrganizeNews::Sites() const {
    QStringList sites;
    for (int row = 0; row < lbURLs->count(); ++row) {
        const QString site = lbURLs->item(row)->text();
        // Empty lines are left out; Add and Edit never make one, but an entry could come in empty.
        if (!site.isEmpty())
            sites << site;
    }
    return sites;
}

bool TfrmOrganizeNews::AutoAdd() const {
    return cbAutoAdd->isChecked();
}

void TfrmOrganizeNews::updateButtons() {
    // Both tests are needed: after clearSelection an item can stay current without being selected.
    const bool selected = lbURLs->currentItem() && lbURLs->currentItem()->isSelected();
    for (QPushButton* button : {btnEdit, btnDelete, btnMoveUp, btnMoveDown})
        button->setEnabled(selected);
}

QString TfrmOrganizeNews::askAddress(const QString& caption, const QString& preset) {
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("dlgSiteAddress"));
    box.setWindowTitle(caption);
    box.setLabelText(QStringLiteral("Site Address:"));
    box.setTextValue(preset);
    // Cancel gives an empty text; callers treat it, like an accepted empty answer, as no change.
    if (DialogSeam::Exec(box) != QDialog::Accepted)
        return QString();
    return box.textValue();
}

void TfrmOrganizeNews::btnAddSiteClick() {
    const QString site = askAddress(QStringLiteral("Add a News site"), QStringLiteral("http://"));
    if (!site.isEmpty())
        lbURLs->addItem(site);
    updateButtons();
}

void TfrmOrganizeNews::btnEditClick() {
    QListWidgetItem* item = lbURLs->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString site = askAddress(QStringLiteral("Edit a News site"), item->text());
    // An empty answer keeps the entry's old text, so editing never leaves an empty line.
    if (!site.isEmpty())
        item->setText(site);
    updateButtons();
}

void TfrmOrganizeNews::btnDeleteClick() {
    QListWidgetItem* item = lbURLs->currentItem();
    if (!item || !item->isSelected())
        return;
    // The site is removed only on Yes; the selection is cleared either way.
    if (AskYesNo(ApplicationTitle(),
                 QStringLiteral("Are you sure you want to delete :\n") + item->text()))
        delete lbURLs->takeItem(lbURLs->row(item));
    // Nothing is left selected after a deletion.
    lbURLs->setCurrentRow(-1);
    lbURLs->clearSelection();
    updateButtons();
}

void TfrmOrganizeNews::btnMoveUpClick() {
    moveSelected(-1);
}

void TfrmOrganizeNews::btnMoveDownClick() {
    moveSelected(1);
}

void TfrmOrganizeNews::moveSelected(int step) {
    QListWidgetItem* item = lbURLs->currentItem();
    if (item && item->isSelected()) {
        const int row = lbURLs->row(item);
        const int to = row + step;
        // Moves that would leave the list do nothing. With 3 rows, Move Down on row 1 gives to =
        // 2, which is in range. On row 2 it gives to = 3, which is out of range, so that item
        // stays.
        if (to >= 0 && to < lbURLs->count()) {
            // The item itself is taken out and put back one row over; setCurrentRow makes it
            // current at its new row, where the next move looks for it.
            lbURLs->insertItem(to, lbURLs->takeItem(row));
            lbURLs->setCurrentRow(to);
        }
    }
    updateButtons();
}
