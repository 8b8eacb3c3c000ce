#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

// The list colour chooser of the Options dialog: a first (background) and a second (text)
// colour, each picked on its own button through the colour dialog.
class OptionsColorSelector : public QWidget {
    Q_OBJECT
public:
    explicit OptionsColorSelector(QWidget* parent = nullptr);

    QColor FirstColor() const { return m_first; }
    QColor SecondColor() const { return m_second; }
    void SetColors(const QColor& first, const QColor& second);

signals:
    void ColorsChanged();

private:
    void ChooseColor(QColor& color, const QString& title);
    void ShowColors();

    QPushButton* m_firstButton = nullptr;
    QPushButton* m_secondButton = nullptr;
    QColor m_first = Qt::white;
    QColor m_second = Qt::black;
};
