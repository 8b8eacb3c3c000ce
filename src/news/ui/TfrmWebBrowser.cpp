/*
 * Makes and runs the News browser. Create returns null when the program lacks Qt WebEngine or
 * BrowserEnvironment finds no helper process. Otherwise it prepares the sandbox and builds the
 * widget. The widget owns a named profile with BrowserEnvironment's storage and cache paths, and a
 * NewsWebPage on that profile shown in webBrowser. It turns the page's loading, progress, hover,
 * navigation and render-process signals into its own signals. Downloads pass through a save dialog
 * before they are accepted. Without WebEngine each method does nothing, and Url and Title return
 * empty values.
 */
#include "news/ui/TfrmWebBrowser.h"

#include "news/BrowserEnvironment.h"
#include "news/ui/NewsWebPage.h"
#include "storage/ui/DialogSeam.h"

#include <QFileDialog>
#include <QVBoxLayout>

#ifdef DORVANE_HAVE_WEBENGINE
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineView>
#endif

TfrmWebBrowser* TfrmWebBrowser::Create(QWidget* parent, QString* why) {
#ifdef DORVANE_HAVE_WEBENGINE
    // Checked before any WebEngine object is made, so a missing helper program ends in a null
    // return with a reason.
    if (BrowserEnvironment::HelperProcess().isEmpty()) {
        if (why)
            *why = QStringLiteral("Its helper program QtWebEngineProcess was not found.");
        return nullptr;
    }
    // The sandbox is prepared before the widget, and so before the first page exists.
    BrowserEnvironment::PrepareSandbox();
    return new TfrmWebBrowser(parent);
#else
    Q_UNUSED(parent);
    if (why)
        *why = QStringLiteral("This copy of Dorvane 98 was built without Qt WebEngine.");
    return nullptr;
#endif
}

#ifdef DORVANE_HAVE_WEBENGINE

TfrmWebBrowser::TfrmWebBrowser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWebBrowser"));
    // The profile is a child of this widget, and its paths are set before any page is made on it.
    m_profile = new QWebEngineProfile(QStringLiteral("News"), this);
    m_profile->setPersistentStoragePath(BrowserEnvironment::StoragePath());
    m_profile->setCachePath(BrowserEnvironment::CachePath());
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            &TfrmWebBrowser::downloadRequested);

    webBrowser = new QWebEngineView(this);
    webBrowser->setObjectName(QStringLiteral("webBrowser"));
    // The page's parent is webBrowser, so deleting webBrowser in the destructor deletes the page
    // too, before m_profile goes with this widget.
    m_page = new NewsWebPage(m_profile, webBrowser);
    webBrowser->setPage(m_page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webBrowser);

    connect(m_page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                // Start gives DownloadBegin and success gives DownloadComplete then
                // DocumentComplete. Stop gives DownloadComplete alone. Failure gives
                // DownloadComplete and then Failure, with the address and the error text.
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    emit DownloadBegin();
                    break;
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                    emit DownloadComplete();
                    emit DocumentComplete();
                    break;
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                    emit DownloadComplete();
                    break;
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    emit DownloadComplete();
                    emit Failure(QStringLiteral("Could not load %1: %2")
                                     .arg(info.url().toDisplayString(), info.errorString()));
                    break;
                }
            });
    connect(m_page, &QWebEnginePage::loadProgress, this,
            [this](int percent) { emit ProgressChange(percent, 100); });
    connect(m_page, &QWebEnginePage::linkHovered, this, &TfrmWebBrowser::StatusTextChange);
    connect(m_page, &NewsWebPage::BeforeNavigate, this,
            [this](const QUrl& url) { emit BeforeNavigate(url.toDisplayString()); });
    connect(m_page, &QWebEnginePage::urlChanged, this,
            [this](const QUrl& url) { emit NavigateComplete(url.toDisplayString()); });
    connect(m_page, &NewsWebPage::NavigationRefused, this, &TfrmWebBrowser::Failure);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                // A normal end of the render process says nothing; any other ending reports that
                // Refresh shows the page again.
                if (status != QWebEnginePage::NormalTerminationStatus)
                    emit Failure(QStringLiteral("The page stopped working. Refresh shows it "
                                                "again."));
            });
}

// The page goes before its profile, which would otherwise be released under it.
TfrmWebBrowser::~TfrmWebBrowser() {
    delete webBrowser;
    webBrowser = nullptr;
    // m_page was a child of webBrowser and went with it.
    m_page = nullptr;
}

void TfrmWebBrowser::Navigate(const QString& address) {
    // fromUserInput turns typed text such as "example.com" into a full address; an invalid result
    // loads nothing and reports nothing.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (url.isValid())
        webBrowser->load(url);
}

void TfrmWebBrowser::GoBack() {
    webBrowser->back();
}

void TfrmWebBrowser::GoForward() {
    webBrowser->forward();
}

void TfrmWebBrowser::Stop() {
    webBrowser->stop();
}

void TfrmWebBrowser::Refresh() {
    webBrowser->reload();
}

QUrl TfrmWebBrowser::Url() const {
    return webBrowser->url();
}

QString TfrmWebBrowser::Title() const {
    return webBrowser->title();
}

void TfrmWebBrowser::downloadRequested(QWebEngineDownloadRequest* download) {
    QFileDialog dialog(window(), QStringLiteral("Save the download as"));
    dialog.setObjectName(QStringLiteral("dlgSaveDownload"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(download->downloadDirectory());
    dialog.selectFile(download->downloadFileName());
    // Cancel, or no file chosen, cancels the download so nothing is written.
    if (DialogSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(dialog.selectedFiles().constFirst());
    // The chosen path is split into folder and file name, the two parts the request takes.
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    // Connected before accept so the end is always reported: a completed download as Saved with
    // its full native path, any other end as Failure with the interrupt reason.
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download] {
        if (download->state() == QWebEngineDownloadRequest::DownloadCompleted)
            emit StatusTextChange(
                QStringLiteral("Saved %1.")
                    .arg(QDir::toNativeSeparators(download->downloadDirectory() + QLatin1Char('/') +
                                                  download->downloadFileName())));
        else
            emit Failure(QStringLiteral("The download of %1 failed: %2")
                             .arg(download->downloadFileName(), download->interruptReasonString()));
    });
    download->accept();
}

#else

// Never made without Qt WebEngine: Create() says so instead.
TfrmWebBrowser::TfrmWebBrowser(QWidget* parent) : QWidget(parent) {}
TfrmWebBrowser::~TfrmWebBrowser() = default;
void TfrmWebBrowser::Navigate(const QString&) {}
void TfrmWebBrowser::GoBack() {}
void TfrmWebBrowser::GoForward() {}
void TfrmWebBrowser::Stop() {}
void TfrmWebBrowser::Refresh() {}
QUrl TfrmWebBrowser::Url() const {
    return QUrl();
}
QString TfrmWebBrowser::Title() const {
    return QString();
}
void TfrmWebBrowser::downloadRequested(QWebEngineDownloadRequest*) {}

#endif
