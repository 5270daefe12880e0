#pragma once

#include "colour/ColourVision.h"
#include "editors/PicturePreview.h"
#include "palette/Palette.h"

#include <QWidget>

#include <memory>
#include <optional>

class Dialogs;
class PaletteDocument;
class PictureCanvas;
class QComboBox;
class QLabel;
class QScrollArea;

// The Preview window: an 8-bit indexed picture drawn through the palette being edited, pixel value i
// in entry i's colour, redrawn at once as the grid changes. Zoom 1x to 8x, a choice of colour vision,
// and a line saying whether the four tribes' base colours stay apart for every kind of vision.
// Escape closes it.
class frmPreview : public QWidget
{
    Q_OBJECT

public:
    frmPreview(PaletteDocument &document, Dialogs &dialogs, QWidget *parent = nullptr);
    ~frmPreview() override;

    // Asks for a picture and shows it; false when the user cancelled or the file could not be used
    // (the user has been told why), and the window then keeps what it showed.
    bool choosePicture();
    // Shows a picture file; false with a message when it cannot be read or has no palette indices.
    bool openPicture(const QString &path);

    void setZoom(int zoom);
    void setVision(ColourVision::Vision vision);
    ColourVision::Vision vision() const { return m_vision; }

    // A palette the picture is drawn through in place of the grid's, while a dialog previews a change;
    // the grid's again when nothing is given.
    void setPreviewPalette(const std::optional<Palette> &palette);

    QString picturePath() const { return m_path; }
    // The picture as drawn now, or null before one is open.
    QImage picture() const;
    PictureCanvas *canvas() const { return m_canvas; }
    QLabel *tribeLine() const { return m_tribes; }

private:
    void gridChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void recolourAll();
    void recolourEntry(int index);
    void updateTribeLine();

    PaletteEntry colourOf(int index) const;

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    std::optional<Palette> m_previewPalette;
    std::unique_ptr<PicturePreview> m_preview;
    QString m_path;
    ColourVision::Vision m_vision = ColourVision::Vision::Normal;

    QComboBox *m_zoomBox = nullptr;
    QComboBox *m_visionBox = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_tribes = nullptr;
    QScrollArea *m_scroll = nullptr;
    PictureCanvas *m_canvas = nullptr;
};
