// "Organize News Sites": its list, the commands and when they are available, and what OK and
// Cancel give back.
#include "news/ui/TfrmOrganizeNews.h"
#include "storage/ui/DialogSeam.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// Answers the next site address box: the text typed (or the preset left alone when null) and
// OK, or Cancel. The caption and preset it showed are noted.
struct AddressBox {
    // Filled in only when the queued answer runs, so if no input box was shown these stay empty
    // and the caption comparisons in the tests fail.
    QString caption;
    QString preset;
    QString prompt;
};

// Queues one answer with DialogSeam. The AddressBox is captured by reference, so the caller must
// keep it alive until the dialog has been shown; each test keeps it on its own stack until after
// the click. The text and the OK flag are captured by value.
void answerAddressBox(AddressBox& seen, const QString& text, bool ok = true) {
    DialogSeam::QueueAnswer([&seen, text, ok](QDialog* dialog) {
        auto* box = qobject_cast<QInputDialog*>(dialog);
        // Any dialog that is not an input box is cancelled. The wrong dialog then shows up as an
        // unchanged site list, not as a crash.
        if (!box)
            return int(QDialog::Rejected);
        seen.caption = box->windowTitle();
        seen.preset = box->textValue();
        seen.prompt = box->labelText();
        // A null QString leaves the preset alone. A non-null empty "" clears it, which is how the
        // rows check that empty text adds or changes nothing.
        if (!text.isNull())
            box->setTextValue(text);
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    });
}

// Reads the row texts straight from the list widget in order, so a test sees what is shown and not
// just what Sites() reports.
QStringList rows(const TfrmOrganizeNews& dialog) {
    QStringList texts;
    for (int row = 0; row < dialog.lbURLs->count(); ++row)
        texts << dialog.lbURLs->item(row)->text();
    return texts;
}

// Edit, Delete, Move Up and Move Down must all be enabled or all disabled. Any mismatch aborts the
// whole test process through qFatal rather than failing one check. Otherwise the shared state is
// returned.
bool commandsEnabled(const TfrmOrganizeNews& dialog) {
    const bool edit = dialog.btnEdit->isEnabled();
    if (dialog.btnDelete->isEnabled() != edit || dialog.btnMoveUp->isEnabled() != edit ||
        dialog.btnMoveDown->isEnabled() != edit)
        qFatal("Edit, Delete, Move Up and Move Down disagree");
    return edit;
}

// Clicks the centre of the row on the list's viewport, which is where the list takes mouse events.
// The dialog must be shown and exposed first, or visualItemRect has no real geometry.
void clickRow(TfrmOrganizeNews& dialog, int row) {
    QListWidget* list = dialog.lbURLs;
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

const QStringList Three{"http://a.example/", "http://b.example/", "http://c.example/"};

} // namespace

class TestNewsOrganizer : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void opensWithTheSitesAndNothingSelected();
    void commandsFollowTheSelection();
    void addSite_data();
    void addSite();
    void editSite_data();
    void editSite();
    void deleteSite_data();
    void deleteSite();
    void moveSite_data();
    void moveSite();
    void okAndCancelClose();
};

// Runs after every test function and every data row. Leftover answers are noted before clearing,
// so an unused answer cannot be consumed by the next test, and it is still reported as a failure.
void TestNewsOrganizer::cleanup() {
    const bool leftOver = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    DialogSeam::ShownMessages().clear();
    QVERIFY2(!leftOver, "a dialog the test answered was never shown");
}

void TestNewsOrganizer::opensWithTheSitesAndNothingSelected() {
    // The empty entry between the two sites checks that blank addresses are not shown as rows.
    TfrmOrganizeNews dialog({"http://a.example/", "", "http://b.example/"}, false);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Organize News Sites"));
    QCOMPARE(rows(dialog), (QStringList{"http://a.example/", "http://b.example/"}));
    QVERIFY(!dialog.AutoAdd());
    QVERIFY(!dialog.cbAutoAdd->isChecked());
    QVERIFY(!commandsEnabled(dialog));
    QVERIFY(dialog.btnAddSite->isEnabled());
    QCOMPARE(dialog.cbAutoAdd->text(), QStringLiteral("Automatically add manually typed sites"));
}

