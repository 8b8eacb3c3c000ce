#include "GlimmetArtwork.h"
#include "GlimmetStart.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Without a note file there is nothing to do: end before even reaching the display.
    if (argc < 2)
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(glimmet::kApplicationTitle));
    QApplication::setWindowIcon(glimmet::NoteIcon(glimmet::NoteKind::Normal));
    const auto window = glimmet::StartGlimmet(QApplication::arguments().mid(1));
    if (!window)
        return 0;
    return app.exec();
}
