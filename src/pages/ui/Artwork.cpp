/*
 * Draws the program's pictures with QPainter into images: navigation bar background tiles,
 * navigation glyphs, the page header band, the binder edge strip, 16 x 16 list pictures and the
 * program and tray icons. Textures are built per pixel by colour functions that mix two colours by
 * weights from hashed value noise, so a given seed always yields the same image. Glyphs are drawn
 * on a 48 x 48 grid and scaled to the requested size. The public functions in Artwork pick a
 * drawing by index or by resource name, return a null pixmap or an empty list for unknown ones,
 * and only NavBarBackground keeps its results in a cache.
 */
#include "pages/ui/Artwork.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

// All pictures are drawn here, in code, so the program carries no binary artwork and every size
// stays sharp. Textures come from a small tileable value noise with fixed seeds: the same picture
// every run.

namespace {

// ---------------------------------------------------------------------------------------------
// Noise

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Mixes the lattice coordinates and the seed into one 32-bit value; unsigned arithmetic wraps,
    // so the result is defined for any input. Neighbouring points get unrelated values, which
    // gives the noise its randomness.
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double lattice(int x, int y, int period, std::uint32_t seed) {
    // Wraps the coordinate into 0..period-1 for negatives too, e.g. x = -1 with period 4 gives
    // ((-1 % 4) + 4) % 4 = 3; the last lattice column thus equals the first and the noise repeats.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Only the low 16 bits are kept and scaled to 0..1.
    return (hash(std::uint32_t(x), std::uint32_t(y), seed) & 0xFFFF) / 65535.0;
}

double smooth(double t) {
    // Smoothstep: 0 at 0, 1 at 1, flat at both ends, so cell borders leave no creases; e.g. t =
    // 0.25 gives 0.0625 * 2.5 = 0.15625.
    return t * t * (3 - 2 * t);
}

// Value noise in 0..1 that repeats every `size` pixels, with `cells` lattice cells per tile.
double tileNoise(double x, double y, int size, int cells, std::uint32_t seed) {
    // Pixel to lattice space: with size 96 and 4 cells a cell is 24 px, so x = 30 gives fx = 1.25,
    // ix = 1, tx = smooth(0.25) = 0.15625.
    const double fx = x * cells / size;
    const double fy = y * cells / size;
    const int ix = int(std::floor(fx));
    const int iy = int(std::floor(fy));
    const double tx = smooth(fx - ix);
    const double ty = smooth(fy - iy);
    const double a = lattice(ix, iy, cells, seed);
    const double b = lattice(ix + 1, iy, cells, seed);
    const double c = lattice(ix, iy + 1, cells, seed);
    const double d = lattice(ix + 1, iy + 1, cells, seed);
    // Bilinear blend of the four corner values, first along x then along y, so the result stays
    // within 0..1.
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Several octaves, each twice as fine and half as strong.
double fractal(double x, double y, int size, int cells, int octaves, std::uint32_t seed) {
    // Dividing by the summed weights keeps the result in 0..1; with 3 octaves the weights 1, 0.5
    // and 0.25 give total = 1.75.
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave doubles the cell count and takes the next seed, so its pattern is unrelated
        // to the coarser ones.
        sum += tileNoise(x, y, size, cells << i, seed + i) * weight;
        total += weight;
        weight /= 2;
    }
    return sum / total;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Clamping lets callers pass weights outside 0..1 (several textures add terms that can exceed
    // 1) and get the end colour instead of an overshoot. The result is always opaque.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

template <class ColourAt>
QImage texture(int size, ColourAt colourAt) {
    // RGB32 has no alpha, so these tiles are always opaque.
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        // Writes whole scanlines directly; rgb() gives the 0xffRRGGBB value this format stores.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x)
            line[x] = colourAt(x, y).rgb();
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// Navigation bar backgrounds, each a seamless tile

constexpr int Tile = 96;

QImage binderTexture() {
    // Dark blue book cloth: a fine woven grain over soft blotches.
    return texture(Tile, [](int x, int y) {
        const double blotch = fractal(x, y, Tile, 4, 3, 11);
        // A one-pixel checkerboard that lifts every other pixel by 0.06, giving the woven grain.
        const double grain = ((x % 2) ^ (y % 2)) ? 0.06 : 0.0;
        // y is stretched eightfold, so the noise changes eight times faster vertically and forms
        // short horizontal threads.
        const double thread = tileNoise(x, y * 8.0, Tile, 48, 12) * 0.12;
        return mix(QColor(18, 32, 92), QColor(52, 74, 150), blotch * 0.8 + grain + thread);
    });
}

QImage boltsTexture() {
    QImage image = texture(Tile, [](int x, int y) {
        // x is stretched sixfold, so streaks run vertically, like brushed metal.
        const double brushed = tileNoise(x * 6.0, y, Tile, 64, 21) * 0.25;
        return mix(QColor(120, 126, 134), QColor(176, 182, 190), 0.45 + brushed);
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Plate seams and one bolt at each crossing of them, so the tile repeats cleanly.
    p.setPen(QPen(QColor(80, 84, 92), 1));
    // A dark line on the top and left edges with a light line one pixel inside: when tiles are
    // placed side by side these form the seams between plates.
    p.drawLine(0, 0, Tile, 0);
    p.drawLine(0, 0, 0, Tile);
    p.setPen(QPen(QColor(210, 214, 220), 1));
    p.drawLine(1, 1, Tile, 1);
    p.drawLine(1, 1, 1, Tile);
    const auto bolt = [&p](QPointF centre) {
        QRadialGradient g(centre - QPointF(2, 2), 8);
        g.setColorAt(0, QColor(235, 238, 242));
        g.setColorAt(1, QColor(96, 100, 108));
        p.setPen(QPen(QColor(60, 62, 68), 1));
        p.setBrush(g);
        p.drawEllipse(centre, 6, 6);
        p.setPen(QPen(QColor(70, 72, 80), 1.5));
        p.drawLine(centre + QPointF(-3.5, 0), centre + QPointF(3.5, 0));
    };
    // Two bolts on the vertical centre line, at a quarter and three quarters of the height (x =
    // 48, y = 24 and 72 on the 96 px tile).
    for (const QPointF c : {QPointF(Tile / 2.0, Tile / 4.0), QPointF(Tile / 2.0, Tile * 3 / 4.0)})
        bolt(c);
    return image;
}

QImage grayStuccoTexture() {
    return texture(Tile, [](int x, int y) {
        const double n = fractal(x, y, Tile, 6, 4, 31);
        // Cubing the noise keeps most values near 0 and leaves only scattered high bumps.
        const double bump = std::pow(tileNoise(x, y, Tile, 24, 32), 3.0);
        return mix(QColor(118, 118, 114), QColor(206, 204, 198), n * 0.9 + bump * 0.35);
    });
}

QImage grayTexturedTexture() {
    return texture(Tile, [](int x, int y) {
        // Raw hash per pixel, not interpolated: a fine independent grain over the softer fractal.
        const double fine = (hash(std::uint32_t(x), std::uint32_t(y), 41) & 0xFF) / 255.0;
        const double soft = fractal(x, y, Tile, 8, 3, 42);
        return mix(QColor(150, 150, 152), QColor(196, 196, 198), soft * 0.7 + fine * 0.3);
    });
}

QImage grayWeaveTexture() {
    // Basket weave: 8-pixel bands that alternate over and under.
    return texture(Tile, [](int x, int y) {
        const int cell = 8;
        // 8 x 8 cells alternate in a checkerboard between horizontal and vertical bands.
        const bool horizontal = ((x / cell) + (y / cell)) % 2 == 0;
        const double along =
            horizontal ? (y % cell) / double(cell - 1) : (x % cell) / double(cell - 1);
        // along runs 0..1 across the band, so the sine is 0 at both edges and near 1 in the middle
        // (along = 3/7 gives about 0.97), shading each band as a rounded strip.
        const double shade = std::sin(along * M_PI);
        const double fibre =
            tileNoise(horizontal ? x : x * 5.0, horizontal ? y * 5.0 : y, Tile, 48, 51) * 0.2;
        return mix(QColor(92, 94, 98), QColor(190, 192, 196), shade * 0.8 + fibre);
    });
}

QImage greenSpeckledTexture() {
    return texture(Tile, [](int x, int y) {
        const double base = fractal(x, y, Tile, 6, 3, 61);
        const std::uint32_t h = hash(std::uint32_t(x), std::uint32_t(y), 62);
        QColor c = mix(QColor(46, 102, 60), QColor(96, 150, 96), base);
        // Per-pixel hash: a low byte below 18 (18 of 256 values) gives a light speck, above 240
        // (15 values) a dark one.
        if ((h & 0xFF) < 18)
            c = mix(c, QColor(222, 236, 200), 0.7);
        else if ((h & 0xFF) > 240)
            c = mix(c, QColor(20, 50, 28), 0.6);
        return c;
    });
}

QImage legalPaperTexture() {
    QImage image = texture(Tile, [](int x, int y) {
        const double n = fractal(x, y, Tile, 8, 2, 71) * 0.12;
        return mix(QColor(255, 250, 196), QColor(236, 226, 160), n);
    });
    QPainter p(&image);
    p.setPen(QColor(120, 160, 220));
    // Ruled lines at y = 11, 23, ... 95: eight lines, 12 px apart.
    for (int y = 11; y < Tile; y += 12)
        p.drawLine(0, y, Tile, y);
    p.setPen(QColor(220, 90, 90));
    p.drawLine(Tile - 10, 0, Tile - 10, Tile);
    return image;
}

QImage lightWoodTexture() {
    // Grain runs down the bar; the ring pattern is bent by noise so the lines wander.
    return texture(Tile, [](int x, int y) {
        // The warp adds up to 6 to the phase, i.e. up to six ring periods, so the lines bend
        // rather than run straight.
        const double warp = fractal(x, y, Tile, 3, 2, 81) * 6.0;
        // Six ring periods across the tile width, mapped from -1..1 to 0..1.
        const double rings = std::sin((x / double(Tile) * 6.0 + warp) * 2 * M_PI) * 0.5 + 0.5;
        const double fibre = tileNoise(x * 4.0, y / 4.0, Tile, 48, 82) * 0.25;
        // Cubing leaves thin dark rings on a mostly light ground.
        return mix(QColor(236, 204, 150), QColor(190, 140, 84), std::pow(rings, 3.0) * 0.8 + fibre);
    });
}

QImage mottledGrayTexture() {
    return texture(Tile, [](int x, int y) {
        const double n = fractal(x, y, Tile, 3, 4, 91);
        // Maps n = 0.3 to the grey end and n = 0.8 to the light end; mix clamps the rest, so
        // values outside that band become flat grey or white.
        return mix(QColor(150, 150, 150), QColor(250, 250, 250), (n - 0.3) * 2.0);
    });
}

QImage pinkWhiteTexture() {
    return texture(Tile, [](int x, int y) {
        const double n = fractal(x, y, Tile, 4, 4, 101);
        // Diagonal stripes along x + y: four full periods while x + y runs 0..96, i.e. one every
        // 24.
        const double stripe = std::sin((x + y) / double(Tile) * 8 * M_PI) * 0.5 + 0.5;
        return mix(QColor(255, 255, 255), QColor(238, 150, 182), n * 0.7 + stripe * 0.25);
    });
}

QImage safariTexture() {
    // Sand with dark-rimmed spots, like a big cat's coat.
    return texture(Tile, [](int x, int y) {
        const double sand = fractal(x, y, Tile, 6, 3, 111);
        const double spot = tileNoise(x, y, Tile, 6, 112);
        QColor c = mix(QColor(214, 170, 96), QColor(236, 204, 140), sand);
        // Values above 0.74 darken towards the spot colour, reaching full strength at 0.74 + 1/8 =
        // 0.865; e.g. spot = 0.8 gives weight 0.48.
        if (spot > 0.74)
            c = mix(c, QColor(150, 100, 44), (spot - 0.74) * 8.0);
        // The band 0.62..0.68 lies just below the spot threshold, so it draws a dark ring around
        // each spot.
        if (spot > 0.62 && spot < 0.68)
            c = mix(c, QColor(60, 38, 18), 0.8);
        return c;
    });
}

QImage spaceTexture() {
    QImage image = texture(Tile, [](int x, int y) {
        // Raising to 2.5 keeps most of the sky near black and leaves a few brighter clouds.
        const double nebula = std::pow(fractal(x, y, Tile, 3, 4, 121), 2.5);
        return mix(QColor(4, 4, 18), QColor(70, 30, 110), nebula * 1.4);
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        // Each star takes its values from the hash of its own index: low byte x, next byte y,
        // third byte brightness, top bits size.
        const std::uint32_t h = hash(std::uint32_t(i), 7, 122);
        const double x = (h & 0xFF) * Tile / 256.0;
        const double y = ((h >> 8) & 0xFF) * Tile / 256.0;
        // Masked with 0x63 the brightness is at most 150 + 99 = 249; blue is always 255, so stars
        // look bluish-white.
        const int brightness = 150 + int((h >> 16) & 0x63);
        // A radius of 1 when the top two bits are zero, one hash value in four; 0.5 otherwise.
        const double radius = ((h >> 24) & 3) == 0 ? 1.0 : 0.5;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(brightness, brightness, 255));
        p.drawEllipse(QPointF(x, y), radius, radius);
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// Glyphs, designed on a 48 x 48 grid

QPen outline(const QColor& c, double width = 1.6) {
    // Round joins and caps, so corners and line ends stay soft at small scales.
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Gradient in the painter's logical coordinates, so it scales with the glyph.
QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

void drawShadow(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    // A translucent ellipse 6 units tall centred just above the rect's bottom, inset 2 units each
    // side.
    p.drawEllipse(QRectF(r.left() + 2, r.bottom() - 3, r.width() - 4, 6));
}

void drawHome(QPainter& p) {
    drawShadow(p, QRectF(6, 10, 36, 34));
    // Walls
    p.setPen(outline(QColor(120, 80, 40)));
    p.setBrush(vertical(22, 42, QColor(255, 238, 196), QColor(230, 196, 140)));
    p.drawRect(QRectF(11, 22, 26, 19));
    // Roof
    QPainterPath roof;
    // A thick chevron: the outer edge goes up to the peak (24,7) and down, and the inner edge
    // comes back through (24,13), leaving the walls visible under it.
    roof.moveTo(5, 24);
    roof.lineTo(24, 7);
    roof.lineTo(43, 24);
    roof.lineTo(39, 26);
    roof.lineTo(24, 13);
    roof.lineTo(9, 26);
    roof.closeSubpath();
    p.setPen(outline(QColor(130, 24, 20)));
    p.setBrush(vertical(7, 26, QColor(236, 80, 60), QColor(170, 34, 28)));
    p.drawPath(roof);
    // Chimney
    p.setBrush(QColor(170, 60, 40));
    // Drawn after the roof with the roof's pen, so the chimney sits over the roof outline.
    p.drawRect(QRectF(31, 9, 5, 8));
    // Door and window
    p.setPen(outline(QColor(90, 50, 20), 1.2));
    p.setBrush(vertical(28, 41, QColor(160, 100, 50), QColor(110, 64, 28)));
    p.drawRect(QRectF(15, 28, 8, 13));
    p.setBrush(vertical(27, 35, QColor(200, 230, 255), QColor(110, 170, 230)));
    p.drawRect(QRectF(26, 27, 8, 8));
    p.drawLine(QPointF(30, 27), QPointF(30, 35));
    p.drawLine(QPointF(26, 31), QPointF(34, 31));
}

void drawCalendarPage(QPainter& p, const QRectF& r, const QColor& band) {
    p.setPen(outline(QColor(70, 70, 90)));
    p.setBrush(vertical(r.top(), r.bottom(), Qt::white, QColor(226, 230, 240)));
    p.drawRoundedRect(r, 3, 3);
    // The coloured band covers the top 26% of the page.
    QRectF top(r.left(), r.top(), r.width(), r.height() * 0.26);
    p.setBrush(vertical(top.top(), top.bottom(), band.lighter(130), band));
    p.drawRoundedRect(top, 3, 3);
    // Rings
    p.setPen(outline(QColor(60, 60, 70), 2.2));
    // Two rings at 28% and 72% of the width, reaching from 3 units above the top edge to 4 below.
    for (double x : {r.left() + r.width() * 0.28, r.left() + r.width() * 0.72})
        p.drawLine(QPointF(x, r.top() - 3), QPointF(x, r.top() + 4));
}

void drawCalendar(QPainter& p) {
    const QRectF page(7, 9, 34, 33);
    drawShadow(p, page);
    drawCalendarPage(p, page, QColor(200, 40, 40));
    // Day grid with one day marked.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            // A 4 x 5 grid of day blocks; with 6 units per column the last ends at x = 10 + 24 + 4
            // = 38, inside the page's right edge at 41.
            const QRectF day(10 + col * 6, 20 + row * 5.2, 4, 3.4);
            const bool today = row == 2 && col == 3;
            p.setBrush(today ? QColor(220, 40, 40) : QColor(90, 100, 130));
            p.drawRect(day);
        }
}

void drawTasks(QPainter& p) {
    const QRectF board(9, 6, 30, 37);
    drawShadow(p, board);
    p.setPen(outline(QColor(100, 64, 30)));
    p.setBrush(vertical(6, 43, QColor(214, 160, 96), QColor(160, 104, 50)));
    p.drawRoundedRect(board, 3, 3);
    p.setBrush(Qt::white);
    p.setPen(outline(QColor(150, 150, 150), 1));
    p.drawRect(QRectF(12, 11, 24, 29));
    // Clip
    p.setPen(outline(QColor(90, 90, 100)));
    p.setBrush(vertical(3, 12, QColor(230, 232, 238), QColor(140, 144, 156)));
    p.drawRoundedRect(QRectF(18, 3, 12, 8), 2, 2);
    // Lines with ticks
    for (int i = 0; i < 3; ++i) {
        const double y = 17 + i * 8;
        p.setPen(outline(QColor(30, 140, 40), 2.2));
        p.drawPolyline(QPolygonF({QPointF(14, y), QPointF(16, y + 2.5), QPointF(20, y - 2.5)}));
        p.setPen(outline(QColor(110, 110, 130), 1.4));
        p.drawLine(QPointF(22, y), QPointF(33, y));
    }
}

void drawClockFace(QPainter& p, const QPointF& c, double r, const QColor& rim) {
    // Highlight centre is offset up and left of the middle, lighting the rim from the top left.
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
    g.setColorAt(0, rim.lighter(150));
    g.setColorAt(1, rim.darker(130));
    p.setPen(outline(rim.darker(180)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    p.setPen(outline(QColor(120, 120, 120), 1));
    p.drawEllipse(c, r * 0.78, r * 0.78);
    p.setPen(outline(QColor(60, 60, 60), 1));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // Twelve hour marks from 0.66 r to 0.74 r; (sin a, -cos a) measures the angle clockwise
        // from twelve o'clock.
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * r * 0.66,
                   c + QPointF(std::sin(a), -std::cos(a)) * r * 0.74);
    }
    // Hand width scales with the radius but never drops below 1: r = 15 gives 1.875, r = 10 gives
    // 1.25.
    p.setPen(outline(QColor(20, 20, 20), std::max(1.0, r / 8)));
    p.drawLine(c, c + QPointF(0, -r * 0.55));
    p.drawLine(c, c + QPointF(r * 0.4, r * 0.12));
}

void drawAlarms(QPainter& p) {
    drawShadow(p, QRectF(8, 10, 32, 34));
    // Bells on top
    p.setPen(outline(QColor(110, 20, 20)));
    p.setBrush(vertical(4, 14, QColor(250, 120, 100), QColor(190, 40, 30)));
    // Angles are in sixteenths of a degree: each chord spans 150 degrees of the top of its circle,
    // the two mirrored to tilt outwards.
    p.drawChord(QRectF(6, 5, 14, 14), 30 * 16, 150 * 16);
    p.drawChord(QRectF(28, 5, 14, 14), 0, 150 * 16);
    // Legs
    p.setPen(outline(QColor(80, 80, 80), 2.4));
    p.drawLine(QPointF(14, 38), QPointF(10, 44));
    p.drawLine(QPointF(34, 38), QPointF(38, 44));
    drawClockFace(p, QPointF(24, 26), 15, QColor(210, 50, 40));
}

void drawAppointments(QPainter& p) {
    // A diary page with a clock in front of it: a meeting at a time.
    const QRectF page(5, 7, 30, 30);
    drawShadow(p, QRectF(5, 10, 40, 34));
    drawCalendarPage(p, page, QColor(40, 90, 200));
    p.setPen(outline(QColor(120, 130, 160), 1.3));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(9, 19 + i * 5), QPointF(30, 19 + i * 5));
    drawClockFace(p, QPointF(33, 33), 11, QColor(40, 120, 60));
}

void drawNotes(QPainter& p, const QColor& paper = QColor(255, 236, 110)) {
    // The sheet's bottom-right corner is cut off 9 units each way, and the fold triangle below
    // fills that corner with a darker shade.
    const QRectF r(8, 6, 32, 36);
    drawShadow(p, r);
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right(), r.top());
    sheet.lineTo(r.right(), r.bottom() - 9);
    sheet.lineTo(r.right() - 9, r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.setPen(outline(paper.darker(170)));
    p.setBrush(vertical(r.top(), r.bottom(), paper.lighter(115), paper));
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(r.right(), r.bottom() - 9);
    fold.lineTo(r.right() - 9, r.bottom() - 9);
    fold.lineTo(r.right() - 9, r.bottom());
    fold.closeSubpath();
    p.setBrush(paper.darker(125));
    p.drawPath(fold);
    p.setPen(outline(QColor(90, 90, 140), 1.4));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(12, 14 + i * 6), QPointF(i == 3 ? 26 : 36, 14 + i * 6));
    // Pin
    p.setPen(outline(QColor(120, 0, 0), 1));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QPointF(24, 7), 3, 3);
}

void drawNews(QPainter& p) {
    const QPointF c(24, 24);
    drawShadow(p, QRectF(7, 8, 34, 36));
    QRadialGradient sea(c - QPointF(6, 6), 22);
    sea.setColorAt(0, QColor(150, 210, 255));
    sea.setColorAt(1, QColor(20, 80, 180));
    p.setPen(outline(QColor(10, 50, 120)));
    p.setBrush(sea);
    p.drawEllipse(c, 17, 17);
    // Land
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 170, 70));
    QPainterPath land;
    land.moveTo(14, 14);
    land.cubicTo(20, 10, 26, 14, 24, 20);
    land.cubicTo(22, 26, 16, 24, 12, 28);
    land.cubicTo(9, 24, 10, 17, 14, 14);
    land.moveTo(28, 26);
    land.cubicTo(34, 24, 38, 28, 36, 34);
    land.cubicTo(32, 38, 27, 36, 26, 32);
    land.closeSubpath();
    p.drawPath(land);
    // Meridians
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(255, 255, 255, 120), 1));
    p.drawEllipse(c, 8, 17);
    p.drawLine(QPointF(7, 24), QPointF(41, 24));
}

using Glyph = void (*)(QPainter&);

// Painted at size / 48 scale, so a glyph designed in 48 units fills the image at any size, e.g.
// 1/3 for 16 px.
QPixmap glyphPixmap(Glyph glyph, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    glyph(p);
    p.end();
    return QPixmap::fromImage(image);
}

// ---------------------------------------------------------------------------------------------
// List pictures, 16 x 16 on the list's background

void drawSmallNote(QPainter& p, const QColor& paper) {
    QPainterPath sheet;
    // The .5 offsets put 1-pixel lines on pixel centres, so with antialiasing they stay sharp at
    // 16 x 16.
    sheet.moveTo(2.5, 1.5);
    sheet.lineTo(13.5, 1.5);
    sheet.lineTo(13.5, 10.5);
    sheet.lineTo(9.5, 14.5);
    sheet.lineTo(2.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(paper.darker(180), 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.setPen(QPen(paper.darker(250), 1));
    for (int y : {5, 8, 11})
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(y == 11 ? 8.5 : 11.5, y + 0.5));
}

void drawSmallTask(QPainter& p, const QColor& mark) {
    p.setPen(QPen(QColor(110, 70, 30), 1));
    p.setBrush(QColor(210, 160, 100));
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(4, 3, 8, 10));
    p.setPen(QPen(mark, 2));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 9));
    p.drawPoint(QPointF(8, 11.5));
}

