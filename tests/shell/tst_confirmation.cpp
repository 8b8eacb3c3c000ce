#include "TestEnvironment.h"

#include "shell/ui/TfrmConfirmation.h"
#include "storage/PreferenceStore.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// A marker that cannot match a stored "0" or "1", so an absent key can be told apart from a
// written one.
const QString kMissing = QStringLiteral("<missing>");
const QString kConfirmations = QStringLiteral("Confirmations\\");

// A fresh store on each call, so it reads what the dialog has written by that moment.
QString stored(const QString& name) {
    PreferenceStore store;
    store.SetProgramKey(kConfirmations);
    return store.Exists(name) ? store.ReadValue(name, QString()) : kMissing;
}

void store(const QString& name, bool doNotAsk) {
    PreferenceStore store;
    store.SetProgramKey(kConfirmations);
    store.WriteValue(name, doNotAsk);
}

template <class T>
T* child(QDialog* dialog, const char* name) {
    return dialog->findChild<T*>(QLatin1String(name));
}

// An answered question is not shown by the seam; show it so that clicks land as a user's would.
void showForUser(QDialog* dialog) {
    // QVERIFY inside a helper returns only from the helper: a failure is recorded, but the
    // caller's callback carries on.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
}

enum class Closing { Yes, No, Escape, CloseBox };

// Ends the open question the way the user would.
void close(QDialog* dialog, Closing how) {
    // The four endings take different paths. Yes and No go through their buttons, Escape is a key
    // press, and CloseBox uses close(), as the window's close box would.
    switch (how) {
    case Closing::Yes:
        QTest::mouseClick(child<QPushButton>(dialog, "btnYes"), Qt::LeftButton);
        break;
    case Closing::No:
        QTest::mouseClick(child<QPushButton>(dialog, "btnNo"), Qt::LeftButton);
        break;
    case Closing::Escape:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    case Closing::CloseBox:
        dialog->close();
        break;
    }
}

} // namespace

// Lets Closing serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Closing)

class TestConfirmation : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DialogSeam::ClearAnswers(); }

    void threeWaysToClose_data();
    void threeWaysToClose();
    void modalRunGivesTheSameAnswers_data();
    void modalRunGivesTheSameAnswers();
    void keyOnTheCheckBoxWritesAtOnce();
    void question_data();
    void question();
    void storedChoiceSkipsTheQuestion();
    void reuseStartsWithAClearBox();
    void unknownKindDeletesNothing();
    void centredOnTheMainWindow();
};

void TestConfirmation::threeWaysToClose_data() {
    QTest::addColumn<Closing>("how");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("value");
    // A tick followed by No or Escape leaves "0": those endings clear the value the tick had
    // written.
    QTest::newRow("yes") << Closing::Yes << false << 1 << "0";
    QTest::newRow("ticked, yes") << Closing::Yes << true << 1 << "1";
    QTest::newRow("no") << Closing::No << false << 2 << "0";
    QTest::newRow("ticked, no") << Closing::No << true << 2 << "0";
    QTest::newRow("escape") << Closing::Escape << false << 2 << "0";
    QTest::newRow("ticked, escape") << Closing::Escape << true << 2 << "0";
    // The close box writes nothing itself: only the tick, when it was made, was written.
    QTest::newRow("close box") << Closing::CloseBox << false << 2 << kMissing;
    QTest::newRow("ticked, close box") << Closing::CloseBox << true << 2 << "1";
}

void TestConfirmation::threeWaysToClose() {
    QFETCH(Closing, how);
    QFETCH(bool, tick);
    QFETCH(int, answer);
    QFETCH(QString, value);
    TestEnvironment env;
    QWidget mainWindow;
    TfrmConfirmation confirmation(&mainWindow);

    QString afterTick;
    bool boxAfterClosing = false;
    // This callback runs in place of the modal loop. Returning d->result() hands the dialog's own
    // outcome back to AskDeleteConfirmation.
    DialogSeam::QueueAnswer([&](QDialog* d) {
        showForUser(d);
        auto* box = child<QCheckBox>(d, "cbDoNotAskAgain");
        if (tick) {
            QTest::mouseClick(box, Qt::LeftButton);
            // Read straight after the click, before closing, to show that the tick is written at
            // once.
            afterTick = stored("DeleteTask");
        }
        close(d, how);
        // The box is read after closing, to see whether the ending cleared it.
        boxAfterClosing = box->isChecked();
        return d->result();
    });
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindTask, "Buy milk"), answer);
    // The empty queue shows exactly one dialog was shown.
    QVERIFY(!DialogSeam::HasQueuedAnswers());
    if (tick)
        QCOMPARE(afterTick, QStringLiteral("1"));
    QCOMPARE(stored("DeleteTask"), value);
    // No and Esc clear the box as well as the value.
    QCOMPARE(boxAfterClosing, tick && (how == Closing::Yes || how == Closing::CloseBox));
    // The kind is set only while a question is open, and goes back to 0 afterwards.
    QCOMPARE(confirmation.ConfirmKind(), 0);
    QVERIFY(!confirmation.isVisible());
}

