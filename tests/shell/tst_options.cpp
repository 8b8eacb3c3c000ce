/*
 * Tests the options dialog, TfrmOptions, by building it over a RecordingTarget and a settings file
 * made fresh by a TestEnvironment for each test. Values written with PreferenceStore under a
 * program subkey are loaded into the dialog's controls when the dialog is constructed.
 * ApplyOptions hands an OptionValues and the bar's visibility to the target. SaveOptions writes
 * the settings and passes the start page choice to the target. Modal dialogs (the options dialog
 * under DialogSeam::Exec, and the colour and font pickers it opens) are answered by callbacks
 * queued in DialogSeam, taken in the order they were queued; cleanup drops any callback left over.
 */
#include "TestEnvironment.h"

#include "pages/ui/Artwork.h"
#include "shell/OptionValues.h"
#include "shell/Settings.h"
#include "shell/ui/OptionsTabControl.h"
#include "shell/ui/OptionsTarget.h"
#include "shell/ui/TfrmOptions.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Stands in for the main window: keeps what the dialog sets, in order.
class RecordingTarget : public OptionsTarget {
public:
    // Reported by NavBarVisible and changed only through SetNavBarVisible; tests set it to false
    // before building the dialog to start with the bar hidden.
    bool navBar = true;
    // Holds the start page choice: 1 is home and 2 is the last page used. startPageChoice sets it
    // to 0 or 7 to check that the dialog turns such values into 1.
    int startPage = 1;
    // Each OptionValues handed to ApplyOptionValues, in call order; tests read last() after
    // several applies, or first() after one.
    QList<OptionValues> applied;
    // Names of the setters called, in order; the getters add nothing, so a dialog that only reads
    // the target leaves this empty.
    QStringList calls;

    // Read when the dialog is built, to tick cbViewToolbar and to show or hide the background
    // chooser.
    bool NavBarVisible() const override { return navBar; }
    void SetNavBarVisible(bool visible) override {
        navBar = visible;
        calls << QStringLiteral("SetNavBarVisible");
    }
    // Read when the dialog is built; its answer picks rbStartHome or rbStartLast.
    int StartPageChoice() const override { return startPage; }
    void SetStartPageChoice(int choice) override {
        startPage = choice;
        calls << QStringLiteral("SetStartPageChoice");
    }
    // Values are appended, not replaced, so a test can count applies (okAppliesThenSaves expects
    // exactly one).
    void ApplyOptionValues(const OptionValues& values) override {
        applied << values;
        calls << QStringLiteral("ApplyOptionValues");
    }
    // The picture index is not kept; only the call itself is recorded.
    void ShowNavBarPicture(int) override { calls << QStringLiteral("ShowNavBarPicture"); }
};

// Returned by readSetting when the name is absent, so a stored empty string (the default for
// SMTPServer or ebxCustomHeader) stays distinct from no value at all.
const QString kMissing = QStringLiteral("<missing>");

// A new PreferenceStore per call, pointed at subKey: an empty subKey is the top level, and
// "Appointments\\" or kHeaderFooter name a group.
void writeSetting(const QString& subKey, const QString& name, const QString& text) {
    PreferenceStore store;
    store.SetProgramKey(subKey);
    store.WriteValue(name, text);
}

// Exists is checked first, because ReadValue would return its fallback for both a missing name and
// a stored empty value.
QString readSetting(const QString& subKey, const QString& name) {
    PreferenceStore store;
    store.SetProgramKey(subKey);
    return store.Exists(name) ? store.ReadValue(name, QString()) : kMissing;
}

// Answers the next colour dialog with a colour (or cancels it when the colour is invalid).
void answerColorDialog(const QColor& color) {
    // The callback gets the dialog that opened next, and its return value becomes that dialog's
    // exec result.
    DialogSeam::QueueAnswer([color](QDialog* dialog) {
        auto* colors = qobject_cast<QColorDialog*>(dialog);
        // A dialog of another type is rejected rather than accepted, so an answer taken by the
        // wrong dialog fails the test instead of passing it.
        if (!colors)
            return int(QDialog::Rejected);
        // An invalid QColor, as in QColor(), stands for the Cancel button; the current colour is
        // left as it was.
        if (!color.isValid())
            return int(QDialog::Rejected);
        colors->setCurrentColor(color);
        return int(QDialog::Accepted);
    });
}

// A group nested in "Printing\\"; the trailing backslash lets names be joined straight after it.
const QString kHeaderFooter = QStringLiteral("Printing\\Header,Footer\\");

} // namespace

// Declares var, looks the child up by object name and fails with that name if it is missing;
// QVERIFY2 returns from the enclosing function, so FIND works only inside void test functions.
#define FIND(var, Type, parent, name)                                                              \
    auto* var = (parent).findChild<Type*>(QLatin1String(name));                                    \
    QVERIFY2(var, name)

// QtTest runs initTestCase once, then each slot in declaration order, calling cleanup after each
// one and after each data row of a data-driven slot.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Clears callbacks a failed test left unused, which would otherwise answer the first dialog of
    // the next test.
    void cleanup() { DialogSeam::ClearAnswers(); }

    void everyValueRoundTripsWithItsDefault_data();
    void everyValueRoundTripsWithItsDefault();
    void badStoredValuesReadAsDefaults_data();
    void badStoredValuesReadAsDefaults();
    void controlsShowTheStoredValues();
    void freshSettingsAskEveryConfirmation();
    void startPageChoice_data();
    void startPageChoice();

    void headerFooterEnabling_data();
    void headerFooterEnabling();
    void borderBoxesShowPreviewLines_data();
    void borderBoxesShowPreviewLines();
    void viewNavBarShowsTheChooser();
    void pickingAPictureLoadsThePreview_data();
    void pickingAPictureLoadsThePreview();
    void colourChangeRecoloursTheSampleList();
    void changeFont_data();
    void changeFont();

    void cancelLeavesTargetAndSettingsUnchanged();
    void okAppliesThenSaves();

    void tabs_data();
    void tabs();
    void tabsWrapIntoRows();
};

