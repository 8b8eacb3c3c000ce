/*
 * Builds the print preview dialog around its own PrintDocument: a tool bar of commands, a row with
 * the page spinner and zoom box, a TPagePreview of the document's page printer, and a status bar.
 * The page spinner calls ShowPage. Zoom choices go to the preview, and a timer then writes the
 * resulting percentage back into the box. The settings buttons run their dialog and rebuild the
 * document, and each ItemEnded from the document resets the spinner and page status. Printing
 * opens a QPrintDialog on the shared system printer, copies its choices into the page printer and
 * runs PrintWithProgress into a PrinterPageSink, or into the sink set by SetPageSink.
 */
#include "printing/ui/TfrmPrint.h"

#include "printing/PageSink.h"
#include "printing/ui/PrintProgress.h"
#include "printing/ui/PrinterPageSink.h"
#include "printing/ui/SystemPrinter.h"
#include "printing/ui/TPagePreview.h"
#include "storage/SharedHelpers.h"
#include "storage/ui/DialogSeam.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The first seven entries match kZoomPercents by index; the three fittings follow at indexes 7, 8
// and 9.
const QString kZoomEntries[] = {QStringLiteral("200%"),          QStringLiteral("175%"),
                                QStringLiteral("150%"),          QStringLiteral("125%"),
                                QStringLiteral("100%"),          QStringLiteral("50%"),
                                QStringLiteral("25%"),           QStringLiteral("Fit To Width"),
                                QStringLiteral("Fit To Height"), QStringLiteral("Whole Page")};
constexpr int kZoomPercents[] = {200, 175, 150, 125, 100, 50, 25};
constexpr int kFitToWidth = 7, kFitToHeight = 8, kWholePage = 9;

// The page box takes any typed number; the window then keeps it between 1 and the last page.
class PageSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Any integer is Acceptable, even one past the range, so sedtPageNbChange can clamp it. An
    // empty box or a lone sign is Intermediate so typing can go on, and anything else is refused.
    QValidator::State validate(QString& text, int&) const override {
        if (text.isEmpty() || text == u'-' || text == u'+')
            return QValidator::Intermediate;
        bool ok = false;
        text.toInt(&ok);
        return ok ? QValidator::Acceptable : QValidator::Invalid;
    }
    // Surrounding spaces are ignored; text that is no number gives 0.
    int valueFromText(const QString& text) const override { return text.trimmed().toInt(); }
};

QToolButton* makeButton(QToolBar* bar, const QString& name, const QString& caption,
                        const QString& hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

// A file name for the PDF when the user has not chosen one in this window yet.
QString defaultPdfName(const QString& title) {
    // The Documents folder is used when it exists; otherwise the home folder is used.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QString name = title;
    // Slashes and control characters become underscores, so a title such as "Tasks/Week" gives
    // "Tasks_Week.pdf" inside the folder instead of a subfolder path.
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    // A blank or all-space title falls back to a fixed name.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Dorvane 98");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

} // namespace

TfrmPrint::TfrmPrint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    // The design size is what the window comes back to from filling the screen.
    resize(608, 440);

    // The document reads copies, orientation and paper from the shared system printer.
    m_document.ReadPrinter = SystemPrinterDefaults;
    connect(&m_document, &PrintDocument::ItemEnded, this, [this] {
        ResetPageSpinner();
        UpdatePageStatus();
    });

    createControls();

    // setCurrentIndex does not emit activated, so the handler is called directly to start in Fit
    // To Width.
    cb97ZoomList->setCurrentIndex(kFitToWidth);
    cb97ZoomListSelect(kFitToWidth);
    setMainStatus(QStringLiteral("Preparing to print..."));
    // With no build routine set, StartDocument and FinishDocument run once, so the page printer
    // has a finished document before a caller sets its own routine.
    m_document.OnBuildDocument = nullptr;
    Prn().StartDocument();
    Prn().FinishDocument();
    ResetPageSpinner();
    UpdatePageStatus();
}

TfrmPrint::~TfrmPrint() {
    // Clears whatever this window left in the main status bar.
    setMainStatus(QString());
}

