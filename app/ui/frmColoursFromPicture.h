#pragma once

#include "document/PaletteDocument.h"
#include "editors/BackgroundWork.h"
#include "palette/EntryRange.h"

#include <QDialog>

class Dialogs;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;

// Edit, Entries, Colours from Picture: a picture and the entries to fill; OK fills them with the
// colours that best represent the picture, as one step the history can take back. The picture is
// read and quantized on a worker thread; the dialog closes when the colours are in.
class frmColoursFromPicture : public QDialog
{
    Q_OBJECT

public:
    // range: the entries offered, as a text of entries ("0..215, 248..255"); empty for none.
    frmColoursFromPicture(PaletteDocument &document,
                          Dialogs &dialogs,
                          const QString &range = {},
                          QWidget *parent = nullptr);

    QLineEdit *pictureBox() const { return m_picture; }
    QLineEdit *rangeBox() const { return m_range; }
    // Says what the entries box holds, or why it cannot be taken.
    QLabel *rangeLine() const { return m_rangeLine; }

    // Starts finding the picture's colours for the entries; false with a message when the boxes
    // cannot be used, and then nothing changes. A second start while one runs replaces it.
    bool apply();
    // The colours are being found.
    bool busy() const { return m_work.busy(); }

    void accept() override;
    void reject() override;

signals:
    // The colours were found and written, or finding them failed (the user has been told why).
    void applied(bool ok);

private:
    void browse();
    void rangeEdited();
    void updateProgress();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    QLineEdit *m_picture = nullptr;
    QLineEdit *m_range = nullptr;
    QLabel *m_rangeLine = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QTimer *m_progressTimer = nullptr;
    // Last, so its worker has stopped before the rest is gone.
    BackgroundWork m_work;
};