// Every settings value is written through to disk with its own sync, and a full save of the
// options is about a hundred of them: on a disk that is seconds per save. The scratch folders go
// to memory where there is a memory file system.
void TestOptions::initTestCase() {
    // This runs before any test builds a TestEnvironment, so every scratch folder follows the new
    // TMPDIR; without /dev/shm the default temporary folder is kept.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        qputenv("TMPDIR", "/dev/shm");
}

// Each row names a value, its default text and a different valid text; a row is named by its
// subkey and name joined, for example "Appointments\\StartTimeHour".
void TestOptions::everyValueRoundTripsWithItsDefault_data() {
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("otherText");

    // qPrintable takes a temporary byte array, which lives until the end of this full expression,
    // long enough for addRow to format the row name.
    auto row = [](const QString& subKey, const char* name, const QString& def,
                  const QString& other) {
        QTest::addRow("%s%s", qPrintable(subKey), name)
            << subKey << QString::fromLatin1(name) << def << other;
    };
    row({}, "ToolbarBackground", "4", "0");
    row({}, "LViewBG", "16777215", "12632256");
    row({}, "LViewFG", "0", "128");
    row({}, "UseSoundThreads", "0", "1");
    row("Alarms\\", "AutoDeleteOnceAlarms", "0", "1");
    row("Appointments\\", "AutoDeleteOnceAppointments", "0", "1");
    row("Appointments\\", "StartTimeHour", "6", "8");
    row("Appointments\\", "StartTimeMinute", "0", "30");
    row("Appointments\\", "EndTimeHour", "21", "18");
    row("Appointments\\", "EndTimeMinute", "0", "45");
    // A stored "0" means the deletion is confirmed: freshSettingsAskEveryConfirmation finds the
    // boxes ticked and reads "0" back.
    for (const char* name : {"DeleteTask", "DeleteAlarm", "DeleteAppointment", "DeleteNote"})
        row("Confirmations\\", name, "0", "1");
    // The e-mail fields default to empty text, which readSetting tells apart from kMissing.
    row("EMail\\", "SMTPServer", "", "mail.example.com");
    row("EMail\\", "EMailName", "", "Jane Doe");
    row("EMail\\", "EMailAddr", "", "jane@example.com");

    // Adds seven rows for one font, one per suffix; for example prefix "HeaderFont" with "Size"
    // gives the row "HeaderFontSize", default "8", other "12".
    const auto fontRows = [&row](const QString& subKey, const QString& prefix) {
        const std::pair<const char*, std::pair<const char*, const char*>> values[] = {
            {"Color", {"0", "255"}},
            {"Height", {"-11", "-16"}},
            {"Name", {"Arial", "DejaVu Serif"}},
            {"Pitch", {"0", "2"}},
            {"Size", {"8", "12"}},
            {"Charset", {"1", "0"}},
            {"Style", {"0", "5"}}};
        // texts.first is the default and texts.second the other value.
        for (const auto& [suffix, texts] : values)
            row(subKey, qPrintable(prefix + QLatin1String(suffix)), QLatin1String(texts.first),
                QLatin1String(texts.second));
    };
    // Document font values sit in the Printing group; header and footer fonts sit in
    // kHeaderFooter.
    fontRows("Printing\\", QStringLiteral("DefaultFont"));
    row("Printing\\", "LineSpacing", "1", "3");
    row("Printing\\", "cbLeftBorder", "0", "1");
    row("Printing\\", "cbTopBorder", "1", "0");
    row("Printing\\", "cbBottomBorder", "1", "0");
    row("Printing\\", "cbRightBorder", "0", "1");

    row(kHeaderFooter, "cbPrintHeader", "1", "0");
    row(kHeaderFooter, "rbPredefinedHeader", "1", "0");
    row(kHeaderFooter, "rbCustomHeader", "0", "1");
    row(kHeaderFooter, "cbPrintHeaderName", "1", "0");
    row(kHeaderFooter, "cbPrintHeaderDate", "0", "1");
    row(kHeaderFooter, "cbPrintHeaderTitle", "1", "0");
    row(kHeaderFooter, "cbPrintHeaderPageNb", "0", "1");
    row(kHeaderFooter, "ebxCustomHeader", "", "Weekly report");
    fontRows(kHeaderFooter, QStringLiteral("HeaderFont"));
    row(kHeaderFooter, "cbPrintFooter", "1", "0");
    row(kHeaderFooter, "rbPredefinedFooter", "1", "0");
    row(kHeaderFooter, "rbCustomFooter", "0", "1");
    row(kHeaderFooter, "cbPrintFooterName", "0", "1");
    row(kHeaderFooter, "cbPrintFooterDate", "1", "0");
    row(kHeaderFooter, "cbPrintFooterTitle", "0", "1");
    row(kHeaderFooter, "cbPrintFooterPageNb", "1", "0");
    row(kHeaderFooter, "ebxCustomFooter", "", "Company confidential");
    fontRows(kHeaderFooter, QStringLiteral("FooterFont"));
}

// Missing values come back as their defaults; a stored value survives the controls unchanged.
void TestOptions::everyValueRoundTripsWithItsDefault() {
    QFETCH(QString, subKey);
    QFETCH(QString, name);
    QFETCH(QString, defaultText);
    QFETCH(QString, otherText);
    TestEnvironment env;
    RecordingTarget target;

    // Before any dialog has saved, the fresh settings do not hold the value.
    QCOMPARE(readSetting(subKey, name), kMissing);
    {
        // Scoped so the dialog is destroyed before the file is read back and before the second
        // dialog is built.
        TfrmOptions dialog(target);
        dialog.SaveOptions();
    }
    // A save with nothing stored writes every default, including the empty texts.
    QCOMPARE(readSetting(subKey, name), defaultText);

    // Deleting the file makes the written value the only one present, so the second dialog loads
    // defaults for everything else.
    QVERIFY(QFile::remove(env.settingsFile()));
    writeSetting(subKey, name, otherText);
    {
        TfrmOptions dialog(target);
        dialog.SaveOptions();
    }
    // The value went through loading into a control and saving out again without being changed.
    QCOMPARE(readSetting(subKey, name), otherText);
}