void TestConfirmation::modalRunGivesTheSameAnswers_data() {
    QTest::addColumn<Closing>("how");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << Closing::Yes << 1;
    QTest::newRow("no") << Closing::No << 2;
    QTest::newRow("escape") << Closing::Escape << 2;
    QTest::newRow("close box") << Closing::CloseBox << 2;
}

// The same closings on the dialog really shown and running modally.
void TestConfirmation::modalRunGivesTheSameAnswers() {
    QFETCH(Closing, how);
    QFETCH(int, answer);
    TestEnvironment env;
    QWidget mainWindow;
    TfrmConfirmation confirmation(&mainWindow);
    bool wasShown = false;
    // Nothing is queued on the seam, so the real modal loop runs. A zero timer fires from inside
    // that loop, checks that the dialog is visible and modal, and closes it so the call returns.
    QTimer::singleShot(0, &confirmation, [&] {
        wasShown = confirmation.isVisible() && confirmation.isModal();
        close(&confirmation, how);
    });
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindNote, "Shopping list"),
             answer);
    QVERIFY(wasShown);
    QVERIFY(!confirmation.isVisible());
}

void TestConfirmation::keyOnTheCheckBoxWritesAtOnce() {
    TestEnvironment env;
    QWidget mainWindow;
    TfrmConfirmation confirmation(&mainWindow);
    QStringList seen;
    DialogSeam::QueueAnswer([&](QDialog* d) {
        showForUser(d);
        auto* box = child<QCheckBox>(d, "cbDoNotAskAgain");
        box->setFocus();
        // Space toggles the focused box. Three presses give 1, 0, 1, and each is written as it
        // happens.
        QTest::keyClick(box, Qt::Key_Space);
        seen << stored("DeleteAlarm");
        QTest::keyClick(box, Qt::Key_Space);
        seen << stored("DeleteAlarm");
        QTest::keyClick(box, Qt::Key_Space);
        seen << stored("DeleteAlarm");
        // The close box writes nothing of its own, so the last tick's "1" stays and the answer is
        // 2.
        d->close();
        return d->result();
    });
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindAlarm, "Wake up"), 2);
    QCOMPARE(seen, (QStringList{"1", "0", "1"}));
    QCOMPARE(stored("DeleteAlarm"), QStringLiteral("1"));
}

void TestConfirmation::question_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("value");
    // The kind numbers 1, 2, 3 and 5 are the ones the dialog knows. An empty name ends the
    // question with "?" instead of ":".
    QTest::newRow("task") << 1 << "Buy milk"
                          << "Are you sure you want to delete this task :"
                          << "DeleteTask";
    QTest::newRow("alarm") << 2 << "Wake up"
                           << "Are you sure you want to delete this alarm :"
                           << "DeleteAlarm";
    QTest::newRow("appointment") << 3 << "Dentist"
                                 << "Are you sure you want to delete this appointment/event :"
                                 << "DeleteAppointment";
    QTest::newRow("note") << 5 << "Ideas"
                          << "Are you sure you want to delete this note :"
                          << "DeleteNote";
    QTest::newRow("task without a name") << 1 << ""
                                         << "Are you sure you want to delete this task ?"
                                         << "DeleteTask";
    QTest::newRow("note without a name") << 5 << ""
                                         << "Are you sure you want to delete this note ?"
                                         << "DeleteNote";
    // A name is shown as it is, markup and all.
    QTest::newRow("name with markup") << 3 << "<b>Board</b> & co"
                                      << "Are you sure you want to delete this appointment/event :"
                                      << "DeleteAppointment";
}

void TestConfirmation::question() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, question);
    QFETCH(QString, value);
    TestEnvironment env;
    QWidget mainWindow;
    TfrmConfirmation confirmation(&mainWindow);
    QCOMPARE(confirmation.windowTitle(), QStringLiteral("Confirmation"));
    // The help context is a dynamic property, read here as an integer.
    QCOMPARE(confirmation.property("helpContext").toInt(), 300);

    QString shownQuestion, shownName;
    Qt::TextFormat nameFormat = Qt::AutoText;
    bool picture = false;
    int kindWhileOpen = 0;
    DialogSeam::QueueAnswer([&](QDialog* d) {
        showForUser(d);
        shownQuestion = child<QLabel>(d, "lblConfirmationText")->text();
        auto* desc = child<QLabel>(d, "lblDesc");
        shownName = desc->text();
        nameFormat = desc->textFormat();
        picture = !child<QLabel>(d, "imgIcon")->pixmap().isNull();
        kindWhileOpen = confirmation.ConfirmKind();
        // A tick followed by Yes writes "1" for this kind's key alone.
        QTest::mouseClick(child<QCheckBox>(d, "cbDoNotAskAgain"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "btnYes"), Qt::LeftButton);
        return d->result();
    });
    QCOMPARE(confirmation.AskDeleteConfirmation(kind, name), 1);
    QCOMPARE(shownQuestion, question);
    QCOMPARE(shownName, name);
    QCOMPARE(nameFormat, Qt::PlainText);
    QVERIFY(picture);
    QCOMPARE(kindWhileOpen, kind);
    QCOMPARE(confirmation.ConfirmKind(), 0);
    // Only this kind stops asking.
    for (const char* other : {"DeleteTask", "DeleteAlarm", "DeleteAppointment", "DeleteNote"})
        QCOMPARE(stored(QLatin1String(other)), value == QLatin1String(other) ? "1" : kMissing);
}

