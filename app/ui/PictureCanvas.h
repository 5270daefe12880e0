#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>

class QComboBox;
class QLabel;
class QScrollArea;

// Draws a picture at a whole-number zoom, each picture pixel a square of zoom x zoom screen pixels.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::array<int, 4> Zooms = {1, 2, 4, 8};

    explicit PictureCanvas(QWidget *parent = nullptr);

    // The Zoom box of a window that shows pictures: "&Zoom:" (given back in label) and 1x to 8x,
    // each item's data its zoom; choosing one calls setZoom.
    static QComboBox *zoomBox(QWidget *parent, QLabel *&label, const std::function<void(int)> &setZoom);
    // Sets such a box to zoom; false when it offers no such zoom.
    static bool showZoom(QComboBox *box, int zoom);
    // Zooms the canvases, the first shown in scroll, keeping the middle of what shows in the middle.
    static void zoomAround(QScrollArea &scroll, std::initializer_list<PictureCanvas *> canvases, int zoom);
    void setImage(const QImage *image);
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *m_image = nullptr;
    int m_zoom = 1;
};