// Each row stores a single value that lies out of range or is not a number, with every other value
// missing.
void TestOptions::badStoredValuesReadAsDefaults_data() {
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("picture past the last") << QString() << "ToolbarBackground"
                                           << "13";
    QTest::newRow("negative picture") << QString() << "ToolbarBackground"
                                      << "-1";
    QTest::newRow("picture not a number") << QString() << "ToolbarBackground"
                                          << "wood";
    QTest::newRow("system colour code") << QString() << "LViewBG"
                                        << "-2147483643";
    // 16777216 is one more than 0xFFFFFF, the largest 24-bit colour.
    QTest::newRow("colour too large") << QString() << "LViewFG"
                                      << "16777216";
    QTest::newRow("hour 24") << "Appointments\\"
                             << "StartTimeHour"
                             << "24";
    QTest::newRow("minute 60") << "Appointments\\"
                               << "EndTimeMinute"
                               << "60";
    QTest::newRow("negative hour") << "Appointments\\"
                                   << "EndTimeHour"
                                   << "-1";
    QTest::newRow("switch not a number") << "Confirmations\\"
                                         << "DeleteNote"
                                         << "perhaps";
    QTest::newRow("empty switch") << QString() << "UseSoundThreads"
                                  << "";
}

void TestOptions::badStoredValuesReadAsDefaults() {
    QFETCH(QString, subKey);
    QFETCH(QString, name);
    QFETCH(QString, text);
    TestEnvironment env;
    writeSetting(subKey, name, text);
    // Comparing the whole struct shows that the bad value fell back to its own default and that no
    // other field moved.
    QCOMPARE(Settings::Instance().Options(), OptionValues());
}

// Stores a mix of non-default values and checks that each control shows them once the dialog is
// built.
void TestOptions::controlsShowTheStoredValues() {
    TestEnvironment env;
    writeSetting({}, "ToolbarBackground", "8");
    writeSetting({}, "LViewBG", "8421376"); // 0x808000: teal
    writeSetting({}, "LViewFG", "255");     // red
    writeSetting({}, "UseSoundThreads", "1");
    writeSetting("Alarms\\", "AutoDeleteOnceAlarms", "1");
    writeSetting("Appointments\\", "StartTimeHour", "8");
    writeSetting("Appointments\\", "StartTimeMinute", "30");
    writeSetting("Confirmations\\", "DeleteAlarm", "1");
    writeSetting("EMail\\", "SMTPServer", "mail.example.com");
    writeSetting("Printing\\", "DefaultFontName", "DejaVu Serif");
    writeSetting("Printing\\", "DefaultFontSize", "12");
    writeSetting("Printing\\", "DefaultFontColor", "255");
    writeSetting("Printing\\", "LineSpacing", "9"); // no such entry: shows "Single"
    writeSetting("Printing\\", "cbLeftBorder", "1");
    writeSetting(kHeaderFooter, "rbCustomFooter", "1");
    writeSetting(kHeaderFooter, "ebxCustomFooter", "Page &p");
    RecordingTarget target;
    TfrmOptions dialog(target);

    FIND(cbAutoDeleteOnceAlarms, QCheckBox, dialog, "cbAutoDeleteOnceAlarms");
    QVERIFY(cbAutoDeleteOnceAlarms->isChecked());
    FIND(cbAutoDeleteOnceAppointments, QCheckBox, dialog, "cbAutoDeleteOnceAppointments");
    // This box stays hidden even though its setting exists.
    QVERIFY(cbAutoDeleteOnceAppointments->isHidden());
    FIND(dtpStartTime, QTimeEdit, dialog, "dtpStartTime");
    QCOMPARE(dtpStartTime->time(), QTime(8, 30));
    FIND(dtpEndTime, QTimeEdit, dialog, "dtpEndTime");
    // The end time was not written, so it shows the defaults, hour 21 and minute 0.
    QCOMPARE(dtpEndTime->time(), QTime(21, 0));

    FIND(cbDeleteTask, QCheckBox, dialog, "cbDeleteTask");
    FIND(cbDeleteAlarm, QCheckBox, dialog, "cbDeleteAlarm");
    // DeleteTask was not written and shows ticked; DeleteAlarm was stored as "1" and shows
    // unticked.
    QVERIFY(cbDeleteTask->isChecked());
    QVERIFY(!cbDeleteAlarm->isChecked());

    FIND(lvSample, QTreeWidget, dialog, "lvSample");
    // Colours are stored as 0xBBGGRR: 8421376 is 0x808000, so blue is 0x80, green 0x80 and red
    // 0x00, which is QColor(0, 128, 128); the foreground 255 is 0x0000FF, which is red.
    QCOMPARE(lvSample->palette().color(QPalette::Base), QColor(0, 128, 128));
    QCOMPARE(lvSample->palette().color(QPalette::Text), QColor(255, 0, 0));

    FIND(cb97ToolbarBackground, QComboBox, dialog, "cb97ToolbarBackground");
    // Index 8 of the picture list is "Light wood", matching the stored "8".
    QCOMPARE(cb97ToolbarBackground->currentIndex(), 8);
    QCOMPARE(cb97ToolbarBackground->currentText(), QStringLiteral("Light wood"));

    FIND(ebxSMTPServer, QLineEdit, dialog, "ebxSMTPServer");
    QCOMPARE(ebxSMTPServer->text(), QStringLiteral("mail.example.com"));

    FIND(lblDocumentFont, QLabel, dialog, "lblDocumentFont");
    // The caption is followed by the family, then ", size: " and the stored point size.
    QCOMPARE(lblDocumentFont->text(), QStringLiteral("Default Font : DejaVu Serif, size: 12"));
    QCOMPARE(lblDocumentFont->font().family(), QStringLiteral("DejaVu Serif"));
    // Only the family is taken from the chosen font; the label keeps the dialog's point size.
    QCOMPARE(lblDocumentFont->font().pointSizeF(), dialog.font().pointSizeF());
    QCOMPARE(lblDocumentFont->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    FIND(lblHeaderFont, QLabel, dialog, "lblHeaderFont");
    // Header and footer fonts were not written, so they show their defaults, Arial at 8.
    QCOMPARE(lblHeaderFont->text(), QStringLiteral("Header Font : Arial, size: 8"));
    FIND(lblFooterFont, QLabel, dialog, "lblFooterFont");
    QCOMPARE(lblFooterFont->text(), QStringLiteral("Footer Font : Arial, size: 8"));

    FIND(cbLineSpacing, QComboBox, dialog, "cbLineSpacing");
    // A stored spacing with no matching entry shows the first entry, "Single".
    QCOMPARE(cbLineSpacing->currentText(), QStringLiteral("Single"));
    FIND(shpLeftBorder, QWidget, dialog, "shpLeftBorder");
    FIND(shpRightBorder, QWidget, dialog, "shpRightBorder");
    QVERIFY(!shpLeftBorder->isHidden());
    // The stored cbLeftBorder "1" shows the left line; the right border defaults to "0", so its
    // line stays hidden.
    QVERIFY(shpRightBorder->isHidden());

    FIND(rbPredefinedFooter, QRadioButton, dialog, "rbPredefinedFooter");
    FIND(rbCustomFooter, QRadioButton, dialog, "rbCustomFooter");
    FIND(ebxCustomFooter, QLineEdit, dialog, "ebxCustomFooter");
    QVERIFY(!rbPredefinedFooter->isChecked());
    QVERIFY(rbCustomFooter->isChecked());
    QCOMPARE(ebxCustomFooter->text(), QStringLiteral("Page &p"));

    FIND(cbUseSoundThreads, QCheckBox, dialog, "cbUseSoundThreads");
    QVERIFY(cbUseSoundThreads->isChecked());

    // The bad line spacing is written back as the entry shown.
    dialog.SaveOptions();
    // "Single" is written back as "1", replacing the stored "9".
    QCOMPARE(readSetting("Printing\\", "LineSpacing"), QStringLiteral("1"));
}

void TestOptions::freshSettingsAskEveryConfirmation() {
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    for (const char* name :
         {"cbDeleteTask", "cbDeleteAlarm", "cbDeleteAppointment", "cbDeleteNote"}) {
        FIND(box, QCheckBox, dialog, name);
        // With no stored confirmations, every box starts ticked.
        QVERIFY2(box->isChecked(), name);
    }
    // Unticking a box means: delete that kind without asking.
    FIND(cbDeleteNote, QCheckBox, dialog, "cbDeleteNote");
    cbDeleteNote->click();
    dialog.SaveOptions();
    // A ticked box is stored as "0" and an unticked one as "1".
    QCOMPARE(readSetting("Confirmations\\", "DeleteTask"), QStringLiteral("0"));
    QCOMPARE(readSetting("Confirmations\\", "DeleteNote"), QStringLiteral("1"));
}

// Each row gives the target's value before the dialog, its value just after construction, the
// button ticked at that point, the button clicked, and the value after SaveOptions.
void TestOptions::startPageChoice_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("afterLoad");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("afterSave");
    QTest::newRow("home") << 1 << 1 << "rbStartHome"
                          << "rbStartLast" << 2;
    QTest::newRow("last used") << 2 << 2 << "rbStartLast"
                               << "rbStartHome" << 1;
    // A value outside 1 and 2 is already written back as 1 while the dialog is being constructed,
    // since afterLoad is checked before any click.
    QTest::newRow("zero becomes home") << 0 << 1 << "rbStartHome"
                                       << "rbStartHome" << 1;
    QTest::newRow("seven becomes home") << 7 << 1 << "rbStartHome"
                                        << "rbStartLast" << 2;
}

