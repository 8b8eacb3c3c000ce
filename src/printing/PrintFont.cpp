/*
 * Converts stored font preferences into PrintFont and PrintFont into a QFont sized in device
 * pixels. Both directions keep sizes within 1 to 400 points through usableSize. Also maps 0xBBGGRR
 * integers to QColor.
 */
#include "printing/PrintFont.h"

#include <cmath>

namespace {

// Beyond this a single line no longer fits on any paper.
constexpr double kLargestSize = 400.0;

bool usableSize(double points) {
    return points >= 1.0 && points <= kLargestSize;
}

} // namespace

PrintFont PrintFont::FromStored(const StoredFont& stored) {
    PrintFont font;
    font.Name = stored.Name.isEmpty() ? QStringLiteral("Arial") : stored.Name;
    // Converts the pixel height at 96 dots per inch into points: -11 gives 11 * 72 / 96 = 8.25.
    const double fromHeight = std::abs(stored.Height) * 72.0 / 96.0;
    if (usableSize(stored.Size))
        font.Size = stored.Size;
    else if (usableSize(fromHeight))
        font.Size = fromHeight;
    else
        font.Size = 8;
    // Only the four known style bits survive; a stored 16 is dropped.
    font.Style = stored.Style & (FontBold | FontItalic | FontUnderline | FontStrikeOut);
    font.Color = ColorFromBgr(stored.Color);
    font.Pitch = stored.Pitch;
    font.Charset = stored.Charset;
    return font;
}

QFont PrintFont::ToQFont(double unitsPerInch) const {
    QFont font(Name);
    // Out-of-range sizes are clamped rather than replaced: 0.5 becomes 1 and 500 becomes 400.
    const double size = usableSize(Size) ? Size : (Size < 1.0 ? 1.0 : kLargestSize);
    // Converts points to device pixels, never less than 1. For example 9.75 points at 96 units per
    // inch gives 13.
    font.setPixelSize(qMax(1, int(std::lround(size * unitsPerInch / 72.0))));
    font.setBold(Style & FontBold);
    font.setItalic(Style & FontItalic);
    font.setUnderline(Style & FontUnderline);
    font.setStrikeOut(Style & FontStrikeOut);
    if (Pitch == 2) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter);
    }
    // Unhinted outlines scale evenly, so a line measured here has the same width on screen and
    // on paper.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor ColorFromBgr(int bgr) {
    if (bgr < 0)
        return Qt::black;
    // The low byte is red, so 0x0000FF gives pure red and 0xFF0000 gives pure blue.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
