// Compiled against the core library's include paths only: it must fail, because the core links
// no Qt Widgets.
#include <QWidget>

int probe() { return sizeof(QWidget); }