void TestOptions::startPageChoice() {
    QFETCH(int, before);
    QFETCH(int, afterLoad);
    QFETCH(QString, ticked);
    QFETCH(QString, click);
    QFETCH(int, afterSave);
    TestEnvironment env;
    RecordingTarget target;
    target.startPage = before;
    TfrmOptions dialog(target);
    QCOMPARE(target.startPage, afterLoad);
    auto* tickedButton = dialog.findChild<QRadioButton*>(ticked);
    auto* clickButton = dialog.findChild<QRadioButton*>(click);
    QVERIFY(tickedButton && clickButton);
    QVERIFY(tickedButton->isChecked());
    clickButton->click();
    // Clicking a radio button changes only the dialog; the target is not yet told.
    QCOMPARE(target.startPage, afterLoad); // only SaveOptions changes it
    dialog.SaveOptions();
    QCOMPARE(target.startPage, afterSave);
    // It is the main window's field, not a stored option.
    QCOMPARE(readSetting({}, "StartPageChoice"), kMissing);
}

// Four states of print and custom for the header and for the footer, eight rows in all.
void TestOptions::headerFooterEnabling_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("custom");
    for (const char* part : {"Header", "Footer"}) {
        QTest::addRow("%s standard", part) << part << true << false;
        QTest::addRow("%s custom", part) << part << true << true;
        QTest::addRow("%s off, standard", part) << part << false << false;
        QTest::addRow("%s off, custom", part) << part << false << true;
    }
}

