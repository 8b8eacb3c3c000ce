#pragma once

#include <QComboBox>

// The address box: an editable combo box whose ItemChosen says that the user chose an entry
// from its drop-down list (a click or Enter there). QComboBox's own activated() also fires when
// the edit loses focus holding the text of another entry, which is no choice of the user's.
class TComboBox98 : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox98(QWidget* parent = nullptr);

    void hidePopup() override;

signals:
    void ItemChosen(int index);

private:
    // Set while the list closes: a choice from the list closes it just before it activates.
    bool m_listClosing = false;
};