void drawSmallBell(QPainter& p) {
    QPainterPath bell;
    bell.moveTo(3, 12);
    bell.cubicTo(4.5, 10.5, 4, 4, 8, 3.5);
    bell.cubicTo(12, 4, 11.5, 10.5, 13, 12);
    bell.closeSubpath();
    p.setPen(QPen(QColor(130, 90, 0), 1));
    p.setBrush(QColor(250, 200, 40));
    p.drawPath(bell);
    p.setBrush(QColor(130, 90, 0));
    p.drawEllipse(QPointF(8, 13), 1.5, 1.5);
    p.drawLine(QPointF(8, 2), QPointF(8, 3.5));
}

void drawSmallAppointment(QPainter& p) {
    p.setPen(QPen(QColor(50, 60, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.setBrush(QColor(40, 90, 200));
    p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 100, 130));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(3.5 + col * 3.5, 8 + row * 3, 2, 2));
}

void drawSmallCheckedTask(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(QColor(20, 140, 40), 2));
    p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5)}));
}

void drawSmallClock(QPainter& p) {
    p.setPen(QPen(QColor(30, 90, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(QPen(Qt::black, 1.2));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
}

void drawSmallEnvelope(QPainter& p) {
    p.setPen(QPen(QColor(90, 90, 110), 1));
    p.setBrush(QColor(250, 250, 236));
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
}

void drawSmallProgram(QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 80), 1));
    p.setBrush(QColor(230, 234, 244));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setPen(QPen(QColor(20, 20, 20), 1.2));
    p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(6, 9.5), QPointF(4, 11)}));
    p.drawLine(QPointF(7.5, 11.5), QPointF(11, 11.5));
}