void TestOptions::headerFooterEnabling() {
    QFETCH(QString, part);
    QFETCH(bool, print);
    QFETCH(bool, custom);
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    // Only the tab the controls live on is brought to the front, and the dialog is shown before
    // the clicks.
    dialog.ShowTab(TfrmOptions::HeadersFooters);
    dialog.show();

    // Builds object names from the part, for example "cbPrint" + "Header" + "Name" gives
    // "cbPrintHeaderName".
    auto find = [&dialog, &part](const char* prefix, const char* suffix = "") {
        return dialog.findChild<QWidget*>(QLatin1String(prefix) + part + QLatin1String(suffix));
    };
    auto* cbPrint = qobject_cast<QCheckBox*>(find("cbPrint"));
    auto* rbPredefined = qobject_cast<QRadioButton*>(find("rbPredefined"));
    auto* rbCustom = qobject_cast<QRadioButton*>(find("rbCustom"));
    QWidget* ebxCustom = find("ebxCustom");
    QWidget* btnFont = find("btn", "Font");
    QWidget* lblFont = find("lbl", "Font");
    QList<QWidget*> includes;
    for (const char* suffix : {"Name", "Date", "Title", "PageNb"})
        includes << find("cbPrint", suffix);
    QVERIFY(cbPrint && rbPredefined && rbCustom && ebxCustom && btnFont && lblFont);
    QVERIFY(!includes.contains(nullptr));

    // The defaults: printed, standard.
    QVERIFY(cbPrint->isChecked());
    QVERIFY(rbPredefined->isChecked());
    QVERIFY(!ebxCustom->isEnabled());

    // rbCustom is clicked before printing is turned off, because a click on a disabled button does
    // nothing.
    if (custom)
        rbCustom->click();
    if (!print)
        cbPrint->click();

    // Turning printing off disables the choice between standard and custom and the font button and
    // label.
    for (QWidget* w :
         {static_cast<QWidget*>(rbPredefined), static_cast<QWidget*>(rbCustom), btnFont, lblFont})
        QCOMPARE(w->isEnabled(), print);
    // The include boxes are usable only while printing with the standard text; the custom text box
    // is usable only while printing with custom text.
    for (QWidget* box : includes)
        QCOMPARE(box->isEnabled(), print && !custom);
    QCOMPARE(ebxCustom->isEnabled(), print && custom);

    // Ticking it again brings the group back as it was.
    if (!print) {
        // Re-ticking restores the enabling from the standard or custom choice, which was kept
        // while the group was off.
        cbPrint->click();
        QCOMPARE(ebxCustom->isEnabled(), custom);
        QCOMPARE(includes.first()->isEnabled(), !custom);
    }
}

// Each row gives a line inside the 81 x 89 panel, 5 pixels from each edge: top (5, 5, 71, 1) since
// 81 - 10 = 71; bottom at y = 89 - 6 = 83; left (5, 5, 1, 79) since 89 - 10 = 79; right at x = 81
// - 6 = 75.
void TestOptions::borderBoxesShowPreviewLines_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("shownAtFirst");
    // Inside the 81 x 89 preview: 5 pixels in from the edges, 10 shorter than the panel.
    QTest::newRow("top") << "cbTopBorder"
                         << "shpTopBorder" << QRect(5, 5, 71, 1) << true;
    QTest::newRow("bottom") << "cbBottomBorder"
                            << "shpBottomBorder" << QRect(5, 83, 71, 1) << true;
    // The left and right border boxes are unticked by default, so their lines start hidden.
    QTest::newRow("left") << "cbLeftBorder"
                          << "shpLeftBorder" << QRect(5, 5, 1, 79) << false;
    QTest::newRow("right") << "cbRightBorder"
                           << "shpRightBorder" << QRect(75, 5, 1, 79) << false;
}

void TestOptions::borderBoxesShowPreviewLines() {
    QFETCH(QString, box);
    QFETCH(QString, line);
    QFETCH(QRect, geometry);
    QFETCH(bool, shownAtFirst);
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    dialog.ShowTab(TfrmOptions::Printing);
    dialog.show();
    // isVisible is true only once the dialog and the tab's page have been shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    FIND(pnlBorderPreview, QWidget, dialog, "pnlBorderPreview");
    QCOMPARE(pnlBorderPreview->size(), QSize(81, 89));
    auto* checkBox = dialog.findChild<QCheckBox*>(box);
    auto* shape = dialog.findChild<QWidget*>(line);
    QVERIFY(checkBox && shape);
    QCOMPARE(shape->parentWidget(), pnlBorderPreview);
    QCOMPARE(shape->geometry(), geometry);
    QCOMPARE(shape->isVisible(), shownAtFirst);

    // A mouse click and the Space key each toggle the box, and the line follows either way.
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QCOMPARE(shape->isVisible(), !shownAtFirst);
    checkBox->setFocus();
    QTest::keyClick(checkBox, Qt::Key_Space);
    QCOMPARE(shape->isVisible(), shownAtFirst);
}

void TestOptions::viewNavBarShowsTheChooser() {
    TestEnvironment env;
    RecordingTarget target;
    // Starting with the bar hidden, the picture chooser is hidden too.
    target.navBar = false;
    TfrmOptions dialog(target);
    FIND(cbViewToolbar, QCheckBox, dialog, "cbViewToolbar");
    QList<QWidget*> chooser;
    for (const char* name :
         {"lblPreview", "wppPreview", "lblSelectBackground", "cb97ToolbarBackground"}) {
        FIND(w, QWidget, dialog, name);
        chooser << w;
    }
    QVERIFY(!cbViewToolbar->isChecked());
    for (QWidget* w : chooser)
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));

    cbViewToolbar->click();
    for (QWidget* w : chooser)
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    // Ticking the box only shows the chooser; the target still reports the bar as hidden.
    QVERIFY(!target.navBar); // nothing reaches the main window before ApplyOptions
    dialog.ApplyOptions();
    QVERIFY(target.navBar);

    cbViewToolbar->click();
    for (QWidget* w : chooser)
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    dialog.ApplyOptions();
    QVERIFY(!target.navBar);
    // The bar's visibility is the main window's to store.
    dialog.SaveOptions();
    // SaveOptions stores no "NavBar" value.
    QCOMPARE(readSetting({}, "NavBar"), kMissing);
}

// Covers no picture, the first picture, one in the middle, and index 12, the last of the 13
// entries.
void TestOptions::pickingAPictureLoadsThePreview_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("(none)") << 0;
    QTest::newRow("Binder") << 1;
    QTest::newRow("Light wood") << 8;
    QTest::newRow("Space") << 12;
}

