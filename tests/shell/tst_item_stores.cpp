#include "notes/Note.h"
#include "pages/ui/ItemListModel.h"
#include "storage/ItemStore.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

using Store = ItemStore<TNotes>;

std::unique_ptr<TNotes> note(const QString& name, int importance = 2) {
    auto record = std::make_unique<TNotes>();
    record->Name = name;
    record->Importance = importance;
    record->UniqueID = name.toUpper();
    return record;
}

// Two columns: the name, sorted without letter case, and the importance, sorted as numbers.
class TestColumns : public ItemColumns<TNotes> {
public:
    int ColumnCount() const override { return 2; }
    QString Caption(int column) const override { return column == 0 ? "Name" : "Priority"; }
    QString Text(const TNotes& note, int column) const override {
        ++reads;
        return column == 0 ? note.Name : QString::number(note.Importance);
    }
    bool LessThan(const TNotes& a, const QString& textA, const TNotes& b, const QString& textB,
                  int column) const override {
        if (column == 1)
            return a.Importance < b.Importance;
        return textA.toUpper() < textB.toUpper();
    }
    mutable int reads = 0;
};

// The names as the sorted view shows them, top to bottom.
QStringList shown(const ItemSortProxy& rows) {
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.index(row, 0).data().toString();
    return names;
}

} // namespace

// The item stores announce every change to their list; the pages' list model follows them and
// sorts by a page's signed sort state; a held record lets go when its record leaves.
class TestItemStores : public QObject {
    Q_OBJECT
private slots:
    void theSortedListFollowsTheStore() {
        TNoteList list;
        Store store(list);
        store.Append(note("bravo", 3));
        store.Append(note("Alpha", 1));
        auto columns = std::make_unique<TestColumns>();
        TestColumns* texts = columns.get();
        ItemListModel<TNotes> model(store, std::move(columns));
        QAbstractItemModelTester modelTester(&model);
        ItemSortProxy rows(&model);
        QAbstractItemModelTester proxyTester(&rows);

        QCOMPARE(shown(rows), (QStringList{"bravo", "Alpha"})); // 0: the list's order
        rows.SetSortState(1);
        QCOMPARE(shown(rows), (QStringList{"Alpha", "bravo"}));
        rows.SetSortState(-2);
        QCOMPARE(shown(rows), (QStringList{"bravo", "Alpha"}));

        // A record joins, in its place.
        store.Insert(0, note("charlie", 2));
        QCOMPARE(list.at(0).Name, QStringLiteral("charlie"));
        QCOMPARE(shown(rows), (QStringList{"bravo", "charlie", "Alpha"}));
        // A change announced moves it; one refreshed without an announcement stays.
        TNotes* charlie = store.At(0);
        charlie->Importance = 9;
        store.NotifyChanged(charlie);
        QCOMPARE(shown(rows), (QStringList{"charlie", "bravo", "Alpha"}));
        charlie->Importance = 0;
        model.RefreshRecord(charlie);
        QCOMPARE(shown(rows), (QStringList{"charlie", "bravo", "Alpha"}));
        QCOMPARE(rows.index(0, 1).data().toString(), QStringLiteral("0"));
        store.NotifyChanged(charlie);
        QCOMPARE(shown(rows), (QStringList{"bravo", "Alpha", "charlie"}));

        // The texts are read once per change, not on every look.
        const int reads = texts->reads;
        shown(rows);
        rows.SetSortState(1);
        QCOMPARE(texts->reads, reads);

        // A record goes; another moves in the list.
        store.Remove(store.At(store.IndexOf(charlie)));
        QCOMPARE(shown(rows), (QStringList{"Alpha", "bravo"}));
        store.Move(0, 1);
        QCOMPARE(list.at(0).Name, QStringLiteral("Alpha"));
        rows.SetSortState(0);
        QCOMPARE(shown(rows), (QStringList{"Alpha", "bravo"}));

        // The list is loaded anew.
        store.BeginReset();
        list.clear();
        list.append("DELTA", note("delta"));
        store.EndReset();
        QCOMPARE(shown(rows), QStringList{"delta"});
        QCOMPARE(model.Record(0), store.At(0));
    }

    void equalKeysKeepTheListOrderBothWays() {
        TNoteList list;
        Store store(list);
        for (const char* name : {"b", "A", "a", "B"})
            store.Append(note(name));
        ItemListModel<TNotes> model(store, std::make_unique<TestColumns>());
        ItemSortProxy rows(&model);
        rows.SetSortState(1);
        QCOMPARE(shown(rows), (QStringList{"A", "a", "b", "B"}));
        rows.SetSortState(-1);
        QCOMPARE(shown(rows), (QStringList{"b", "B", "A", "a"}));
        rows.SetSortState(7); // a column the list does not have: the list's order
        QCOMPARE(shown(rows), (QStringList{"b", "A", "a", "B"}));
    }

    void aHeldRecordLetsGoWhenItLeaves_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("another record goes") << "other";
        QTest::newRow("it goes") << "itself";
        QTest::newRow("it is taken out") << "taken";
        QTest::newRow("the list is loaded anew") << "reset";
        QTest::newRow("the store goes") << "store";
    }
    void aHeldRecordLetsGoWhenItLeaves() {
        QFETCH(QString, what);
        TNoteList list;
        auto store = std::make_unique<Store>(list);
        store->Append(note("keep"));
        TNotes& held = store->Append(note("held"));
        const StoredRecord<TNotes> record(*store, &held);
        QCOMPARE(record.Get(), &held);

        std::unique_ptr<TNotes> taken;
        if (what == "other")
            store->RemoveAt(0);
        else if (what == "itself")
            store->Remove(&held);
        else if (what == "taken")
            taken = store->Take(&held);
        else if (what == "reset")
            store->BeginReset();
        else
            store.reset();

        QCOMPARE(record.Get(), what == "other" ? &held : nullptr);
        // A record not in the store is never held.
        TNotes stranger;
        if (store)
            QCOMPARE(StoredRecord<TNotes>(*store, &stranger).Get(), nullptr);
    }
};

QTEST_MAIN(TestItemStores)
#include "tst_item_stores.moc"
