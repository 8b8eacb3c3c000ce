#pragma once

#include "shell/OrganizerData.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <optional>

// Saves a data file as soon as its list changes, so that nothing a user does waits for the end of
// the run (or is lost to a crash): a check box, an edit, a deletion, a new item, on every page,
// and what the alarm pass records. Changes made in one turn of the event loop are saved together,
// once; a file its page has saved itself since the change is not written again.
class AutoSave : public QObject {
    Q_OBJECT
public:
    explicit AutoSave(OrganizerData& data, QObject* parent = nullptr);

    // Saves, now, every file whose list changed and was not saved since.
    void SaveChanged();
    bool HasUnsaved() const;

signals:
    // A save failed; the change stays in memory and is tried again with the next change and at
    // the end of the run. Announced once until a save of that file succeeds again.
    void SaveFailed(const QString& text);

private:
    void changed(OrganizerData::Kind kind);
    void save(OrganizerData::Kind kind);

    OrganizerData& m_data;
    QTimer m_turn;
    // Per file: the data's save count at its latest unsaved change.
    std::array<std::optional<quint64>, OrganizerData::KindCount> m_pending{};
    std::array<bool, OrganizerData::KindCount> m_failing{};
};
