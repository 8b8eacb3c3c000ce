/*
 * Tests the first-run configuration wizard TfrmConfigWizard, which shows itself as soon as it is
 * constructed over a main window and deletes itself once closed. RecordingTarget stands in for the
 * window being configured and records each navigation bar picture the wizard previews.
 * writeSetting and readSetting go through PreferenceStore with a program subkey to plant and
 * inspect stored values. A QSignalSpy on Settings::changed shows what the wizard announces to the
 * rest of the program. Each test builds a TestEnvironment, a target and a parent QWidget, creates
 * the wizard with new, and ends with processDeletes so the QPointer goes null.
 */
#include "TestEnvironment.h"

#include "shell/Settings.h"

#include "shell/ui/OptionsTarget.h"
#include "shell/ui/TfrmConfigWizard.h"
#include "storage/PreferenceStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Stands in for the main window and keeps what the wizard shows on it.
class RecordingTarget : public OptionsTarget {
public:
    // The indexes passed to ShowNavBarPicture, in call order; tests compare them with the combo
    // box indexes picked.
    QList<int> picturesShown;
    // The names of every other target method called; finishStoresAndApplies requires it to stay
    // empty.
    QStringList otherCalls;

    // The getters return fixed values, so nothing the wizard sets changes what the target reports.
    bool NavBarVisible() const override { return true; }
    void SetNavBarVisible(bool) override { otherCalls << QStringLiteral("SetNavBarVisible"); }
    int StartPageChoice() const override { return 1; }
    void SetStartPageChoice(int) override { otherCalls << QStringLiteral("SetStartPageChoice"); }
    void ApplyOptionValues(const OptionValues&) override {
        otherCalls << QStringLiteral("ApplyOptionValues");
    }
    void ShowNavBarPicture(int index) override { picturesShown << index; }
};

// What the settings announced, in order.
QList<Settings::Value> announced(const QSignalSpy& spy) {
    // Takes the first argument of each recorded changed signal as a Settings::Value and keeps the
    // order they were emitted in.
    QList<Settings::Value> values;
    for (const QList<QVariant>& signal : spy)
        values << signal.at(0).value<Settings::Value>();
    return values;
}

// readSetting returns this for an absent key, so a test can tell a missing value from one stored
// as empty text.
const QString kMissing = QStringLiteral("<missing>");

// Uses its own PreferenceStore pointed at subKey, so the value is written the way the program
// writes it; the tests pass {} for keys outside any subkey.
void writeSetting(const QString& subKey, const QString& name, const QString& text) {
    PreferenceStore store;
    store.SetProgramKey(subKey);
    store.WriteValue(name, text);
}

QString readSetting(const QString& subKey, const QString& name) {
    PreferenceStore store;
    store.SetProgramKey(subKey);
    return store.Exists(name) ? store.ReadValue(name, QString()) : kMissing;
}

