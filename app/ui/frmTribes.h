#pragma once

#include "editors/TribeEditor.h"

#include <QColor>
#include <QDialog>
#include <QList>

#include <array>
#include <memory>

class Dialogs;
class PaletteDocument;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Edit Tribe Colours dialog: recolours the four tribes' eight-shade ramps with a live preview on
// a sample picture, and writes them into the palette on OK. Modal; OK and Cancel (or Esc) are the
// only ways out. The window routes its events to a TribeEditor and shows what it reports.
//
// Arrays of like controls carry their index in their object names: "shpShade(0)".."shpShade(7)",
// "lblColour(0)".."(2)", "imgOriginalColour(0)".."(3)", "imgBasicColour(0)".."(11)".
class frmTribes : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 401;  // 6015 twips
    static constexpr int ClientHeight = 280; // 4200 twips

    frmTribes(PaletteDocument &document, Dialogs &dialogs, QWidget *parent = nullptr);
    ~frmTribes() override;

    // False when the swatch controls could not be created; the user has been told, and the dialog
    // must not be shown.
    bool loaded() const { return m_loaded; }

    TribeEditor &editor() { return *m_editor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A new colour scheme recolours the red, green and blue labels.
    void changeEvent(QEvent *event) override;

private slots:
    // The Click of any of the swatches; which one is told by the sender.
    void swatchClick();

private:
    bool createSwatches();
    void buildWindow();
    void connectEditor();
    // Names for screen readers and the keyboard's way through the dialog.
    void makeAccessible();
    void showStrip();
    void showPreview();
    void colourLabels();
    void writeBox(TribeEditor::Box box, const QString &text);
    void OKButton_Click();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    std::unique_ptr<TribeEditor> m_editor;
    bool m_loaded = false;

    QPushButton *m_cmdColour = nullptr;
    std::array<QFrame *, TribeEditor::ShadeCount> m_shpShade{};
    QLabel *m_picSample = nullptr;
    QLabel *m_picOriginal = nullptr;
    QGroupBox *m_fraChangeColour = nullptr;
    QGroupBox *m_fraOriginalColours = nullptr;
    QGroupBox *m_fraColourPalette = nullptr;
    std::array<QLineEdit *, 3> m_boxes{}; // txtRed, txtGreen, txtBlue
    struct ColourLabel
    {
        QLabel *label = nullptr;
        QColor designed;
    };
    std::array<ColourLabel, 3> m_colourLabels{}; // lblColour(0), (2), (1): red, green, blue
    QWidget *m_imgColour = nullptr;
    QList<QWidget *> m_imgOriginalColour;
    QList<QWidget *> m_imgBasicColour;
};