void TestNewsOrganizer::commandsFollowTheSelection() {
    // Uses real mouse clicks so the list's selection signals fire as they would for a user; those
    // signals are what enable and disable the commands.
    TfrmOrganizeNews dialog(Three, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    clickRow(dialog, 1);
    QVERIFY(commandsEnabled(dialog));
    // Deleting leaves nothing selected.
    DialogSeam::QueueAnswer(int(QMessageBox::Yes));
    QTest::mouseClick(dialog.btnDelete, Qt::LeftButton);
    QVERIFY(!commandsEnabled(dialog));
    // A site added with nothing selected leaves nothing selected.
    AddressBox seen;
    answerAddressBox(seen, QStringLiteral("http://d.example/"));
    QTest::mouseClick(dialog.btnAddSite, Qt::LeftButton);
    QVERIFY(!commandsEnabled(dialog));
    clickRow(dialog, 0);
    QVERIFY(commandsEnabled(dialog));
}

// The expected lists show that a new site always goes to the end, whatever row is selected.
void TestNewsOrganizer::addSite_data() {
    QTest::addColumn<int>("selected");  // -1 for none
    QTest::addColumn<QString>("typed"); // null: the preset left as it is
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("nothing selected")
        << -1 << "http://d.example/" << true << (Three + QStringList{"http://d.example/"});
    QTest::newRow("a site selected: still at the end")
        << 0 << "http://d.example/" << true << (Three + QStringList{"http://d.example/"});
    QTest::newRow("the preset confirmed unchanged")
        << -1 << QString() << true << (Three + QStringList{"http://"});
    QTest::newRow("empty text adds nothing") << -1 << "" << true << Three;
    QTest::newRow("cancelled") << -1 << "http://d.example/" << false << Three;
}

void TestNewsOrganizer::addSite() {
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QStringList, after);
    TfrmOrganizeNews dialog(Three, true);
    // setCurrentRow(-1) clears the current row, which gives the "nothing selected" rows.
    dialog.lbURLs->setCurrentRow(selected);
    AddressBox seen;
    answerAddressBox(seen, typed, ok);
    dialog.btnAddSiteClick();
    // These are checked even in the cancelled row, because the box is shown with its caption and
    // preset before the answer is known.
    QCOMPARE(seen.caption, QStringLiteral("Add a News site"));
    QCOMPARE(seen.prompt, QStringLiteral("Site Address:"));
    QCOMPARE(seen.preset, QStringLiteral("http://"));
    QCOMPARE(rows(dialog), after);
    // Sites() must match the shown rows, since that list is what the dialog hands back.
    QCOMPARE(dialog.Sites(), after);
}

void TestNewsOrganizer::editSite_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("middle");

    QTest::newRow("replaced") << "https://bee.example/" << true << "https://bee.example/";
    QTest::newRow("empty text keeps the site") << "" << true << "http://b.example/";
    QTest::newRow("cancelled") << "https://bee.example/" << false << "http://b.example/";
}

void TestNewsOrganizer::editSite() {
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, middle);
    TfrmOrganizeNews dialog(Three, true);
    dialog.lbURLs->setCurrentRow(1);
    AddressBox seen;
    answerAddressBox(seen, typed, ok);
    dialog.btnEditClick();
    QCOMPARE(seen.caption, QStringLiteral("Edit a News site"));
    QCOMPARE(seen.preset, QStringLiteral("http://b.example/"));
    QCOMPARE(rows(dialog), (QStringList{"http://a.example/", middle, "http://c.example/"}));
}

void TestNewsOrganizer::deleteSite_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("Yes removes it")
        << int(QMessageBox::Yes) << QStringList{"http://a.example/", "http://c.example/"};
    QTest::newRow("No keeps it") << int(QMessageBox::No) << Three;
}

void TestNewsOrganizer::deleteSite() {
    QFETCH(int, answer);
    QFETCH(QStringList, after);
    TfrmOrganizeNews dialog(Three, true);
    dialog.lbURLs->setCurrentRow(1);
    DialogSeam::QueueAnswer(answer);
    // The confirmation text joins the prompt and the site with a newline. ShownMessages keeps each
    // message shown and is emptied in cleanup.
    dialog.btnDeleteClick();
    QCOMPARE(DialogSeam::ShownMessages(),
             QStringList{"Are you sure you want to delete :\nhttp://b.example/"});
    QCOMPARE(rows(dialog), after);
}

void TestNewsOrganizer::moveSite_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("after");
    // The selection moves with the site. At the top or the bottom, the list and the selection stay
    // where they are.
    QTest::addColumn<int>("selectedAfter");

    const QString a = "http://a.example/", b = "http://b.example/", c = "http://c.example/";
    QTest::newRow("up") << 1 << true << QStringList{b, a, c} << 0;
    QTest::newRow("down") << 1 << false << QStringList{a, c, b} << 2;
    QTest::newRow("up at the top") << 0 << true << Three << 0;
    QTest::newRow("down at the bottom") << 2 << false << Three << 2;
}

void TestNewsOrganizer::moveSite() {
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    TfrmOrganizeNews dialog(Three, true);
    dialog.lbURLs->setCurrentRow(row);
    // Clicking the buttons instead of calling their slots goes through the buttons' enabled state,
    // so a disabled button would leave the list unchanged.
    QTest::mouseClick(up ? dialog.btnMoveUp : dialog.btnMoveDown, Qt::LeftButton);
    QCOMPARE(rows(dialog), after);
    QCOMPARE(dialog.lbURLs->currentRow(), selectedAfter);
    // After a move the current item must still be selected and the commands enabled, so another
    // move can follow at once.
    QVERIFY(dialog.lbURLs->currentItem()->isSelected());
    QVERIFY(commandsEnabled(dialog));
}

void TestNewsOrganizer::okAndCancelClose() {
    // Each pass uses a fresh dialog that starts with AutoAdd on. One click on the check box turns
    // it off, and AutoAdd() must follow the box whether OK or Cancel closes the dialog.
    for (const bool ok : {true, false}) {
        TfrmOrganizeNews dialog(Three, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.cbAutoAdd, Qt::LeftButton);
        QTest::mouseClick(ok ? dialog.btnOk : dialog.btnCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.AutoAdd());
    }
}

QTEST_MAIN(TestNewsOrganizer)
#include "tst_news_organizer.moc"
