// A task on paper, read back from real PDF files: one task with its sub-tasks, the preview and
// the print-out of the same task, and every task printed at once in each of the five orders.
#include "PdfReadBack.h"
#include "TestEnvironment.h"
#include "tasks_ui_support.h"

#include "notes/NoteTexts.h"
#include "printing/PrintDocument.h"
#include "printing/ui/TfrmPrint.h"
#include "storage/Clock.h"
#include "storage/ui/DialogSeam.h"
#include "tasks/TaskPrintLayout.h"
#include "tasks/ui/TTasksPage.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

namespace {

// Builds a task from Latin-1 literals. The department goes into Category, and an empty parent with
// no sub-task list makes a main task without sub-tasks.
TTask task(const char* id, const char* name, int priority, TDateTime due, const char* department,
           const char* inCharge, const char* parent = "", const QStringList& subTasks = {}) {
    TTask t = MakeTask(QString::fromLatin1(id), QString::fromLatin1(name), priority,
                       QString::fromLatin1(parent), subTasks);
    t.DueDate = due;
    t.Category = QString::fromLatin1(department);
    t.InCharge = QString::fromLatin1(inCharge);
    return t;
}

// Main task B with sub-tasks z and a, and main tasks A and C; each column orders them its own
// way.
QList<TTask> threeFamilies() {
    // The records interleave sub-tasks with main tasks, and Bravo lists zulu before able although
    // able sorts first by name. The print order therefore shows that it follows the main task's
    // list, not the names or the record order.
    return {task("0000000B", "Bravo", 3, EncodeDate(2024, 6, 20), "Admin", "Zed", "",
                 {"0000001Z", "0000001A"}),
            task("0000001Z", "zulu", 1, EncodeDate(2024, 6, 1), "", "", "0000000B"),
            task("0000000A", "Alpha", 2, EncodeDate(2024, 6, 25), "Sales", "Kim"),
            task("0000001A", "able", 2, EncodeDate(2024, 6, 2), "", "", "0000000B"),
            task("0000000C", "Charlie", 1, EncodeDate(2024, 6, 15), "Legal", "Ann")};
}

// Answers the next print dialog by printing into a PDF file.
void printInto(const QString& pdf) {
    // Only a print dialog is accepted, with its printer sent to the file. Any other dialog that
    // takes this answer is rejected.
    DialogSeam::QueueAnswer([pdf](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
}

// Answers the next print window by writing what it shows into a PDF file.
void previewInto(const QString& pdf, QString* caption = nullptr) {
    // The document is written to the file before Rejected is returned, so the preview closes
    // without printing. The window title is kept for the caption checks.
    DialogSeam::QueueAnswer([pdf, caption](QDialog* dialog) {
        auto* frm = qobject_cast<TfrmPrint*>(dialog);
        if (!frm)
            return int(QDialog::Rejected);
        if (caption)
            *caption = frm->windowTitle();
        frm->Document().WritePdf(pdf);
        return int(QDialog::Rejected);
    });
}

} // namespace

class TestTaskPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void printsATaskWithItsSubTasks();
    void thePreviewShowsWhatIsPrinted();
    void printAllPrintsEachMainTaskOnItsPage_data();
    void printAllPrintsEachMainTaskOnItsPage();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestTaskPrint::init() {
    // pdftotext does the read-back of every PDF here, so without it each test function is skipped
    // rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    DialogSeam::ClearAnswers();
    // Adding 0.5 fixes the clock at midday, so any text that depends on today stays the same from
    // run to run.
    Clock::Set(EncodeDate(2024, 6, 1) + 0.5);
    m_env = std::make_unique<TestEnvironment>();
}

void TestTaskPrint::cleanup() {
    // Read before clearing, because an answer still queued means its dialog never opened. The
    // clock and the temporary environment are undone before the check, so a failure leaves nothing
    // behind.
    const bool pending = DialogSeam::HasQueuedAnswers();
    DialogSeam::ClearAnswers();
    Clock::Reset();
    m_env.reset();
    QVERIFY2(!pending, "a dialog that was expected did not open");
}

void TestTaskPrint::printsATaskWithItsSubTasks() {
    TTaskList list;
    // Only Bravo gets an estimate, a completion and a description. The description has a blank
    // line between its two lines and a '|' that must print as it stands.
    for (TTask t : threeFamilies()) {
        t.EstDays = t.Name == QLatin1String("Bravo") ? 2 : 0;
        t.Completed = t.Name == QLatin1String("Bravo") ? 50 : 0;
        t.Description = t.Name == QLatin1String("Bravo")
                            ? QStringLiteral("Buy paper\r\n\r\nCall | the printer")
                            : QString();
        // Bravo is the first record, so list.at(0) finds it.
        list.append(t.UniqueID, std::make_unique<TTask>(t));
    }
    const TTask& bravo = list.at(0);
    const QString pdf = m_env->path(QStringLiteral("task.pdf"));
    QString error;
    QVERIFY2(
        PrintDocument::WritePdf(
            pdf, [&](PrintDocument& doc) { AddTask(doc, list, bravo, true, false, true); }, &error),
        qPrintable(error));
    QCOMPARE(PdfPageCount(pdf), 1);
    const QStringList lines = TextLines(PdfText(pdf, 1));
    // The expected lines fit 2 days of 24 h at 50 % done, which gives 24 h of work remaining, and
    // priority 3 printing as Low.
    const QStringList expectedBravo = {
        "Bravo",
        "Low priority",
        "Completion: 50 %",
        "Work remaining: 24 h",
        "Due date: " + ShortDateText(bravo.DueDate),
        "Department: Admin",
        "In Charge: Zed",
        "Buy paper",
        "Call | the printer",
    };
    // Lines before the task's name are not checked. From the name on, the block must match
    // exactly.
    const qsizetype start = lines.indexOf("Bravo");
    QVERIFY2(start >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(start, expectedBravo.size()), expectedBravo);
    // The sub-tasks follow on the same page, in the order of the main task's list.
    const qsizetype zulu = lines.indexOf("Sub-Task: zulu");
    const qsizetype able = lines.indexOf("Sub-Task: able");
    QVERIFY2(zulu > start && able > zulu, qPrintable(lines.join('\n')));
    // zulu has priority 1, which prints as High right under its name.
    QCOMPARE(lines[zulu + 1], QStringLiteral("High priority"));
    // Another main task never shares this page.
    QVERIFY(!lines.contains("Alpha"));
    QCOMPARE(PdfInfoField(pdf, "Title"), QStringLiteral("Dorvane 98 - Task (Bravo)"));
}

void TestTaskPrint::thePreviewShowsWhatIsPrinted() {
    TasksFixture f(threeFamilies());
    f.select("zulu"); // a sub-task's row prints its main task
    const QString previewed = m_env->path(QStringLiteral("preview.pdf"));
    const QString printed = m_env->path(QStringLiteral("printed.pdf"));
    QString caption;
    // Each click takes one queued answer, so the preview answer is queued just before the preview
    // click and the print answer just before the print click.
    previewInto(previewed, &caption);
    f.page().btnPreviewTaskClick();
    QCOMPARE(caption, QStringLiteral("Preview a task"));
    printInto(printed);
    f.page().btnPrintTaskClick();
    const QString text = PdfText(previewed, 1);
    QVERIFY2(text.contains("Bravo") && text.contains("Sub-Task: zulu"), qPrintable(text));
    // The same page count and the same text lines on the first page tie the print-out to the
    // preview.
    QCOMPARE(PdfPageCount(printed), PdfPageCount(previewed));
    QCOMPARE(TextLines(PdfText(printed, 1)), TextLines(text));
}

// Each row gives the trigger's object name, the expected preview caption and the main tasks in
// page order. Only main tasks' values decide that order: by priority it is Charlie 1, Alpha 2,
// Bravo 3, and by department it is Admin, Legal, Sales.
void TestTaskPrint::printAllPrintsEachMainTaskOnItsPage_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("by name") << "itmPrintTaskSortedByName"
                             << "Print All Tasks (sorted by Name)"
                             << QStringList{"Alpha", "Bravo", "Charlie"};
    QTest::newRow("by priority") << "popPrintTaskSortedByPriority"
                                 << "Print All Tasks (sorted by Priority)"
                                 << QStringList{"Charlie", "Alpha", "Bravo"};
    QTest::newRow("by due date, the button itself")
        << "btnPrintAllTasks"
        << "Print All Tasks (sorted by Due date)" << QStringList{"Charlie", "Bravo", "Alpha"};
    QTest::newRow("by department")
        << "itmPrintTaskSortedByCategory"
        << "Print All Tasks (sorted by Department)" << QStringList{"Bravo", "Charlie", "Alpha"};
    QTest::newRow("by who's in charge")
        << "popPrintTaskSortedByInCharge"
        << "Print All Tasks (sorted by In charge)" << QStringList{"Charlie", "Alpha", "Bravo"};
}

void TestTaskPrint::printAllPrintsEachMainTaskOnItsPage() {
    QFETCH(QString, trigger);
    QFETCH(QString, caption);
    QFETCH(QStringList, order);
    TasksFixture f(threeFamilies());
    // This sort state is unlike every print order, so the checks at the end show that printing put
    // the page's own order back.
    f.page().SetSortColumn(-4);
    const QStringList before = f.rowNames();

    const QString pdf = m_env->path(QStringLiteral("all.pdf"));
    QString shownCaption;
    previewInto(pdf, &shownCaption);
    QAction* action = nullptr;
    // If several actions share the name, the last one found is triggered.
    for (QAction* a : f.frm().findChildren<QAction*>(trigger))
        action = a;
    QVERIFY(action);
    action->trigger();

    QCOMPARE(shownCaption, caption);
    // There is one page per main task, for Bravo, Alpha and Charlie; the two sub-tasks add no page
    // of their own.
    QCOMPARE(PdfPageCount(pdf), 3);
    for (int page = 1; page <= 3; ++page) {
        const QStringList lines = TextLines(PdfText(pdf, page));
        QVERIFY2(lines.contains(order[page - 1]), qPrintable(lines.join('\n')));
        // Bravo's sub-tasks on its own page, right below it.
        const bool bravo = order[page - 1] == QLatin1String("Bravo");
        QCOMPARE(lines.contains("Sub-Task: zulu"), bravo);
        QCOMPARE(lines.contains("Sub-Task: able"), bravo);
    }
    // The page's own order and rows come back.
    QCOMPARE(f.page().SortColumn(), -4);
    QCOMPARE(f.rowNames(), before);
}

QTEST_MAIN(TestTaskPrint)
#include "tst_task_print.moc"
