#pragma once

#include "storage/ItemList.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <memory>

// What every item store announces, whatever its kind of record (signals cannot live in a
// template). Indexes are positions in the list at the moment of the signal.
class ItemStoreSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The whole list is about to be replaced (loaded anew) and has been replaced: every index
    // and every record afterwards is new.
    void BeginReset() { emit ListAboutToBeReset(); }
    void EndReset() { emit ListReset(); }

signals:
    // A record has joined the list; it is now at index.
    void RecordAdded(int index);
    // The record at index is about to leave the list; it is still there, and still alive.
    void RecordAboutToBeRemoved(int index);
    // It has left (and is freed unless it was taken).
    void RecordRemoved(int index);
    // The record at index was changed in place.
    void RecordChanged(int index);
    // The record at from now stands at to.
    void RecordMoved(int from, int to);
    void ListAboutToBeReset();
    void ListReset();
};

// An item list that tells whoever shows its records what changes: the pages' lists, the alarm
// scheduler, the day schedule. Every change to the list goes through its store, and a record
// changed in place is announced with NotifyChanged. Records are always addressed by the record
// itself, never by "the first entry with this identifier": a hand-edited file may hold an
// identifier twice.
template <class T>
class ItemStore : public ItemStoreSignals {
public:
    explicit ItemStore(ItemList<T>& list, QObject* parent = nullptr)
        : ItemStoreSignals(parent), m_list(list) {}

    // Read-only: changes go through the store.
    const ItemList<T>& List() const { return m_list; }
    int Count() const { return m_list.count(); }
    T* At(int index) { return m_list.ptrAt(index); }
    const T* At(int index) const { return &m_list.at(index); }
    int IndexOf(const T* record) const { return record ? m_list.indexOfRecord(record) : -1; }
    bool Contains(const T* record) const { return IndexOf(record) >= 0; }

    // Adds the record under its UniqueID, at the end or at index.
    T& Append(std::unique_ptr<T> record) { return Insert(Count(), std::move(record)); }
    T& Insert(int index, std::unique_ptr<T> record) {
        const QString id = record->UniqueID;
        T& added = m_list.insert(index, id, std::move(record));
        emit RecordAdded(index);
        return added;
    }

    // Takes the record out of the list and hands it over; nullptr when it is not there.
    std::unique_ptr<T> Take(const T* record) {
        const int index = IndexOf(record);
        return index < 0 ? nullptr : TakeAt(index);
    }
    std::unique_ptr<T> TakeAt(int index) {
        emit RecordAboutToBeRemoved(index);
        std::unique_ptr<T> taken = m_list.take(index);
        emit RecordRemoved(index);
        return taken;
    }
    // Removes and frees the record; false when it is not in the list.
    bool Remove(const T* record) { return Take(record) != nullptr; }
    void RemoveAt(int index) { TakeAt(index); }

    void Move(int from, int to) {
        if (from == to)
            return;
        m_list.move(from, to);
        emit RecordMoved(from, to);
    }

    // The record was changed in place.
    void NotifyChanged(const T* record) {
        const int index = IndexOf(record);
        if (index >= 0)
            emit RecordChanged(index);
    }

private:
    ItemList<T>& m_list;
};

// Holds on to a record of a store across something that may take it out of the list meanwhile
// (a dialog that is open, an action that lets events run, a mail job that reports later):
// Get() is the record while it is still in the store, and nullptr from the moment it leaves,
// the list is loaded anew or the store goes. Unlike an address, this cannot mistake a new record
// that happens to reuse the freed one's memory for the old one.
template <class T>
class StoredRecord {
public:
    StoredRecord() = default;
    StoredRecord(ItemStore<T>& store, T* record) : m_state(std::make_shared<State>()) {
        if (!store.Contains(record))
            return;
        m_state->store = &store;
        m_state->record = record;
        State* state = m_state.get();
        m_state->removed = QObject::connect(&store, &ItemStoreSignals::RecordAboutToBeRemoved,
                                            [state, &store](int index) {
                                                if (store.At(index) == state->record)
                                                    state->record = nullptr;
                                            });
        m_state->reset = QObject::connect(&store, &ItemStoreSignals::ListAboutToBeReset,
                                          [state] { state->record = nullptr; });
    }

    T* Get() const { return m_state && m_state->store ? m_state->record : nullptr; }
    ItemStore<T>* Store() const { return m_state ? m_state->store.data() : nullptr; }

private:
    struct State {
        ~State() {
            QObject::disconnect(removed);
            QObject::disconnect(reset);
        }
        QPointer<ItemStore<T>> store;
        T* record = nullptr;
        QMetaObject::Connection removed;
        QMetaObject::Connection reset;
    };
    // Shared, so that copies (a callback that outlives the caller) follow the same record.
    std::shared_ptr<State> m_state;
};