void TestOptions::pickingAPictureLoadsThePreview() {
    QFETCH(int, index);
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    FIND(cb97ToolbarBackground, QComboBox, dialog, "cb97ToolbarBackground");
    FIND(wppPreview, QWidget, dialog, "wppPreview");
    QCOMPARE(cb97ToolbarBackground->count(), 13);
    QCOMPARE(cb97ToolbarBackground->currentIndex(), 4); // "Gray textured" by default
    // Compared as images, since QPixmap has no operator== for QCOMPARE to use.
    QCOMPARE(wppPreview->palette().brush(QPalette::Window).texture().toImage(),
             Artwork::NavBarBackground(4).toImage());

    cb97ToolbarBackground->setCurrentIndex(index);
    const QPixmap shown = wppPreview->palette().brush(QPalette::Window).texture();
    // Choosing "(none)" leaves the preview with no texture at all.
    if (index == 0)
        QVERIFY(shown.isNull());
    else
        QCOMPARE(shown.toImage(), Artwork::NavBarBackground(index).toImage());

    dialog.ApplyOptions();
    // The chosen index reaches the target as ToolbarBackground and is stored under the same
    // number.
    QCOMPARE(target.applied.last().ToolbarBackground, index);
    dialog.SaveOptions();
    QCOMPARE(readSetting({}, "ToolbarBackground"), QString::number(index));
}

void TestOptions::colourChangeRecoloursTheSampleList() {
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    FIND(lvSample, QTreeWidget, dialog, "lvSample");
    FIND(btnFirstColor, QPushButton, dialog, "btnFirstColor");
    FIND(btnSecondColor, QPushButton, dialog, "btnSecondColor");
    // The sample list has four columns, and its header text is checked only in the last one.
    QCOMPARE(lvSample->columnCount(), 4);
    QCOMPARE(lvSample->headerItem()->text(3), QStringLiteral("And so on..."));
    QCOMPARE(lvSample->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(lvSample->palette().color(QPalette::Text), QColor(Qt::black));

    // Queued before the click, because the click opens the colour dialog and gets its answer
    // before returning.
    answerColorDialog(QColor(255, 255, 192));
    btnFirstColor->click();
    QCOMPARE(lvSample->palette().color(QPalette::Base), QColor(255, 255, 192));
    QCOMPARE(lvSample->palette().color(QPalette::Text), QColor(Qt::black));

    answerColorDialog(QColor(0, 0, 160));
    btnSecondColor->click();
    QCOMPARE(lvSample->palette().color(QPalette::Text), QColor(0, 0, 160));

    // A cancelled colour dialog changes nothing.
    answerColorDialog(QColor());
    btnFirstColor->click();
    QCOMPARE(lvSample->palette().color(QPalette::Base), QColor(255, 255, 192));
    // The cancel answer was used up, which shows the dialog really did open and was cancelled.
    QVERIFY(!DialogSeam::HasQueuedAnswers());

    // Colours are kept as 0xBBGGRR.
    dialog.ApplyOptions();
    // In 0xBBGGRR, (255, 255, 192) becomes blue C0, green FF and red FF, giving 0xC0FFFF; (0, 0,
    // 160) becomes 0xA00000.
    QCOMPARE(target.applied.last().LViewBG, 0xC0FFFF);
    QCOMPARE(target.applied.last().LViewFG, 0xA00000);
}

// Each of the three font buttons is tested with the font dialog accepted and cancelled, six rows
// in all.
void TestOptions::changeFont_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("accept");
    const QString hf = kHeaderFooter;
    for (bool accept : {true, false}) {
        const char* how = accept ? "chosen" : "cancelled";
        QTest::addRow("document %s", how) << "btnDocumentFont"
                                          << "lblDocumentFont"
                                          << "Default Font : "
                                          << "Printing\\"
                                          << "DefaultFont" << accept;
        QTest::addRow("header %s", how) << "btnHeaderFont"
                                        << "lblHeaderFont"
                                        << "Header Font : " << hf << "HeaderFont" << accept;
        QTest::addRow("footer %s", how) << "btnFooterFont"
                                        << "lblFooterFont"
                                        << "Footer Font : " << hf << "FooterFont" << accept;
    }
}

