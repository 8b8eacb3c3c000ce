#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// An ordered list of (UniqueID, record) pairs that owns its records. List order is file order.
// Identifiers compare without regard to letter case, as they always have.
template <class T>
class ItemList {
public:
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    const QString& idAt(int i) const { return m_entries[std::size_t(i)].first; }
    T& at(int i) { return *m_entries[std::size_t(i)].second; }
    const T& at(int i) const { return *m_entries[std::size_t(i)].second; }
    T* ptrAt(int i) { return m_entries[std::size_t(i)].second.get(); }

    // The first entry with that identifier, or -1.
    int indexOf(const QString& id) const {
        if (!containsId(id))
            return -1;
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].first.compare(id, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    bool containsId(const QString& id) const { return m_ids.contains(upper(id)); }
    // The first entry holding that record, or -1.
    int indexOfRecord(const T* record) const {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].second.get() == record)
                return int(i);
        return -1;
    }

    // The identifier is taken by value and the record by reference to an rvalue, so that
    // append(r->UniqueID, std::move(r)) reads the identifier before the record moves.
    T& append(QString id, std::unique_ptr<T>&& record) {
        return insert(count(), std::move(id), std::move(record));
    }
    T& insert(int i, QString id, std::unique_ptr<T>&& record) {
        ++m_ids[upper(id)];
        auto it = m_entries.emplace(m_entries.begin() + i, std::move(id), std::move(record));
        return *it->second;
    }
    std::unique_ptr<T> take(int i) {
        auto it = m_entries.begin() + i;
        forget(it->first);
        std::unique_ptr<T> record = std::move(it->second);
        m_entries.erase(it);
        return record;
    }
    void removeAt(int i) { take(i); }
    // Room for count entries in all, so that a load of many records does not regrow.
    void reserve(int count) {
        m_entries.reserve(std::size_t(count));
        m_ids.reserve(count);
    }
    void clear() {
        m_entries.clear();
        m_ids.clear();
    }
    void move(int from, int to) {
        auto entry = std::move(m_entries[std::size_t(from)]);
        m_entries.erase(m_entries.begin() + from);
        m_entries.insert(m_entries.begin() + to, std::move(entry));
    }

private:
    // The identifier upper-cased; one already so (the program writes them so) is shared as it
    // is, without the full case mapping's work.
    static QString upper(const QString& id) {
        for (const QChar c : id) {
            const char16_t u = c.unicode();
            if (u >= 0x80 || (u >= u'a' && u <= u'z'))
                return id.toUpper();
        }
        return id;
    }
    void forget(const QString& id) {
        auto it = m_ids.find(upper(id));
        if (it != m_ids.end() && --it.value() == 0)
            m_ids.erase(it);
    }

    std::vector<std::pair<QString, std::unique_ptr<T>>> m_entries;
    QHash<QString, int> m_ids; // upper-cased identifier -> how many entries hold it
};
