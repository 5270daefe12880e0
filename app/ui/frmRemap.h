#pragma once

#include "editors/Remap.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>

class Dialogs;
class PaletteDocument;
class PictureCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QSlider;
class QSpinBox;
class QTimer;

// The Remap Picture window: a picture of any colours beside its remapped form, in which every pixel
// takes an allowed palette entry, redrawn as the settings or the palette change. Save writes the
// remapped picture as an 8-bit indexed PNG or BMP whose colour table is the palette.
class frmRemap : public QWidget
{
    Q_OBJECT

public:
    // settings: where the allowed entries are remembered between runs.
    frmRemap(PaletteDocument &document, Dialogs &dialogs, QSettings &settings, QWidget *parent = nullptr);
    ~frmRemap() override;

    // Asks for a picture and shows it; false when cancelled or refused (the user has been told why).
    bool choosePicture();
    // Shows a picture file; false with a message when it cannot be read.
    bool openPicture(const QString &path);
    // Asks for a file name and writes the remapped picture; false when cancelled or failed.
    bool saveAs();
    // Writes the picture remapped with the window's settings and the palette as it is now.
    QString saveTo(const QString &path);

    // The settings as the window's controls hold them; the error is set when the entries box cannot
    // be read.
    Remap::Options options(QString *error = nullptr) const;
    // Remaps now, without waiting for the controls to settle; a large picture is otherwise remapped
    // on a worker thread.
    void remapNow();

    QString picturePath() const { return m_path; }
    const QImage &original() const { return m_original; }
    // The remapped picture's indices as last shown, with the palette as its colour table.
    const QImage &remapped() const { return m_indices; }
    QLabel *differenceLine() const { return m_difference; }

private:
    void scheduleRemap();
    void showResult(const QImage &indices, const QString &line);
    void settingsChanged();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    QSettings &m_settings;
    QString m_path;
    QImage m_original;
    QImage m_indices;
    QImage m_shown; // m_indices drawn in colour for the canvas
    int m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel; // of the remap running on the worker thread

    QLineEdit *m_entries = nullptr;
    QCheckBox *m_withoutTribes = nullptr;
    QComboBox *m_metric = nullptr;
    QComboBox *m_dither = nullptr;
    QSlider *m_strength = nullptr;
    QSpinBox *m_transparent = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_difference = nullptr;
    PictureCanvas *m_originalCanvas = nullptr;
    PictureCanvas *m_remappedCanvas = nullptr;
    QTimer *m_timer = nullptr;
};
