/*
 * Defines a Qt test case whose only slot does nothing.
 */
#include <QtTest>
class TestStorage : public QObject { Q_OBJECT private slots: void nothing() {} };
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
