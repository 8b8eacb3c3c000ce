/*
 * Builds a fixed-size About dialog: the program icon beside the product name in an enlarged bold
 * font, the version line, and a default Ok button that closes it.
 */
#include "shell/ui/TfrmAbout.h"

#include "pages/ui/Artwork.h"
#include "storage/SharedHelpers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Corvath Dorvane 98"));
    setProperty("helpContext", 10);

    auto* icon = new QLabel(this);
    icon->setPixmap(Artwork::ProgramIcon().pixmap(64, 64));
    auto* product = new QLabel(QStringLiteral("Corvath Dorvane 98"), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    // The version text is read from the running executable's own file path.
    auto* version = new QLabel(QStringLiteral("Version ") +
                                   GetFileVersionText(QCoreApplication::applicationFilePath()),
                               this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setTextFormat(Qt::PlainText);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    // Being the default button lets Enter accept the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Uses the layout's preferred size but never goes below 320 by 140; fixing the size stops the
    // user from resizing.
    setFixedSize(sizeHint().expandedTo(QSize(320, 140)));
}
