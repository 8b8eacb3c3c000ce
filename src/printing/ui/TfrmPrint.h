#pragma once

#include "printing/PrintFont.h"
#include "printing/PrintSettings.h"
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

// The print and preview window. A caller sets OnBuildDocument to a routine that adds its items
// (each through AddItem, the first with "first", the later ones with "continued", the last with
// "last"), runs it once, and then either shows the window modally as a preview or runs
// btnPrintClick without showing it. Every change of settings in the window rebuilds the whole
// document through OnBuildDocument.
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

    TPagePrinter& Prn() { return m_prn; }
    TPagePreview& PrnView() { return *m_preview; }
    // The body font of the document, from the printing preferences at each document start.
    PrintFont& DefaultFont() { return m_defaultFont; }

    // Rebuilds the whole document from scratch; may be empty.
    std::function<void()> OnBuildDocument;

    // The frame of every add-item operation: document start when first, header and footer for
    // kindWord, a new page when continued, then writeItem lays the item out; with last the
    // document is finished. Errors are swallowed, leaving the document as far as it got.
    void AddItem(const QString& kindWord, const QString& itemName, bool first, bool continued,
                 bool last, const std::function<void()>& writeItem);
    // The two halves of AddItem, for operations that build a document their own way.
    void BeginItem(const QString& kindWord, const QString& itemName, bool first, bool continued);
    void EndItem(bool last);

    void PrepareDocument(const QString& kindWord);
    void ApplyLayoutSettings();
    void ApplyHeaderFooter(const QString& kindWord);
    void UpdatePageStatus();
    // The page spinner gets 1 to PageCount and shows page 1.
    void ResetPageSpinner();
    // New-page handler for documents whose pages after the first start two lines lower.
    void PrnNewPage();

    // Commands.
    void btnPrintClick();
    void btnPrintSetupClick();
    void btnHeadersFootersClick();
    void btnPrintOptionsClick();

    // Sends print runs to sink instead of the printer (nullptr: the printer again).
    void SetPageSink(PageSink* sink) { m_pageSink = sink; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    const PrintSettings& settings();
    void sedtPageNbChange(int value);
    void cb97ZoomListSelect(int index);
    bool applyTypedZoom(const QString& text);
    void tmrZoomTimerTimer();
    void prepareForPrintDialog(QPrinter& printer);
    static void setMainStatus(const QString& text);

    TPagePrinter m_prn;
    TPagePreview* m_preview = nullptr;
    PrintFont m_defaultFont;
    PrintSettings m_settings;
    bool m_settingsLoaded = false;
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
