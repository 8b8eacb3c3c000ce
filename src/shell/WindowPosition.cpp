/*
 * Reads and writes the main window's saved placement under a fixed subkey of the current-user
 * root, and clamps a frame onto the available screens. Load and Save each point the shared store
 * at that subkey before touching it and call SetProgramKey on it before returning. Values are kept
 * as text: base64 for the geometry blob, decimal for the bounds, and "True" or "False" for the
 * state.
 */
#include "shell/WindowPosition.h"

#include "storage/PreferenceStore.h"

#include <limits>

QString WindowPosition::KeyPath() {
    return PreferenceStore::ProgramKey() + QStringLiteral("Dorvane98.INI\\frmDorvane\\");
}

WindowPosition WindowPosition::Load(PreferenceStore& store) {
    store.SetRootKey(PreferenceStore::RootKey::CurrentUser);
    store.SetKeyPath(KeyPath());
    WindowPosition position;
    // Missing text decodes to an empty array, which Save then skips, so a stored geometry stays
    // until a non-empty one replaces it.
    position.Geometry =
        QByteArray::fromBase64(store.ReadValue(QStringLiteral("Geometry"), QString()).toLatin1());
    // A number that is missing or no number reads as this, and then the old bounds are unusable.
    constexpr int missing = std::numeric_limits<int>::min();
    const int top = store.ReadValue(QStringLiteral("Top"), missing);
    const int left = store.ReadValue(QStringLiteral("Left"), missing);
    const int width = store.ReadValue(QStringLiteral("Width"), missing);
    const int height = store.ReadValue(QStringLiteral("Height"), missing);
    // Width and height must be positive, but top and left may be zero or negative, as for a frame
    // on a screen left of or above another. Example: Top=-20, Left=100, Width=800, Height=600
    // gives QRect(100, -20, 800, 600).
    position.HasBounds = top != missing && left != missing && width > 0 && height > 0;
    if (position.HasBounds)
        position.Bounds = QRect(left, top, width, height);
    // Any letter case of "true" counts; anything else, including a missing value, means not
    // maximized.
    position.Maximized = store.ReadValue(QStringLiteral("MyWindowState"), QString())
                             .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    store.SetProgramKey();
    return position;
}

void WindowPosition::Save(PreferenceStore& store) const {
    store.SetRootKey(PreferenceStore::RootKey::CurrentUser);
    store.SetKeyPath(KeyPath());
    if (!Geometry.isEmpty())
        store.WriteValue(QStringLiteral("Geometry"), QString::fromLatin1(Geometry.toBase64()));
    if (Maximized) {
        store.WriteValue(QStringLiteral("MyWindowState"), QStringLiteral("True"));
    } else {
        store.WriteValue(QStringLiteral("MyWindowState"), QStringLiteral("False"));
        // Bounds is written as the caller set it; HasBounds is not consulted here.
        store.WriteValue(QStringLiteral("Top"), QString::number(Bounds.top()));
        store.WriteValue(QStringLiteral("Left"), QString::number(Bounds.left()));
        store.WriteValue(QStringLiteral("Width"), QString::number(Bounds.width()));
        store.WriteValue(QStringLiteral("Height"), QString::number(Bounds.height()));
    }
    store.SetProgramKey();
}

QRect WindowPosition::KeptOnScreen(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty() || frame.isEmpty())
        return frame;
    QRect screen = screens.first();
    // Starting at zero means only a positive overlap can replace the first screen, so a frame
    // touching no screen falls back to it. The strict test keeps the earlier screen on a tie, and
    // qint64 stops the product of two large ints from overflowing.
    qint64 bestArea = 0;
    for (const QRect& candidate : screens) {
        const QRect overlap = candidate.intersected(frame);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            screen = candidate;
        }
    }
    QRect kept = frame;
    kept.setWidth(qMin(kept.width(), screen.width()));
    kept.setHeight(qMin(kept.height(), screen.height()));
    // Shrinking first keeps the upper bound at or above the lower one, as qBound needs. Example:
    // screen (0,0,1920x1080) and a frame at left 1800, 400 wide: the bound is 1919-400+1 = 1520,
    // so left becomes 1520.
    kept.moveLeft(qBound(screen.left(), kept.left(), screen.right() - kept.width() + 1));
    kept.moveTop(qBound(screen.top(), kept.top(), screen.bottom() - kept.height() + 1));
    return kept;
}