void TestOptions::changeFont() {
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, subKey);
    QFETCH(QString, prefix);
    QFETCH(bool, accept);
    TestEnvironment env;
    // 32768 is 0x008000 in 0xBBGGRR: green 0x80, shown as QColor(0, 128, 0); picking a font must
    // keep this colour.
    writeSetting(subKey, prefix + QLatin1String("Color"), "32768"); // green stays green
    RecordingTarget target;
    TfrmOptions dialog(target);
    auto* btn = dialog.findChild<QPushButton*>(button);
    auto* lbl = dialog.findChild<QLabel*>(label);
    QVERIFY(btn && lbl);
    QCOMPARE(btn->text(), QStringLiteral("Change font"));

    QString offered;
    // offered is captured by reference to record the family the dialog was opened with, so the
    // test can tell the dialog was given a starting font.
    DialogSeam::QueueAnswer([&offered, accept](QDialog* d) {
        auto* fonts = qobject_cast<QFontDialog*>(d);
        if (!fonts)
            return int(QDialog::Rejected);
        offered = fonts->currentFont().family();
        QFont chosen(QStringLiteral("DejaVu Serif"), 12);
        chosen.setBold(true);
        chosen.setItalic(true);
        fonts->setCurrentFont(chosen);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    btn->click();
    // The font dialog opened and took the queued answer.
    QVERIFY(!DialogSeam::HasQueuedAnswers());
    QVERIFY(!offered.isEmpty());
    // Saved in both cases, so a cancelled choice is shown to leave the stored font at its
    // defaults.
    dialog.SaveOptions();
    auto stored = [&](const char* suffix) { return readSetting(subKey, prefix + suffix); };

    if (!accept) {
        QCOMPARE(lbl->text(), caption + QStringLiteral("Arial, size: 8"));
        QCOMPARE(stored("Name"), QStringLiteral("Arial"));
        QCOMPARE(stored("Size"), QStringLiteral("8"));
        QCOMPARE(stored("Style"), QStringLiteral("0"));
        return;
    }
    QCOMPARE(lbl->text(), caption + QStringLiteral("DejaVu Serif, size: 12"));
    QCOMPARE(lbl->font().family(), QStringLiteral("DejaVu Serif"));
    QVERIFY(lbl->font().bold() && lbl->font().italic());
    // The label shows the chosen family, weight and slant, but keeps the dialog's point size.
    QCOMPARE(lbl->font().pointSizeF(), dialog.font().pointSizeF());
    QCOMPARE(lbl->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(stored("Name"), QStringLiteral("DejaVu Serif"));
    QCOMPARE(stored("Size"), QStringLiteral("12"));
    // 12 points at 96 dots per inch is 12 * 96 / 72 = 16 pixels, stored as a negative height.
    QCOMPARE(stored("Height"), QStringLiteral("-16")); // 12 points at 96 dots per inch
    QCOMPARE(stored("Style"), QStringLiteral("3"));    // bold and italic
    QCOMPARE(stored("Pitch"), QStringLiteral("1"));    // variable
    QCOMPARE(stored("Color"), QStringLiteral("32768"));
    // The charset stays at its default "1" after a font is picked.
    QCOMPARE(stored("Charset"), QStringLiteral("1"));
}

// Changes made in the dialog and then cancelled reach neither the main window nor the settings.
void TestOptions::cancelLeavesTargetAndSettingsUnchanged() {
    TestEnvironment env;
    RecordingTarget target;
    {
        TfrmOptions first(target);
        // A first save creates the settings file, giving a byte snapshot to compare against.
        first.SaveOptions();
    }
    const QByteArray before = TestEnvironment::readFile(env.settingsFile());
    QVERIFY(!before.isEmpty());
    // Drops the calls the first dialog's save made, so only calls from the cancelled dialog are
    // counted.
    target.calls.clear();

    TfrmOptions dialog(target);
    // Runs while the options dialog is executing: it changes one control on several tabs, opens
    // the colour dialog, then presses Cancel.
    DialogSeam::QueueAnswer([](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("cbDeleteTask"))->click();
        d->findChild<QCheckBox*>(QStringLiteral("cbViewToolbar"))->click();
        d->findChild<QComboBox*>(QStringLiteral("cb97ToolbarBackground"))->setCurrentIndex(11);
        d->findChild<QLineEdit*>(QStringLiteral("ebxSMTPServer"))->setText("smtp.example.org");
        d->findChild<QRadioButton*>(QStringLiteral("rbStartLast"))->click();
        d->findChild<QPushButton*>(QStringLiteral("btnFirstColor"))->click();
        // Pressing Cancel sets the result, which the callback returns as the exec result.
        d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        return d->result();
    });
    // Queued second, so it answers the colour dialog that the first callback opens from inside the
    // options dialog.
    answerColorDialog(QColor(Qt::yellow));
    // Apply and save only on acceptance, as a caller of the dialog would.
    if (DialogSeam::Exec(dialog) == QDialog::Accepted) {
        dialog.ApplyOptions();
        dialog.SaveOptions();
    }
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!DialogSeam::HasQueuedAnswers());
    // The file is unchanged byte for byte, and the target received no calls at all.
    QCOMPARE(TestEnvironment::readFile(env.settingsFile()), before);
    QCOMPARE(target.calls, QStringList());
    QCOMPARE(target.startPage, 1);
    QVERIFY(target.navBar);
}

void TestOptions::okAppliesThenSaves() {
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    DialogSeam::QueueAnswer([](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("cbAutoDeleteOnceAlarms"))->click();
        d->findChild<QTimeEdit*>(QStringLiteral("dtpStartTime"))->setTime(QTime(7, 15));
        d->findChild<QTimeEdit*>(QStringLiteral("dtpEndTime"))->setTime(QTime(22, 45));
        d->findChild<QComboBox*>(QStringLiteral("cb97ToolbarBackground"))->setCurrentIndex(0);
        d->findChild<QLineEdit*>(QStringLiteral("ebxSMTPServer"))->setText("smtp.example.org");
        d->findChild<QLineEdit*>(QStringLiteral("ebxEMailName"))->setText("Jane Doe");
        d->findChild<QLineEdit*>(QStringLiteral("ebxEMailAddress"))->setText("jane@example.org");
        d->findChild<QCheckBox*>(QStringLiteral("cbUseSoundThreads"))->click();
        d->findChild<QCheckBox*>(QStringLiteral("cbViewToolbar"))->click();
        d->findChild<QRadioButton*>(QStringLiteral("rbStartLast"))->click();
        d->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        return d->result();
    });
    // Running the dialog to OK does not apply anything by itself.
    QCOMPARE(DialogSeam::Exec(dialog), int(QDialog::Accepted));
    QVERIFY(target.calls.isEmpty());

    dialog.ApplyOptions();
    QCOMPARE(target.applied.size(), 1);
    const OptionValues& v = target.applied.first();
    QVERIFY(v.AutoDeleteOnceAlarms);
    QCOMPARE(std::tuple(v.StartTimeHour, v.StartTimeMinute, v.EndTimeHour, v.EndTimeMinute),
             std::tuple(7, 15, 22, 45));
    QCOMPARE(v.ToolbarBackground, 0);
    QCOMPARE(v.SMTPServer, QStringLiteral("smtp.example.org"));
    QCOMPARE(v.EMailName, QStringLiteral("Jane Doe"));
    QCOMPARE(v.EMailAddr, QStringLiteral("jane@example.org"));
    QVERIFY(v.UseSoundThreads);
    // ApplyOptions sets the bar visibility, which the unticked cbViewToolbar turned off.
    QVERIFY(!target.navBar);
    QCOMPARE(target.startPage, 1); // applying leaves the start page alone
    // ApplyOptions writes nothing to the settings.
    QCOMPARE(readSetting("EMail\\", "SMTPServer"), kMissing);

    dialog.SaveOptions();
    // SaveOptions is the step that passes the last-used start page, 2, to the target.
    QCOMPARE(target.startPage, 2);
    QCOMPARE(readSetting("Alarms\\", "AutoDeleteOnceAlarms"), QStringLiteral("1"));
    QCOMPARE(readSetting("Appointments\\", "StartTimeHour"), QStringLiteral("7"));
    QCOMPARE(readSetting("Appointments\\", "StartTimeMinute"), QStringLiteral("15"));
    QCOMPARE(readSetting("Appointments\\", "EndTimeHour"), QStringLiteral("22"));
    QCOMPARE(readSetting("Appointments\\", "EndTimeMinute"), QStringLiteral("45"));
    QCOMPARE(readSetting({}, "ToolbarBackground"), QStringLiteral("0"));
    QCOMPARE(readSetting("EMail\\", "EMailAddr"), QStringLiteral("jane@example.org"));
    QCOMPARE(readSetting({}, "UseSoundThreads"), QStringLiteral("1"));
    // What was saved is what the next dialog shows.
    RecordingTarget other;
    TfrmOptions again(other);
    again.ApplyOptions();
    // A new dialog built from the saved file applies exactly the values the first one applied.
    QCOMPARE(other.applied.first(), v);
}

