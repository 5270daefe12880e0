#pragma once

#include <QImage>
#include <QWidget>

// Draws a picture at a whole-number zoom, each picture pixel a square of zoom x zoom screen pixels.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget *parent = nullptr);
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
