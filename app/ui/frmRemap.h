#pragma once

#include "editors/BackgroundWork.h"
#include "editors/Remap.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <optional>

class Dialogs;
class PaletteDocument;
class PictureCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSettings;
class QSlider;
class QSpinBox;
class QTimer;

// The Remap Picture window: a picture of any colours beside its remapped form, in which every pixel
// takes an allowed palette entry, redrawn as the settings or the palette change. Every remap runs on
// a worker thread, the newest settings winning; the window shows the last one finished meanwhile.
// Save writes the remapped picture as an 8-bit indexed PNG or BMP whose colour table is the palette.
// Escape closes it.
class frmRemap : public QWidget
{
    Q_OBJECT

public:
    // settings: where the allowed entries are remembered between runs.
    frmRemap(PaletteDocument &document, Dialogs &dialogs, QSettings &settings, QWidget *parent = nullptr);
    ~frmRemap() override;

    // Asks for a picture and starts opening it (see openPicture); false when cancelled.
    bool choosePicture();
    // Starts reading a picture file on the worker; once it is in, the window shows it and remaps it
    // (remapShown), or says why it cannot be read and keeps what it showed (pictureRefused). False
    // while a Save As waits.
    bool openPicture(const QString &path);
    // Asks for a file name and writes the remapped picture for the settings and palette as they are
    // now, waiting for that remap where it is still being made; false when cancelled or failed.
    bool saveAs();

    // The settings as the window's controls hold them; the error is set when the entries box cannot
    // be read.
    Remap::Options options(QString *error = nullptr) const;
    // Starts the remap for the settings as they are, without waiting for the controls to settle.
    void remapNow();
    // A remap is being made whose result is not shown yet.
    bool busy() const { return m_work.busy(); }
    // Stops the remap being made; the picture shown stays.
    void cancelRemap();

    void setZoom(int zoom);
    int zoom() const;

    QString picturePath() const { return m_path; }
    const QImage &original() const { return m_original; }
    // The remapped picture's indices as last shown, with the palette as its colour table.
    const QImage &remapped() const { return m_indices; }
    QLabel *differenceLine() const { return m_difference; }
    // The line saying what is being made, or why the settings cannot be used.
    QLabel *statusLine() const { return m_status; }
    // The worker, for benchmarks that wait for it.
    BackgroundWork &work() { return m_work; }

signals:
    // A remap has finished and is shown.
    void remapShown();
    // A picture asked for could not be read; the user has been told why.
    void pictureRefused();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    // What a remap is made of: the settings and the palette's colours.
    struct Request
    {
        Remap::Options options;
        Palette palette;
        bool operator==(const Request &other) const;
    };

    // The request the controls and the grid make now; nothing, with the reason, when they make none.
    std::optional<Request> currentRequest(QString *error) const;
    void request();
    void pictureRead(const QString &path, const Remap::PictureRead &read);
    void showResult(const Request &made, const QImage &indices, const QImage &shown, const QString &line);
    void showFailure(const Request &made, const QString &error);
    void settingsChanged();
    void rememberSettings();
    void updateProgress();
    void setStatus(const QString &text);
    QString chooseSaveName();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    QSettings &m_settings;
    QString m_path;
    QImage m_original;
    QImage m_indices;
    QImage m_shown;                          // m_indices drawn in colour for the canvas
    std::optional<Request> m_shownRequest;   // what m_indices was made of
    std::optional<Request> m_runningRequest; // what the worker is making
    std::optional<Request> m_failedRequest;  // the last request the remap refused, with its reason
    QString m_failure;
    bool m_reading = false;  // a picture is being read on the worker
    bool m_saving = false;   // Save As is waiting: new requests wait until it has written
    bool m_deferred = false; // a request came in meanwhile

    QLineEdit *m_entries = nullptr;
    QCheckBox *m_withoutTribes = nullptr;
    QComboBox *m_metric = nullptr;
    QComboBox *m_dither = nullptr;
    QSlider *m_strength = nullptr;
    QLabel *m_strengthValue = nullptr;
    QSpinBox *m_transparent = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_difference = nullptr;
    QScrollArea *m_originalScroll = nullptr;
    QScrollArea *m_remappedScroll = nullptr;
    PictureCanvas *m_originalCanvas = nullptr;
    PictureCanvas *m_remappedCanvas = nullptr;
    QTimer *m_timer = nullptr;
    QTimer *m_progressTimer = nullptr;
    // Last, so it is gone (its worker stopped) before anything its results are delivered to.
    BackgroundWork m_work;
};
