#pragma once

#include "printing/PrintDocument.h"
#include "printing/TPagePrinter.h"

#include <QDialog>
#include <QPrinter>

#include <functional>

class PageSink;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolButton;
class TPagePreview;

// The print and preview window over a document of its own. A caller sets the document's
// OnBuildDocument to a routine that adds its items (see PrintDocument), runs it once, and then
// either shows the window modally as a preview or runs btnPrintClick without showing it. Every
// change of settings in the window rebuilds the whole document. The preview opens filling the
// screen, the page fitted to its width.
class TfrmPrint : public QDialog {
    Q_OBJECT
public:
    enum class OptionsPage { HeadersFooters, Printing };

    // Opens the Options dialog on the given page, modally; the main window sets it. The
    // document is rebuilt afterwards whether the dialog was confirmed or not.
    inline static std::function<void(QWidget* parent, OptionsPage page)> ShowOptions;
    // Shows a text in the first panel of the main window's status bar; empty clears it.
    inline static std::function<void(const QString& text)> ShowMainStatus;

    explicit TfrmPrint(QWidget* parent = nullptr);
    ~TfrmPrint() override;

    PrintDocument& Document() { return m_document; }
    TPagePrinter& Prn() { return m_document.Prn(); }
    TPagePreview& PrnView() { return *m_preview; }

    void UpdatePageStatus();
    // The page spinner gets 1 to PageCount and shows page 1.
    void ResetPageSpinner();

    // Commands.
    void btnPrintClick();
    void btnPrintSetupClick();
    void btnHeadersFootersClick();
    void btnPrintOptionsClick();

    // Sends print runs to sink instead of the printer (nullptr: the printer again).
    void SetPageSink(PageSink* sink) { m_pageSink = sink; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void sedtPageNbChange(int value);
    void cb97ZoomListSelect(int index);
    bool applyTypedZoom(const QString& text);
    void tmrZoomTimerTimer();
    void prepareForPrintDialog(QPrinter& printer);
    static void setMainStatus(const QString& text);

    PrintDocument m_document;
    TPagePreview* m_preview = nullptr;
    PageSink* m_pageSink = nullptr;

    // The print dialog's choices, kept for the next print from this window.
    QPrinter::PrintRange m_printRange = QPrinter::AllPages;
    int m_fromPage = 0;
    int m_toPage = 0;

    QToolButton* btnPrint = nullptr;
    QToolButton* btnCancel = nullptr;
    QToolButton* btnPrintSetup = nullptr;
    QToolButton* btnHeadersFooters = nullptr;
    QToolButton* btnPrintOptions = nullptr;
    QSpinBox* sedtPageNb = nullptr;
    QComboBox* cb97ZoomList = nullptr;
    QPushButton* btnInvPrint = nullptr;
    QPushButton* btnInvCancel = nullptr;
    QStatusBar* sbMain = nullptr;
    QLabel* m_pageStatus = nullptr;
    QTimer* tmrZoomTimer = nullptr;
};
