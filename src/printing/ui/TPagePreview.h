#pragma once

#include <QScrollArea>

class TPagePrinter;

// Shows the page printer's current page at a zoom: 100 % is the page's real size on this
// screen. The fitting zooms follow the window when it is resized.
class TPagePreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 1000;

    explicit TPagePreview(TPagePrinter& printer, QWidget* parent = nullptr);

    int ZoomPercent() const { return m_zoom; }
    // Clamped to MinZoom..MaxZoom; ends any fitting.
    void SetZoomPercent(int percent);
    void FitWidth();
    void FitHeight();
    void FitPage();
    // True while one of the fittings is on: the zoom then follows the window's size.
    bool IsFitting() const { return m_fit != Fit::None; }

    // The widget the page is painted on and the page's place in it, for pictures of the preview.
    QWidget* PageWidget() const;
    QRect PageRect() const;

signals:
    void ZoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Fit { None, Width, Height, Page };
    class PageView;

    double pixelsPerInch() const;
    void applyFit();
    void setZoom(int percent);
    void relayout();

    TPagePrinter& m_printer;
    PageView* m_view;
    int m_zoom = 100;
    Fit m_fit = Fit::None;
};
