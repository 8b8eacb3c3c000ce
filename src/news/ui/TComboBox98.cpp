#include "news/ui/TComboBox98.h"

#include <QTimer>

TComboBox98::TComboBox98(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_listClosing)
            return;
        m_listClosing = false;
        emit ItemChosen(index);
    });
}

void TComboBox98::hidePopup() {
    m_listClosing = true;
    QComboBox::hidePopup();
    // Closed without a choice (Escape, a click elsewhere): nothing follows.
    QTimer::singleShot(0, this, [this] { m_listClosing = false; });
}