void TestConfirmation::storedChoiceSkipsTheQuestion() {
    TestEnvironment env;
    QWidget mainWindow;
    TfrmConfirmation confirmation(&mainWindow);
    // A stored true answers Yes without showing anything. A stored false still asks.
    store("DeleteAppointment", true);
    store("DeleteNote", false);
    DialogSeam::QueueAnswer(2);
    // The queued 2 is not used here, which is why the queue is still full below.
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindAppointment, "Dentist"), 1);
    QVERIFY(DialogSeam::HasQueuedAnswers()); // nothing was shown
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindNote, "Ideas"), 2);
    QVERIFY(!DialogSeam::HasQueuedAnswers());

    // The Options dialog may set a kind back to asking.
    store("DeleteAppointment", false);
    DialogSeam::QueueAnswer(2);
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindAppointment, "Dentist"), 2);
    QVERIFY(!DialogSeam::HasQueuedAnswers());
}

void TestConfirmation::reuseStartsWithAClearBox() {
    TestEnvironment env;
    QWidget mainWindow;
    TfrmConfirmation confirmation(&mainWindow);
    DialogSeam::QueueAnswer([](QDialog* d) {
        showForUser(d);
        // A tick, then the close box: the answer is 2, and the tick's "1" stays stored for tasks.
        QTest::mouseClick(child<QCheckBox>(d, "cbDoNotAskAgain"), Qt::LeftButton);
        d->close();
        return d->result();
    });
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindTask, "Buy milk"), 2);
    QCOMPARE(stored("DeleteTask"), QStringLiteral("1"));

    bool tickedAtStart = true;
    DialogSeam::QueueAnswer([&](QDialog* d) {
        // The same object is reused, but the box starts clear. So Yes here writes "0" for notes
        // and leaves tasks at "1".
        tickedAtStart = child<QCheckBox>(d, "cbDoNotAskAgain")->isChecked();
        QTest::mouseClick(child<QPushButton>(d, "btnYes"), Qt::LeftButton);
        return d->result();
    });
    QCOMPARE(confirmation.AskDeleteConfirmation(TfrmConfirmation::KindNote, "Ideas"), 1);
    QVERIFY(!tickedAtStart);
    QCOMPARE(stored("DeleteNote"), QStringLiteral("0"));
    QCOMPARE(stored("DeleteTask"), QStringLiteral("1"));
}

void TestConfirmation::unknownKindDeletesNothing() {
    TestEnvironment env;
    QWidget mainWindow;
    TfrmConfirmation confirmation(&mainWindow);
    // The queued 1 must stay unused: an unknown kind answers 2 without showing the dialog.
    DialogSeam::QueueAnswer(1);
    // ignoreMessage also makes the test fail if this warning is never emitted.
    QTest::ignoreMessage(QtWarningMsg, "Deletion confirmation asked for unknown kind 4");
    QCOMPARE(confirmation.AskDeleteConfirmation(4, "Something"), 2);
    QVERIFY(DialogSeam::HasQueuedAnswers());
    QCOMPARE(confirmation.ConfirmKind(), 0);
}

void TestConfirmation::centredOnTheMainWindow() {
    TestEnvironment env;
    QWidget mainWindow;
    mainWindow.setGeometry(200, 150, 800, 600);
    // The main window is shown and exposed first, so its frame geometry is real before the dialog
    // is centred on it.
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    TfrmConfirmation confirmation(&mainWindow);
    QVERIFY(confirmation.width() >= 372 && confirmation.height() >= 136);
    QPoint centre;
    DialogSeam::QueueAnswer([&](QDialog* d) {
        // The callback measures the dialog's position without showing it, then answers No.
        centre = d->frameGeometry().center();
        return 2;
    });
    confirmation.AskDeleteConfirmation(TfrmConfirmation::KindTask, "Buy milk");
    // A one-pixel allowance covers integer rounding of the centres.
    QVERIFY((centre - mainWindow.frameGeometry().center()).manhattanLength() <= 1);
}

QTEST_MAIN(TestConfirmation)
#include "tst_confirmation.moc"
