#pragma once

#include "document/PaletteDocument.h"

#include <QDialog>

class Dialogs;
class QLineEdit;

// Edit, Entries, Colours from Picture: a picture and a range of entries; OK fills the range with the
// colours that best represent the picture, as one step the history can take back.
class frmColoursFromPicture : public QDialog
{
    Q_OBJECT

public:
    // range: the entries offered ("128..191"), empty for none.
    frmColoursFromPicture(PaletteDocument &document,
                          Dialogs &dialogs,
                          const QString &range = {},
                          QWidget *parent = nullptr);

    QLineEdit *pictureBox() const { return m_picture; }
    QLineEdit *rangeBox() const { return m_range; }

    // Reads the picture, finds its colours and writes them into the range through the document; false
    // with a message when something cannot be used, and then nothing changes.
    bool apply();

    void accept() override;

private:
    void browse();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    QLineEdit *m_picture = nullptr;
    QLineEdit *m_range = nullptr;
};
