#include "shell/ui/HelpContext.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>

namespace HelpContext {

void Set(QObject* object, int context) {
    object->setProperty("helpContext", context);
}

int Of(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->currentWidget()) {
            const int page = tabs->currentWidget()->property("helpContext").toInt();
            if (page > 0)
                return page;
        }
        const int own = w->property("helpContext").toInt();
        if (own > 0)
            return own;
        // A sub-menu's parent is the menu it hangs from; a pop-up menu may have no parent at all.
        if (auto* menu = qobject_cast<QMenu*>(w); menu && !menu->parentWidget())
            return 0;
    }
    return 0;
}

int OfKeyPress(QObject* receiver) {
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = qobject_cast<QWidget*>(receiver);
    if (!target)
        return -1;
    // Focus on a window itself says little: what the mouse points at says more.
    if (target->isWindow()) {
        QWidget* pointed = QApplication::widgetAt(QCursor::pos());
        if (pointed && pointed->window() == target)
            target = pointed;
    }
    return Of(target);
}

} // namespace HelpContext
