/*
 * Saves each data file soon after its store announces an added, removed, changed or moved record.
 * A change marks its kind pending with the data's save count at that moment and starts a
 * zero-interval single-shot timer, so every change made in one turn of the event loop is saved by
 * a single SaveChanged pass. A kind whose save count has moved since its mark was saved elsewhere
 * and is skipped. m_failing holds each kind's last outcome, so SaveFailed is emitted once per run
 * of failures.
 */
#include "shell/AutoSave.h"

#include "storage/DataFileError.h"

AutoSave::AutoSave(OrganizerData& data, QObject* parent) : QObject(parent), m_data(data) {
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &AutoSave::SaveChanged);
    for (int k = 0; k < OrganizerData::KindCount; ++k) {
        const auto kind = OrganizerData::Kind(k);
        ItemStoreSignals* store = m_data.Store(kind);
        // A kind without a store is never marked.
        if (!store)
            continue;
        // Loading a list anew (a reset) is not a change of the file.
        const auto mark = [this, kind] { changed(kind); };
        connect(store, &ItemStoreSignals::RecordAdded, this, mark);
        connect(store, &ItemStoreSignals::RecordRemoved, this, mark);
        connect(store, &ItemStoreSignals::RecordChanged, this, mark);
        connect(store, &ItemStoreSignals::RecordMoved, this, mark);
    }
}

bool AutoSave::HasUnsaved() const {
    for (const auto& pending : m_pending)
        if (pending)
            return true;
    return false;
}

void AutoSave::changed(OrganizerData::Kind kind) {
    // A later change overwrites the count: marked at 5, saved by its page to 6, the pass sees 6 ≠
    // 5 and skips it.
    m_pending[kind] = m_data.SaveCount(kind);
    m_turn.start();
}

void AutoSave::SaveChanged() {
    // Stopped so that a direct call is not followed by a second pass when the timer fires.
    m_turn.stop();
    for (int k = 0; k < OrganizerData::KindCount; ++k) {
        const auto kind = OrganizerData::Kind(k);
        const std::optional<quint64> pending = m_pending[kind];
        if (!pending)
            continue;
        // Cleared before the save runs, so a failed save leaves nothing pending until the next
        // change marks it again.
        m_pending[kind].reset();
        // Saved by its page since the change: the file already holds it.
        if (m_data.SaveCount(kind) != *pending)
            continue;
        save(kind);
    }
}

void AutoSave::save(OrganizerData::Kind kind) {
    try {
        switch (kind) {
        case OrganizerData::Tasks:
            m_data.SaveTasks();
            break;
        case OrganizerData::Appointments:
            m_data.SaveAppointments();
            break;
        case OrganizerData::Notes:
            m_data.SaveNotes();
            break;
        case OrganizerData::Alarms:
            m_data.SaveAlarms();
            break;
        case OrganizerData::News:
            m_data.SaveNews();
            break;
        case OrganizerData::KindCount:
            // Returns before m_failing, which has no slot for KindCount, is indexed with it.
            return;
        }
        m_failing[kind] = false;
    } catch (const DataFileError& error) {
        // Only the first failure after a success, or the first ever, is announced.
        if (!m_failing[kind])
            emit SaveFailed(error.text());
        m_failing[kind] = true;
    }
}