// The wizard frees itself once closed; let that happen.
void processDeletes() {
    // Objects scheduled with deleteLater are destroyed only when their posted DeferredDelete event
    // is handled, so this flushes those events without running an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Finds the wizard's control named like the variable.
#define FIND(var, Type, parent)                                                                    \
    auto* var = (parent)->findChild<Type*>(QStringLiteral(#var));                                  \
    QVERIFY2(var, #var)

class TestWizard : public QObject {
    Q_OBJECT
private slots:
    void openingSetsTheFirstRunValue();
    void showsTheStoredValues_data();
    void showsTheStoredValues();
    void finishStoresAndApplies_data();
    void finishStoresAndApplies();
    void closeBoxDiscardsButThePictureStays();
    void pageButtons_data();
    void pageButtons();
    void sitsInTheMainWindowsCorner();
};

// The constructor writes ConfWizard-100 as "1", which is what turns IsDue false.
void TestWizard::openingSetsTheFirstRunValue() {
    TestEnvironment env;
    RecordingTarget target;
    QWidget mainWindow;
    QVERIFY(TfrmConfigWizard::IsDue());
    // The QPointer lets the test see the wizard delete itself after close.
    QPointer<TfrmConfigWizard> wizard = new TfrmConfigWizard(target, &mainWindow);
    QCOMPARE(readSetting({}, "ConfWizard-100"), QStringLiteral("1"));
    QVERIFY(!TfrmConfigWizard::IsDue());

    QVERIFY(wizard->isVisible());
    QVERIFY(!wizard->isModal());
    QCOMPARE(wizard->windowTitle(), QStringLiteral("First Time Here !"));
    QCOMPARE(wizard->property("helpContext").toInt(), 290);
    QVERIFY(wizard->windowFlags() & Qt::WindowStaysOnTopHint);
    // Masking with Qt::WindowType_Mask isolates the window type, which must be Qt::Tool; the
    // stays-on-top hint is checked separately above.
    QCOMPARE(wizard->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(wizard->palette().color(QPalette::Window), QColor(255, 255, 213));
    FIND(nbkMain, QStackedWidget, wizard);
    QCOMPARE(nbkMain->count(), 5);
    // The stacked pages are named "1" to "5", and the wizard opens on the first.
    QCOMPARE(nbkMain->currentWidget()->objectName(), QStringLiteral("1"));
    FIND(lblVersion, QLabel, wizard);
    // The expected text is built by joining the string literal with the DORVANE_VERSION macro at
    // compile time.
    QCOMPARE(lblVersion->text(), QStringLiteral("Version " DORVANE_VERSION));

    // Shown again later (the Help menu), it still sets the value; a value the user had
    // somehow cleared comes back.
    wizard->close();
    processDeletes();
    QVERIFY(wizard.isNull());
    // Planting "0" makes the wizard due again, so the second construction must set the value back.
    writeSetting({}, "ConfWizard-100", "0");
    QVERIFY(TfrmConfigWizard::IsDue());
    auto* again = new TfrmConfigWizard(target, &mainWindow);
    QVERIFY(!TfrmConfigWizard::IsDue());
    again->close();
    processDeletes();
}

void TestWizard::showsTheStoredValues_data() {
    QTest::addColumn<bool>("stored");
    QTest::newRow("fresh settings") << false;
    QTest::newRow("stored settings") << true;
}

void TestWizard::showsTheStoredValues() {
    QFETCH(bool, stored);
    TestEnvironment env;
    if (stored) {
        writeSetting("EMail\\", "SMTPServer", "mail.example.com");
        writeSetting("EMail\\", "EMailAddr", "jane@example.com");
        writeSetting("EMail\\", "EMailName", "Jane Doe");
        // Hour and minute are stored as separate keys and combined into one QTime for each time
        // editor; for example 7 and 45 show as 7:45.
        writeSetting("Appointments\\", "StartTimeHour", "7");
        writeSetting("Appointments\\", "StartTimeMinute", "45");
        writeSetting("Appointments\\", "EndTimeHour", "23");
        writeSetting("Appointments\\", "EndTimeMinute", "5");
        writeSetting({}, "ToolbarBackground", "11");
    }
    RecordingTarget target;
    QWidget mainWindow;
    QPointer<TfrmConfigWizard> wizard = new TfrmConfigWizard(target, &mainWindow);
    QSignalSpy changes(&Settings::Instance(), &Settings::changed);
    FIND(ebxSMTPServer, QLineEdit, wizard);
    FIND(ebxEMailAddr, QLineEdit, wizard);
    FIND(ebxName, QLineEdit, wizard);
    FIND(dtpWakeUp, QTimeEdit, wizard);
    FIND(dtpGoSleep, QTimeEdit, wizard);
    FIND(cb97ToolbarBackground, QComboBox, wizard);
    // The combo box holds 13 entries, so valid picture indexes run from 0 to 12.
    QCOMPARE(cb97ToolbarBackground->count(), 13);
    if (stored) {
        QCOMPARE(ebxSMTPServer->text(), QStringLiteral("mail.example.com"));
        QCOMPARE(ebxEMailAddr->text(), QStringLiteral("jane@example.com"));
        QCOMPARE(ebxName->text(), QStringLiteral("Jane Doe"));
        QCOMPARE(dtpWakeUp->time(), QTime(7, 45));
        QCOMPARE(dtpGoSleep->time(), QTime(23, 5));
        QCOMPARE(cb97ToolbarBackground->currentText(), QStringLiteral("Safari"));
    } else {
        QVERIFY(ebxSMTPServer->text().isEmpty());
        QVERIFY(ebxEMailAddr->text().isEmpty());
        QVERIFY(ebxName->text().isEmpty());
        // Without stored times, the day runs from 6:00 to 21:00.
        QCOMPARE(dtpWakeUp->time(), QTime(6, 0));
        QCOMPARE(dtpGoSleep->time(), QTime(21, 0));
        QCOMPARE(cb97ToolbarBackground->currentText(), QStringLiteral("Gray textured"));
    }
    // Showing the stored picture is no pick: the navigation bar is left alone.
    QVERIFY(target.picturesShown.isEmpty());
    wizard->close();
    processDeletes();
}

// The second row uses an empty server and index 0, which checks that empty text is still written
// rather than skipped.
void TestWizard::finishStoresAndApplies_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("picture");
    QTest::newRow("all filled") << "smtp.example.org" << 2;
    QTest::newRow("empty server, no picture") << "" << 0;
}

void TestWizard::finishStoresAndApplies() {
    QFETCH(QString, server);
    QFETCH(int, picture);
    TestEnvironment env;
    // An older server is planted first, so the empty-server row shows that Finish overwrites it
    // with empty text instead of keeping it.
    writeSetting("EMail\\", "SMTPServer", "old.example.com");
    RecordingTarget target;
    QWidget mainWindow;
    QPointer<TfrmConfigWizard> wizard = new TfrmConfigWizard(target, &mainWindow);
    QSignalSpy changes(&Settings::Instance(), &Settings::changed);
    FIND(ebxSMTPServer, QLineEdit, wizard);
    FIND(ebxEMailAddr, QLineEdit, wizard);
    FIND(ebxName, QLineEdit, wizard);
    FIND(dtpWakeUp, QTimeEdit, wizard);
    FIND(dtpGoSleep, QTimeEdit, wizard);
    FIND(cb97ToolbarBackground, QComboBox, wizard);
    FIND(cbtnFinish, QToolButton, wizard);
    QCOMPARE(cbtnFinish->text(), QStringLiteral("Finish and Save   "));
    QCOMPARE(cbtnFinish->toolTip(), QStringLiteral("Save changes"));

    ebxSMTPServer->setText(server);
    ebxEMailAddr->setText(QStringLiteral("jane@example.org"));
    ebxName->setText(QStringLiteral("Jane Doe"));
    dtpWakeUp->setTime(QTime(8, 30));
    dtpGoSleep->setTime(QTime(17, 0));
    // Picking an entry previews it on the target at once but stores nothing until Finish, as the
    // kMissing check below shows.
    cb97ToolbarBackground->setCurrentIndex(picture);
    QCOMPARE(target.picturesShown, QList<int>{picture});
    QCOMPARE(readSetting({}, "ToolbarBackground"), kMissing);

    // The click stores the values and also closes the wizard, as the null QPointer at the end
    // confirms.
    cbtnFinish->click();
    QCOMPARE(readSetting("EMail\\", "SMTPServer"), server);
    QCOMPARE(readSetting("EMail\\", "EMailAddr"), QStringLiteral("jane@example.org"));
    QCOMPARE(readSetting("EMail\\", "EMailName"), QStringLiteral("Jane Doe"));
    QCOMPARE(readSetting("Appointments\\", "StartTimeHour"), QStringLiteral("8"));
    QCOMPARE(readSetting("Appointments\\", "StartTimeMinute"), QStringLiteral("30"));
    QCOMPARE(readSetting("Appointments\\", "EndTimeHour"), QStringLiteral("17"));
    // Minutes are written without padding, so 0 is stored as "0".
    QCOMPARE(readSetting("Appointments\\", "EndTimeMinute"), QStringLiteral("0"));
    QCOMPARE(readSetting({}, "ToolbarBackground"), QString::number(picture));
    // The rest of the program hears of it through the settings.
    const Settings& settings = Settings::Instance();
    QCOMPARE(settings.Mail().SMTPServer, server);
    QCOMPARE(settings.Mail().EMailName, QStringLiteral("Jane Doe"));
    // The settings object holds the new times straight after the click, with no reload.
    QCOMPARE(settings.DayStartTime(), EncodeTime(8, 30));
    QCOMPARE(settings.DayEndTime(), EncodeTime(17, 0));
    // Other announcements may come in any order and number; the test only requires these three to
    // be among them.
    const QList<Settings::Value> values = announced(changes);
    for (Settings::Value value :
         {Settings::Value::Mail, Settings::Value::DayTimes, Settings::Value::NavBarPicture})
        QVERIFY(values.contains(value));
    // The target must receive no option calls, only the picture previews.
    QVERIFY(target.otherCalls.isEmpty());

    // Finish already closed the wizard; flushing the deferred delete is all that remains.
    processDeletes();
    QVERIFY(wizard.isNull());
}

// Closing with the close box must leave the settings file byte for byte as it was and emit no
// change, even after fields were edited and pictures picked.
void TestWizard::closeBoxDiscardsButThePictureStays() {
    TestEnvironment env;
    RecordingTarget target;
    QWidget mainWindow;
    QPointer<TfrmConfigWizard> wizard = new TfrmConfigWizard(target, &mainWindow);
    // Read after construction, so the first-run value the constructor writes is part of the
    // baseline.
    const QByteArray before = TestEnvironment::readFile(env.settingsFile());
    QSignalSpy changes(&Settings::Instance(), &Settings::changed);
    FIND(ebxSMTPServer, QLineEdit, wizard);
    FIND(dtpWakeUp, QTimeEdit, wizard);
    FIND(cb97ToolbarBackground, QComboBox, wizard);
    ebxSMTPServer->setText(QStringLiteral("smtp.example.org"));
    dtpWakeUp->setTime(QTime(9, 0));
    // Two picks in a row are each previewed, in order.
    cb97ToolbarBackground->setCurrentIndex(8);
    cb97ToolbarBackground->setCurrentIndex(12);
    QCOMPARE(target.picturesShown, (QList<int>{8, 12}));

    // close() must return true, meaning the close is accepted while changes are pending.
    QVERIFY(wizard->close());
    processDeletes();
    QVERIFY(wizard.isNull());
    QCOMPARE(TestEnvironment::readFile(env.settingsFile()), before);
    QCOMPARE(changes.size(), 0);
    // Nothing takes the picked picture back off the navigation bar.
    QCOMPARE(target.picturesShown, (QList<int>{8, 12}));
}

// Builds one row per Next button on pages 1 to 4 and one per Previous button on pages 2 to 5, each
// with its caption, a tooltip naming the target page, and that page's name. For example, page 3
// gives cbtnNext3 with hint "Next Page (p. 4)", going to "4".
void TestWizard::pageButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("to");
    for (int page = 1; page <= 4; ++page)
        QTest::addRow("next on %d", page)
            << QStringLiteral("cbtnNext%1").arg(page) << page << "Next"
            << QStringLiteral("Next Page (p. %1)").arg(page + 1) << QString::number(page + 1);
    for (int page = 2; page <= 5; ++page)
        QTest::addRow("previous on %d", page)
            << QStringLiteral("cbtnPrevious%1").arg(page) << page << "Previous"
            << QStringLiteral("Previous Page (p. %1)").arg(page - 1) << QString::number(page - 1);
}

void TestWizard::pageButtons() {
    QFETCH(QString, button);
    QFETCH(int, from);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(QString, to);
    TestEnvironment env;
    RecordingTarget target;
    QWidget mainWindow;
    QPointer<TfrmConfigWizard> wizard = new TfrmConfigWizard(target, &mainWindow);
    FIND(nbkMain, QStackedWidget, wizard);
    // Page numbers start at 1 but stack indexes start at 0, hence from - 1.
    nbkMain->setCurrentIndex(from - 1);
    // The search covers only the current page, so a button of that name on another page cannot
    // satisfy the row.
    auto* cbtn = nbkMain->currentWidget()->findChild<QToolButton*>(button);
    QVERIFY2(cbtn, qPrintable(button));
    QCOMPARE(cbtn->text(), text);
    QCOMPARE(cbtn->toolTip(), hint);
    QTest::mouseClick(cbtn, Qt::LeftButton);
    QCOMPARE(nbkMain->currentWidget()->objectName(), to);
    wizard->close();
    processDeletes();
}

// The wizard must place itself so its frame's bottom-right corner meets the main window's.
void TestWizard::sitsInTheMainWindowsCorner() {
    TestEnvironment env;
    RecordingTarget target;
    QWidget mainWindow;
    mainWindow.setGeometry(100, 80, 700, 550);
    mainWindow.show();
    // Both windows are waited on until exposed, so their frame geometries are final before they
    // are compared.
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QPointer<TfrmConfigWizard> wizard = new TfrmConfigWizard(target, &mainWindow);
    QVERIFY(QTest::qWaitForWindowExposed(wizard));
    QCOMPARE(wizard->frameGeometry().bottomRight(), mainWindow.frameGeometry().bottomRight());
    wizard->close();
    processDeletes();
}

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