// Each row gives a tab's enum value, its caption (some with surrounding spaces), its page object
// name and its help context.
void TestOptions::tabs_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("helpContext");
    QTest::newRow("General") << int(TfrmOptions::General) << "General"
                             << "tsGeneral" << 400;
    QTest::newRow("Start Up") << int(TfrmOptions::StartUp) << "Start Up"
                              << "tsStartUp" << 410;
    QTest::newRow("Confirmations") << int(TfrmOptions::Confirmations) << " Confirmations "
                                   << "tsConfirmations" << 420;
    QTest::newRow("Colors") << int(TfrmOptions::Colors) << "Colors"
                            << "tsColors" << 440;
    QTest::newRow("Nav Bar") << int(TfrmOptions::NavBar) << "Nav Bar"
                             << "tsNavBar" << 450;
    QTest::newRow("E-Mail") << int(TfrmOptions::EMail) << "E-Mail"
                            << "tsEMail" << 370;
    QTest::newRow("Printing") << int(TfrmOptions::Printing) << "Printing"
                              << "tsPrinting" << 390;
    QTest::newRow("Headers & Footers") << int(TfrmOptions::HeadersFooters) << " Headers & Footers "
                                       << "tsHeadersFooters" << 360;
    QTest::newRow("Advanced") << int(TfrmOptions::Advanced) << " Advanced "
                              << "tsAdvanced" << 380;
}

void TestOptions::tabs() {
    QFETCH(int, tab);
    QFETCH(QString, caption);
    QFETCH(QString, page);
    QFETCH(int, helpContext);
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    // The dialog has its own help context, separate from those of its pages.
    QCOMPARE(dialog.property("helpContext").toInt(), 350);
    FIND(pcOptions, OptionsTabControl, dialog, "pcOptions");
    QCOMPARE(pcOptions->count(), 9);
    QCOMPARE(pcOptions->currentIndex(), int(TfrmOptions::General));
    QCOMPARE(pcOptions->tabText(tab), caption);

    dialog.ShowTab(TfrmOptions::Tab(tab));
    QCOMPARE(pcOptions->currentIndex(), tab);
    QCOMPARE(pcOptions->currentWidget()->objectName(), page);
    QCOMPARE(pcOptions->currentWidget()->property("helpContext").toInt(), helpContext);
    // The tab control carries the help context of the page in front.
    QCOMPARE(pcOptions->property("helpContext").toInt(), helpContext);

    // A click on the tab brings it to the front too.
    dialog.ShowTab(tab == 0 ? TfrmOptions::Advanced : TfrmOptions::General);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Clicks the centre of the tab's rectangle, which holds across however many rows the tabs wrap
    // into.
    QTest::mouseClick(pcOptions, Qt::LeftButton, {}, pcOptions->tabRect(tab).center());
    QCOMPARE(pcOptions->currentIndex(), tab);
    QVERIFY(pcOptions->currentWidget()->isVisible());
}

// All nine tabs stay reachable on the dialog's width: they wrap onto rows, and the row of the
// current tab sits next to the page.
void TestOptions::tabsWrapIntoRows() {
    TestEnvironment env;
    RecordingTarget target;
    TfrmOptions dialog(target);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog has at least this size, and equal minimum and maximum sizes mean it cannot be
    // resized.
    QVERIFY(dialog.width() >= 475 && dialog.height() >= 396);
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    FIND(pcOptions, OptionsTabControl, dialog, "pcOptions");
    // The tabs do not fit on one row at this width.
    QVERIFY(pcOptions->rowCount() > 1);
    for (int tab = 0; tab < pcOptions->count(); ++tab) {
        dialog.ShowTab(TfrmOptions::Tab(tab));
        int lowest = 0;
        for (int i = 0; i < pcOptions->count(); ++i) {
            const QRect r = pcOptions->tabRect(i);
            // Every tab rectangle lies inside the control and none overlaps another.
            QVERIFY(pcOptions->rect().contains(r));
            lowest = qMax(lowest, r.bottom());
            for (int j = i + 1; j < pcOptions->count(); ++j)
                QVERIFY(!r.intersects(pcOptions->tabRect(j)));
        }
        // The current tab's row is the lowest one, and the page starts below it.
        QCOMPARE(pcOptions->tabRect(tab).bottom(), lowest);
        QVERIFY(pcOptions->currentWidget()->mapTo(pcOptions, QPoint(0, 0)).y() > lowest);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab go round the tabs from wherever the focus is in the dialog.
    dialog.activateWindow();
    // Keyboard shortcuts reach the dialog only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.ShowTab(TfrmOptions::Advanced);
    FIND(cbUseSoundThreads, QCheckBox, dialog, "cbUseSoundThreads");
    cbUseSoundThreads->setFocus();
    // From the last tab, Ctrl+Tab wraps round to the first.
    QTest::keyClick(cbUseSoundThreads, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pcOptions->currentIndex(), int(TfrmOptions::General));
    // Sent to whatever widget now has focus, since changing tabs can move it off the check box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pcOptions->currentIndex(), int(TfrmOptions::Advanced));
}

// Builds a main that runs the TestOptions slots in declaration order.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