void drawCheckBox(QPainter& p, bool checked) {
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(vertical(2, 14, QColor(236, 236, 236), Qt::white));
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    if (checked) {
        p.setPen(QPen(QColor(10, 10, 10), 2));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    }
}

// Draws a box with a minus for any non-zero sign and adds the vertical stroke only for positive
// signs.
void drawTreeSign(QPainter& p, int sign) { // 1 plus, -1 minus, 0 no children
    if (sign == 0) {
        // A task without sub-tasks: a small bullet where the sign would be.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 120, 140));
        p.drawEllipse(QPointF(8, 8), 2, 2);
        return;
    }
    p.setPen(QPen(QColor(120, 120, 140), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 3.5, 9, 9));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    if (sign > 0)
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
}

// ---------------------------------------------------------------------------------------------
// Program icon: a day planner with a clock

void drawProgramIcon(QPainter& p) {
    const QRectF book(6, 4, 32, 40);
    drawShadow(p, QRectF(6, 6, 38, 40));
    p.setPen(outline(QColor(20, 30, 80)));
    p.setBrush(vertical(4, 44, QColor(70, 100, 200), QColor(24, 40, 120)));
    p.drawRoundedRect(book, 3, 3);
    p.setBrush(QColor(245, 245, 240));
    p.setPen(outline(QColor(150, 150, 150), 1));
    p.drawRect(QRectF(13, 8, 22, 32));
    // Spine rings
    p.setPen(outline(QColor(200, 204, 212), 2));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(8, 10 + i * 7), QPointF(15, 10 + i * 7));
    p.setPen(outline(QColor(200, 60, 50), 1.4));
    p.drawLine(QPointF(17, 14), QPointF(31, 14));
    p.setPen(outline(QColor(120, 120, 150), 1.2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(17, 19 + i * 4.5), QPointF(31, 19 + i * 4.5));
    drawClockFace(p, QPointF(35, 35), 10, QColor(230, 170, 30));
}

