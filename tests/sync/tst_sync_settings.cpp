// The sync settings dialog and View > Sync now.
#include "QuietStart.h"
#include "TestEnvironment.h"
#include "shell/Settings.h"
#include "shell/StartupSwitches.h"
#include "shell/ui/TfrmDorvane.h"
#include "shell/ui/TfrmMain.h"
#include "sync/SyncRunner.h"
#include "sync/ui/TfrmSyncSettings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

class TestSyncSettings : public QObject {
    Q_OBJECT
private slots:
    // Each row is an account that cannot work, together with the text the status label must show:
    // a URL without a scheme, a password over plain http, and a password without a user name.
    void refusesWhatCannotWork_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no scheme") << "dav.example.com/cal"
                                   << ""
                                   << ""
                                   << "must begin with https://";
        QTest::newRow("password over http") << "http://dav.example.com/"
                                            << "ada"
                                            << "secret"
                                            << "sent only over https";
        QTest::newRow("password without user") << "https://dav.example.com/"
                                               << ""
                                               << "secret"
                                               << "needs a user name";
    }
    void refusesWhatCannotWork() {
        QFETCH(QString, url);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, problem);
        TestEnvironment env;
        Settings& settings = Settings::Instance();
        // An earlier account is set first, so the test can show that a refused Save leaves it in
        // place.
        settings.SetSyncAccount(QStringLiteral("https://old.example.com/"), QString());
        TfrmSyncSettings dialog(settings);
        dialog.ebxSyncUrl->setText(url);
        dialog.ebxSyncUser->setText(user);
        dialog.ebxSyncPassword->setText(password);
        // Save checks the fields synchronously and returns false on refusal, without closing or
        // storing anything.
        QVERIFY(!dialog.Save());
        QVERIFY2(dialog.lblSyncStatus->text().contains(problem),
                 qPrintable(dialog.lblSyncStatus->text()));
        QCOMPARE(settings.SyncUrl(), QStringLiteral("https://old.example.com/"));
    }

    void storesTheAccountAndTheInterval() {
        TestEnvironment env;
        Settings& settings = Settings::Instance();
        TfrmSyncSettings dialog(settings);
        // The blanks around the URL are trimmed; the stored value below has none.
        dialog.ebxSyncUrl->setText(QStringLiteral(" https://dav.example.com/ada/ "));
        dialog.ebxSyncUser->setText(QStringLiteral("ada"));
        dialog.spnSyncInterval->setValue(15);
        // No password is typed, so Save needs no keyring and finishes at once.
        QVERIFY(dialog.Save());
        QCOMPARE(settings.SyncUrl(), QStringLiteral("https://dav.example.com/ada/"));
        QCOMPARE(settings.SyncUser(), QStringLiteral("ada"));
        QCOMPARE(settings.SyncIntervalMinutes(), 15);
        // Nothing of a password in the settings file.
        QVERIFY(!TestEnvironment::readFile(env.settingsFile()).toLower().contains("password"));
    }

    // Without a keyring (as here) the password goes nowhere else, and the user is told.
    void passwordWithoutKeyringKeepsTheDialogOpen() {
        TestEnvironment env;
        TfrmSyncSettings dialog(Settings::Instance());
        dialog.ebxSyncUrl->setText(QStringLiteral("https://dav.example.com/"));
        dialog.ebxSyncUser->setText(QStringLiteral("ada"));
        dialog.ebxSyncPassword->setText(QStringLiteral("secret"));
        dialog.show();
        // Clicking OK starts the password store, whose failure arrives later; the long timeout
        // gives the keyring attempt time to fail.
        dialog.btnOk->click();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.lblSyncStatus->text().startsWith(
                                     QStringLiteral("The password could not be stored")),
                                 70000);
        // The dialog stays open, and not even the URL is stored, so the account is saved either
        // whole or not at all.
        QVERIFY(dialog.isVisible());
        QVERIFY(Settings::Instance().SyncUrl().isEmpty());
        QVERIFY(!TestEnvironment::readFile(env.settingsFile()).contains("secret"));
    }

    // View > Sync now runs the sync and the status line says how it went; the interval
    // option starts the periodic sync.
    void viewSyncNowReportsOnTheStatusLine() {
        TestEnvironment env;
        PrepareQuietStart();
        TfrmMain::SystemTrayAvailable = [] { return false; };
        // The address points to a local port with nothing behind it, so the sync is bound to fail,
        // and its error names the host.
        Settings::Instance().SetSyncAccount(QStringLiteral("http://127.0.0.1:9/cal/"), QString());
        TfrmMain main{StartupSwitches()};
        main.FinishStartUp();
        // With the default interval set to none, the periodic timer does not run after startup.
        QVERIFY(!main.Sync()->IntervalTimer().isActive());
        Settings::Instance().SetSyncIntervalMinutes(30);
        // Changing the interval setting starts the timer at once, without a restart; 30 minutes is
        // 30 × 60 × 1000 = 1 800 000 ms.
        QVERIFY(main.Sync()->IntervalTimer().isActive());
        QCOMPARE(main.Sync()->IntervalTimer().interval(), 30 * 60 * 1000);

        QSignalSpy finished(main.Sync(), &SyncRunner::Finished);
        // The menu item is found by its object name and triggered the way a click in the menu
        // would be.
        auto* item = main.MainWindow()->findChild<QAction*>(QStringLiteral("itmViewSyncNow"));
        QVERIFY(item);
        item->trigger();
        // The runner works asynchronously; Finished marks the point where the status line has been
        // set.
        QVERIFY(finished.wait(30000));
        QVERIFY2(main.MainWindow()->StatusMessage().startsWith(QLatin1String("Sync failed")),
                 qPrintable(main.MainWindow()->StatusMessage()));
        QVERIFY(main.MainWindow()->StatusMessage().contains(QLatin1String("127.0.0.1")));
    }
};

QTEST_MAIN(TestSyncSettings)
#include "tst_sync_settings.moc"