void TfrmPrint::createControls() {
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("tbPrint"));
    btnPrint = makeButton(toolBar, QStringLiteral("btnPrint"), QStringLiteral("&Print"),
                          QStringLiteral("Print this document"));
    btnCancel = makeButton(toolBar, QStringLiteral("btnCancel"), QStringLiteral("&Cancel"),
                           QStringLiteral("Cancel printing"));
    toolBar->addSeparator();
    btnPrintSetup = makeButton(toolBar, QStringLiteral("btnPrintSetup"),
                               QStringLiteral("Print &Setup"), QStringLiteral("Printer setup"));
    btnHeadersFooters =
        makeButton(toolBar, QStringLiteral("btnHeadersFooters"),
                   QStringLiteral("Headers && Footers"), QStringLiteral("Headers and Footers"));
    btnPrintOptions =
        makeButton(toolBar, QStringLiteral("btnPrintOptions"), QStringLiteral("Printing Options"),
                   QStringLiteral("Printing options"));

    // Page and zoom sit in a row of their own, so that the window's design size shows them all.
    auto* navigation = new QWidget(this);
    navigation->setObjectName(QStringLiteral("pnlNavigation"));
    auto* pageLabel = new QLabel(QStringLiteral("Page:"), navigation);
    sedtPageNb = new PageSpinBox(navigation);
    sedtPageNb->setObjectName(QStringLiteral("sedtPageNb"));
    sedtPageNb->setToolTip(QStringLiteral("Current page number"));
    sedtPageNb->setMinimum(1);
    sedtPageNb->setMinimumWidth(64);
    pageLabel->setBuddy(sedtPageNb);

    auto* zoomLabel = new QLabel(QStringLiteral("Zoom:"), navigation);
    cb97ZoomList = new QComboBox(navigation);
    cb97ZoomList->setObjectName(QStringLiteral("cb97ZoomList"));
    cb97ZoomList->setToolTip(QStringLiteral("Zoom factor"));
    // NoInsert keeps typed zooms from being added as new list entries.
    cb97ZoomList->setEditable(true);
    cb97ZoomList->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& entry : kZoomEntries)
        cb97ZoomList->addItem(entry);
    cb97ZoomList->setMinimumContentsLength(12);
    zoomLabel->setBuddy(cb97ZoomList);

    auto* row = new QHBoxLayout(navigation);
    row->setContentsMargins(6, 2, 6, 4);
    row->addWidget(pageLabel);
    row->addWidget(sedtPageNb);
    row->addSpacing(16);
    row->addWidget(zoomLabel);
    row->addWidget(cb97ZoomList);
    row->addStretch(1);

    m_preview = new TPagePreview(Prn(), this);

    sbMain = new QStatusBar(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setSizeGripEnabled(false);
    m_pageStatus = new QLabel(sbMain);
    m_pageStatus->setObjectName(QStringLiteral("sbMainPanel0"));
    m_pageStatus->setTextFormat(Qt::PlainText);
    sbMain->addWidget(m_pageStatus, 1);

    // Enter prints and Escape closes, wherever the focus is (except the zoom box, which takes
    // Enter for itself).
    btnInvPrint = new QPushButton(QStringLiteral("&Print"), this);
    btnInvPrint->setObjectName(QStringLiteral("btnInvPrint"));
    // Being the dialog's default button, this hidden button is what keyPressEvent clicks on Enter.
    btnInvPrint->setDefault(true);
    btnInvPrint->hide();
    btnInvCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnInvCancel->setObjectName(QStringLiteral("btnInvCancel"));
    btnInvCancel->hide();

    tmrZoomTimer = new QTimer(this);
    tmrZoomTimer->setObjectName(QStringLiteral("tmrZoomTimer"));
    // Each start restarts the 50 ms wait, and the slot stops the timer. Several zoom changes in
    // quick succession therefore write the box only once.
    tmrZoomTimer->setInterval(50);
    tmrZoomTimer->setSingleShot(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(navigation);
    layout->addWidget(m_preview, 1);
    layout->addWidget(sbMain);

    connect(btnPrint, &QToolButton::clicked, this, &TfrmPrint::btnPrintClick);
    connect(btnInvPrint, &QPushButton::clicked, this, &TfrmPrint::btnPrintClick);
    connect(btnCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(btnInvCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrintSetup, &QToolButton::clicked, this, &TfrmPrint::btnPrintSetupClick);
    connect(btnHeadersFooters, &QToolButton::clicked, this, &TfrmPrint::btnHeadersFootersClick);
    connect(btnPrintOptions, &QToolButton::clicked, this, &TfrmPrint::btnPrintOptionsClick);
    connect(sedtPageNb, &QSpinBox::valueChanged, this, &TfrmPrint::sedtPageNbChange);
    connect(cb97ZoomList, &QComboBox::activated, this, &TfrmPrint::cb97ZoomListSelect);
    // A typed number applies at once. Text that is no plain number, such as "Fit To Width" or
    // "94%", changes nothing.
    connect(cb97ZoomList, &QComboBox::editTextChanged, this,
            [this](const QString& text) { applyTypedZoom(text); });
    connect(tmrZoomTimer, &QTimer::timeout, this, &TfrmPrint::tmrZoomTimerTimer);
    // A fitting zoom changes with the window: the box shows the new percentage too.
    connect(m_preview, &TPagePreview::ZoomChanged, this, [this] {
        // Only fitting changes start the timer here, because cb97ZoomListSelect starts it itself.
        if (m_preview->IsFitting())
            tmrZoomTimer->start();
    });
    // Key presses go to the line edit while it has focus, so both objects are filtered.
    cb97ZoomList->installEventFilter(this);
    cb97ZoomList->lineEdit()->installEventFilter(this);
}

void TfrmPrint::setMainStatus(const QString& text) {
    if (ShowMainStatus)
        ShowMainStatus(text);
}

void TfrmPrint::ResetPageSpinner() {
    // The maximum is at least 1, so an empty document still gives the spinner a valid range.
    sedtPageNb->setRange(1, qMax(1, Prn().PageCount()));
    sedtPageNb->setValue(1);
}

void TfrmPrint::UpdatePageStatus() {
    m_pageStatus->setText(
        QStringLiteral("Page %1 of %2").arg(Prn().CurrentPage()).arg(Prn().PageCount()));
}

void TfrmPrint::sedtPageNbChange(int value) {
    try {
        // Out-of-range input is clamped. For example, 99 in a 12-page document shows 12. The
        // signal blocker keeps the corrected value from calling this slot again.
        const int page = qBound(1, value, qMax(1, Prn().PageCount()));
        if (page != value) {
            const QSignalBlocker blocker(sedtPageNb);
            sedtPageNb->setValue(page);
        }
        // ShowPage is called only when the page really changes.
        if (page != Prn().CurrentPage()) {
            Prn().ShowPage(page);
            UpdatePageStatus();
        }
    } catch (...) {
    }
}

bool TfrmPrint::applyTypedZoom(const QString& text) {
    bool ok = false;
    // Base 10 only: "150" gives 150, while "150%" fails, so nothing happens.
    const int percent = text.toInt(&ok, 10);
    if (ok)
        m_preview->SetZoomPercent(percent);
    return ok;
}

void TfrmPrint::cb97ZoomListSelect(int index) {
    // Indexes 0 to 6 pick a fixed percent, for example index 2 gives 150. Index -1, or any other
    // index, falls back to the typed text.
    if (index >= 0 && index < int(std::size(kZoomPercents)))
        m_preview->SetZoomPercent(kZoomPercents[index]);
    else if (index == kFitToWidth)
        m_preview->FitWidth();
    else if (index == kFitToHeight)
        m_preview->FitHeight();
    else if (index == kWholePage)
        m_preview->FitPage();
    else
        applyTypedZoom(cb97ZoomList->currentText());
    // The timer then replaces the choice with the real percentage, for example "Fit To Width"
    // becomes "94%".
    tmrZoomTimer->start();
}

void TfrmPrint::tmrZoomTimerTimer() {
    tmrZoomTimer->stop();
    // The "%" makes applyTypedZoom reject this text when editTextChanged fires, so writing it does
    // not end a fitting.
    cb97ZoomList->setEditText(QString::number(m_preview->ZoomPercent()) + u'%');
}

bool TfrmPrint::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == cb97ZoomList || watched == cb97ZoomList->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the zoom box applies the typed zoom and is swallowed, so it does not reach the
        // default print button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            applyTypedZoom(cb97ZoomList->currentText());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPrint::keyPressEvent(QKeyEvent* event) {
    // Only a bare Enter prints; with modifiers other than the keypad one, the key goes on to
    // QDialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        btnInvPrint->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmPrint::setVisible(bool visible) {
    // A page is only readable large: the preview opens filling the screen it is on, wherever
    // the caller placed it (moving a hidden window drops the maximized state).
    if (visible && !isVisible())
        setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::setVisible(visible);
}

void TfrmPrint::showEvent(QShowEvent* event) {
    // Clears "Preparing to print..." once the window is on screen.
    setMainStatus(QString());
    QDialog::showEvent(event);
}

void TfrmPrint::btnPrintSetupClick() {
    // The dialog's result is not used: the document is rebuilt whether the setup was confirmed or
    // not.
    RunPrinterSetup(this);
    m_document.PrepareDocument(QStringLiteral("Printer setup"));
    m_document.Rebuild();
}

void TfrmPrint::btnHeadersFootersClick() {
    if (ShowOptions)
        ShowOptions(this, OptionsPage::HeadersFooters);
    m_document.Rebuild();
}

void TfrmPrint::btnPrintOptionsClick() {
    if (ShowOptions)
        ShowOptions(this, OptionsPage::Printing);
    m_document.Rebuild();
}

void TfrmPrint::prepareForPrintDialog(QPrinter& printer) {
    printer.setDocName(Prn().Title());
    printer.setCollateCopies(Prn().Collate());
    printer.setCopyCount(Prn().Copies());
    // 0 means no range has been chosen yet, so the default is the whole document, from 1 to
    // PageCount.
    if (m_fromPage == 0)
        m_fromPage = 1;
    if (m_toPage == 0)
        m_toPage = Prn().PageCount();
    printer.setPrintRange(m_printRange);
    // A from page past the to page is lowered to it.
    printer.setFromTo(qMin(m_fromPage, m_toPage), m_toPage);
    if (Prn().PrintToFile()) {
        // When printing to a file, the page printer's last file name is offered, or a default name
        // built from the title.
        printer.setOutputFileName(Prn().OutputFileName().isEmpty() ? defaultPdfName(Prn().Title())
                                                                   : Prn().OutputFileName());
        return;
    }
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    // Without an installed printer the dialog can only write a PDF file: offer a name for it.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        printer.setOutputFileName(defaultPdfName(Prn().Title()));
}

void TfrmPrint::btnPrintClick() {
    // A document without pages does not open the dialog.
    if (Prn().PageCount() < 1)
        return;
    QPrinter& printer = SystemPrinter();
    prepareForPrintDialog(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, Prn().PageCount());
    if (DialogSeam::Exec(dialog) != QDialog::Accepted)
        return;
    m_printRange = printer.printRange();
    // A page range is kept only with a from page above 0. A to page below it is raised, so 5 to 3
    // becomes 5 to 5.
    if (m_printRange == QPrinter::PageRange && printer.fromPage() > 0) {
        m_fromPage = printer.fromPage();
        m_toPage = qMax(printer.fromPage(), printer.toPage());
    }

    m_document.Rebuild();
    Prn().SetCollate(printer.collateCopies());
    Prn().SetCopies(printer.copyCount());
    // Print to file counts only for PDF output with a file name.
    const bool toFile =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    Prn().SetPrintToFile(toFile);
    if (toFile)
        Prn().SetOutputFileName(printer.outputFileName());
    // Any range other than a page range prints every page.
    if (m_printRange == QPrinter::PageRange)
        Prn().SetPrintRange(m_fromPage, m_toPage);
    else
        Prn().SetPrintRange(1, Prn().PageCount());

    setMainStatus(QStringLiteral("Printing..."));
    bool completed = false;
    try {
        // The sink is local, so its destructor ends a run left open, also when PrintJobError
        // leaves the block.
        PrinterPageSink printerSink(printer);
        // A sink set through SetPageSink takes the pages; printerSink then stays unused.
        completed = PrintWithProgress(Prn(), m_pageSink ? *m_pageSink : printerSink, this);
    } catch (const PrintJobError& error) {
        setMainStatus(QString());
        ShowInfoBox(ApplicationTitle(),
                    QStringLiteral("The document could not be printed.\n") + error.Reason());
        return;
    }
    if (!completed)
        setMainStatus(QString());
}