QPixmap drawn(int width, int height, const QColor& background, void (*draw)(QPainter&, int),
              int arg) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The background is filled first so the small pictures match the list's background colour.
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, arg);
    p.end();
    return QPixmap::fromImage(image);
}

QIcon iconOf(Glyph glyph) {
    QIcon icon;
    // One pixmap per size, so QIcon can pick a rendering drawn at each size instead of scaling one
    // image.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(glyphPixmap(glyph, size));
    return icon;
}

} // namespace

namespace Artwork {

QStringList NavBarBackgroundNames() {
    // Index 0 is "(none)"; names 1..12 line up with the makers in NavBarBackground, so a name's
    // index is the value to pass there.
    return {QStringLiteral("(none)"),         QStringLiteral("Binder"),
            QStringLiteral("Bolts"),          QStringLiteral("Gray stucco"),
            QStringLiteral("Gray textured"),  QStringLiteral("Gray weave"),
            QStringLiteral("Green speckled"), QStringLiteral("Legal paper"),
            QStringLiteral("Light wood"),     QStringLiteral("Mottled gray & white"),
            QStringLiteral("Pink & white"),   QStringLiteral("Safari"),
            QStringLiteral("Space")};
}

QPixmap NavBarBackground(int index) {
    // Function-static and shared by all callers: a texture is drawn the first time its index is
    // asked for, and later calls return that same pixmap.
    static QHash<int, QPixmap> cache;
    // 0 ("(none)") and any out-of-range index give a null pixmap.
    if (index < 1 || index > 12)
        return QPixmap();
    auto found = cache.constFind(index);
    if (found != cache.constEnd())
        return *found;
    using Maker = QImage (*)();
    static constexpr std::array<Maker, 12> makers = {
        binderTexture,      boltsTexture,         grayStuccoTexture, grayTexturedTexture,
        grayWeaveTexture,   greenSpeckledTexture, legalPaperTexture, lightWoodTexture,
        mottledGrayTexture, pinkWhiteTexture,     safariTexture,     spaceTexture};
    // index - 1 because index 0 has no maker.
    const QPixmap picture = QPixmap::fromImage(makers[index - 1]());
    cache.insert(index, picture);
    return picture;
}

QPixmap NavigationButtonPicture(int page) {
    // Seven glyphs for pages 0..6. drawNotes takes a colour argument, so it goes through a lambda
    // to fit the one-argument Glyph type.
    static constexpr std::array<Glyph, 7> glyphs = {
        drawHome,   drawCalendar,     drawTasks,
        drawAlarms, drawAppointments, [](QPainter& p) { drawNotes(p); },
        drawNews};
    if (page < 0 || page >= int(glyphs.size()))
        return QPixmap();
    // Drawn anew at 40 px on each call; nothing is cached.
    return glyphPixmap(glyphs[page], 40);
}

QPixmap PageHeaderPicture(int page) {
    // Every page header shows the Home header's picture: a soft band with the house faintly at
    // its right end. The page argument is kept for callers that name their page.
    Q_UNUSED(page);
    constexpr int width = 640, height = 31;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, QColor(255, 255, 255));
    band.setColorAt(0.55, QColor(236, 242, 255));
    band.setColorAt(1, QColor(188, 206, 244));
    // The gradient fills every pixel, so the uninitialised image needs no fill.
    p.fillRect(image.rect(), band);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(0.35);
    // The house glyph at 30 px, 35% opaque, ends 6 px before the right edge (x = 604 on the 640 px
    // band).
    p.drawPixmap(width - 36, 0, glyphPixmap(drawHome, 30));
    p.setOpacity(1);
    p.setPen(QColor(60, 80, 160));
    // A closing line along the last row (y = 30).
    p.drawLine(0, height - 1, width, height - 1);
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap BinderStrip() {
    // One repeat of the binder's edge: the spine, a punched hole and its metal ring.
    constexpr int width = 22, height = 44;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient spine(0, 0, width, 0);
    spine.setColorAt(0, QColor(40, 52, 110));
    spine.setColorAt(0.45, QColor(80, 96, 170));
    // The colour jumps between 45% and 50% of the width, so the dark spine ends in a sharp edge
    // against the white page.
    spine.setColorAt(0.5, QColor(245, 245, 240));
    spine.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(image.rect(), spine);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    // The hole sits at x = 15, half way down.
    p.drawEllipse(QPointF(15, height / 2.0), 3, 3);
    QLinearGradient metal(0, 0, 0, 6);
    metal.setColorAt(0, QColor(250, 250, 252));
    metal.setColorAt(1, QColor(120, 124, 134));
    p.setPen(QPen(QColor(80, 84, 92), 1));
    p.setBrush(metal);
    // The ring runs from x = 1 to 16 across the hole, 6 units tall around the middle.
    p.drawRoundedRect(QRectF(1, height / 2.0 - 3, 15, 6), 3, 3);
    p.end();
    return QPixmap::fromImage(image);
}

QPixmap ListPicture(const QString& resource, const QColor& background) {
    using Draw = void (*)(QPainter&, int);
    // Maps resource names to drawing functions. The int argument is passed through drawn but every
    // entry stores 0 and ignores it.
    static const QHash<QString, std::pair<Draw, int>> pictures = {
        {QStringLiteral("101"),
         {[](QPainter& p, int) { drawSmallNote(p, QColor(246, 37, 37)); }, 0}},
        {QStringLiteral("102"),
         {[](QPainter& p, int) { drawSmallNote(p, QColor(255, 236, 110)); }, 0}},
        {QStringLiteral("103"),
         {[](QPainter& p, int) { drawSmallNote(p, QColor(206, 206, 206)); }, 0}},
        {QStringLiteral("201"),
         {[](QPainter& p, int) { drawSmallTask(p, QColor(220, 20, 20)); }, 0}},
        {QStringLiteral("202"),
         {[](QPainter& p, int) { drawSmallTask(p, QColor(30, 80, 200)); }, 0}},
        {QStringLiteral("203"),
         {[](QPainter& p, int) { drawSmallTask(p, QColor(150, 150, 150)); }, 0}},
        {QStringLiteral("301"), {[](QPainter& p, int) { drawSmallBell(p); }, 0}},
        {QStringLiteral("401"), {[](QPainter& p, int) { drawSmallAppointment(p); }, 0}},
        {QStringLiteral("500"), {[](QPainter& p, int) { drawSmallCheckedTask(p); }, 0}},
        {QStringLiteral("501"), {[](QPainter& p, int) { drawSmallClock(p); }, 0}},
        {QStringLiteral("502"), {[](QPainter& p, int) { drawSmallEnvelope(p); }, 0}},
        {QStringLiteral("503"), {[](QPainter& p, int) { drawSmallProgram(p); }, 0}},
        {QStringLiteral("STATE_UNCHECK2"), {[](QPainter& p, int) { drawCheckBox(p, false); }, 0}},
        {QStringLiteral("STATE_CHECK2"), {[](QPainter& p, int) { drawCheckBox(p, true); }, 0}},
        {QStringLiteral("TREE_PLUS"), {[](QPainter& p, int) { drawTreeSign(p, 1); }, 0}},
        {QStringLiteral("TREE_MINUS"), {[](QPainter& p, int) { drawTreeSign(p, -1); }, 0}},
        {QStringLiteral("TREE_EMPTY"), {[](QPainter& p, int) { drawTreeSign(p, 0); }, 0}},
    };
    // Upper-casing makes the lookup case-insensitive, so "tree_plus" finds "TREE_PLUS"; an unknown
    // name gives a null pixmap.
    const auto found = pictures.constFind(resource.toUpper());
    if (found == pictures.constEnd())
        return QPixmap();
    // Drawn fresh on every call at 16 x 16 over the given background.
    return drawn(16, 16, background, found->first, found->second);
}

QList<QPixmap> ListPictureSet(int set, const QColor& background) {
    // Five fixed lists of names; a list's order is the order of the pixmaps returned. Notes
    // 101..103 also appear in set 1 at positions 2 to 4.
    static const QStringList sets[] = {
        {"101", "102", "103"},
        {"301", "401", "101", "102", "103", "500", "501", "502", "503"},
        {"201", "202", "203"},
        {"STATE_UNCHECK2", "STATE_CHECK2"},
        {"TREE_PLUS", "TREE_MINUS", "TREE_EMPTY"},
    };
    QList<QPixmap> pictures;
    // Set numbers outside 0..4 return an empty list.
    if (set < 0 || set >= int(std::size(sets)))
        return pictures;
    for (const QString& resource : sets[set])
        pictures.append(ListPicture(resource, background));
    return pictures;
}

QIcon ProgramIcon() {
    return iconOf(drawProgramIcon);
}

QIcon TrayIcon() {
    // The tray asks for the small sizes only.
    QIcon icon;
    // Stops at 64 px, where ProgramIcon goes up to 256.
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(glyphPixmap(drawProgramIcon, size));
    return icon;
}

} // namespace Artwork
