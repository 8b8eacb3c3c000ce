// Times the News page's site list at 1 000 and 10 000 sites: making the page over the list in
// memory (the address box filled once), the organizer's round trip (its list filled, the address
// box filled again, News.dat written) and the AutoAdd rule on an address at the bottom. The browser
// itself is left out (its helper is pointed nowhere), so only the list work is measured.
//
//   dorvane_news_bench [--runs 5]

#include "alarms/AlarmScheduler.h"
#include "news/NewsFile.h"
#include "news/NewsSiteRules.h"
#include "news/ui/TComboBox98.h"
#include "news/ui/TNewsPage.h"
#include "shell/OrganizerData.h"
#include "shell/Settings.h"
#include "storage/ui/DialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The least of a window a page needs.
class BenchHost : public PageHost {
public:
    BenchHost() {
        m_book = new QStackedWidget;
        for (int page = 0; page < PageCount; ++page) {
            m_frames[std::size_t(page)] = MakePageFrame(Page(page), m_book);
            m_book->addWidget(m_frames[std::size_t(page)]);
        }
        m_window.setCentralWidget(m_book);
        m_data.ReadSettings(Settings::Instance());
        m_data.LoadAll();
        m_scheduler = std::make_unique<AlarmScheduler>(m_data.AlarmItems, Settings::Instance());
    }
    OrganizerData& Data() override { return m_data; }
    AlarmScheduler& Scheduler() override { return *m_scheduler; }
    TDorvanePage* Frame(Page page) override { return m_frames[std::size_t(page)]; }
    void ShowPage(Page page) override { m_book->setCurrentIndex(page); }
    Page CurrentPage() const override { return Page(m_book->currentIndex()); }
    const QList<QPixmap>& ListImages(ListImageSet) const override { return m_images; }
    QColor ListBackground() const override { return Qt::white; }
    QColor ListText() const override { return Qt::black; }
    void SetStatusMessage(const QString&) override {}
    int AskDeleteConfirmation(DeleteKind, const QString&) override { return Keep; }
    void SetNewItemCommand(NewItem, std::function<void()>) override {}
    void RunNewItemCommand(NewItem) override {}
    void PlaceMenu(Page, QMenu*, int) override {}
    QWidget* Window() override { return &m_window; }
    void CentreOverPages(QWidget*) override {}

private:
    QMainWindow m_window;
    QStackedWidget* m_book = nullptr;
    std::array<TDorvanePage*, PageCount> m_frames{};
    QList<QPixmap> m_images;
    OrganizerData m_data;
    std::unique_ptr<AlarmScheduler> m_scheduler;
};

QStringList sites(int count) {
    QStringList urls;
    for (int n = 1; n <= count; ++n)
        urls << QStringLiteral("https://news%1.example.org/today/index.html").arg(n);
    return urls;
}

template <class Fn>
double medianMs(int runs, Fn&& fn) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir home;
    qputenv("DORVANE_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("QTWEBENGINEPROCESS_PATH", (home.path() + QStringLiteral("/none")).toUtf8());
    QApplication app(argc, argv);
    int runs = 5;
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--runs"));
    if (at >= 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments[at + 1].toInt());

    std::printf("%-8s %14s %18s %14s   (median of %d, ms)\n", "sites", "page made", "organizer OK",
                "AutoAdd rule", runs);
    for (const int count : {1000, 10000}) {
        // The list as a load leaves it (News.dat itself stores at most 151 of them).
        BenchHost host;
        host.Data().NewsList.URLs = sites(count);
        const double made = medianMs(runs, [&] {
            TNewsPage page(host);
            if (page.cb98URL->count() != count)
                qFatal("the address box holds %d sites", int(page.cb98URL->count()));
        });
        TNewsPage page(host);
        const double organizer = medianMs(runs, [&] {
            DialogSeam::QueueAnswer(int(QDialog::Accepted));
            page.btnNewsOrganiseClick();
        });
        QStringList urls = host.Data().NewsList.URLs;
        const double rule =
            medianMs(runs, [&] { NewsSiteRules::AddAtTop(urls, urls.constLast().toUpper()); });
        std::printf("%-8d %14.2f %18.2f %14.3f\n", count, made, organizer, rule);
    }
    return 0;
}
