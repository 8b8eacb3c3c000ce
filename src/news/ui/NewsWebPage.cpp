#include "news/ui/NewsWebPage.h"

#ifdef DORVANE_HAVE_WEBENGINE

#include <QWebEngineSettings>

NewsWebPage::NewsWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    QWebEngineSettings* s = settings();
    // A page, even one the user opened from disk, reads no local files.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
}

bool NewsWebPage::MayNavigate(const QUrl& url, NavigationType type) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("about") || scheme == QLatin1String("data") ||
        scheme == QLatin1String("blob"))
        return true;
    if (scheme != QLatin1String("file"))
        return false;
    return type == NavigationTypeTyped || type == NavigationTypeBackForward ||
           type == NavigationTypeReload;
}

bool NewsWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // Anything else (mailto:, a desktop's own protocols) would be handed to another program.
    if (!MayNavigate(url, type)) {
        emit NavigationRefused(
            QStringLiteral("The news browser does not open %1 addresses.").arg(url.scheme()));
        return false;
    }
    if (isMainFrame)
        emit BeforeNavigate(url);
    return true;
}

// There is one view: a link that wants a window of its own opens in it.
QWebEnginePage* NewsWebPage::createWindow(WebWindowType) {
    return this;
}

#endif
