#pragma once

#include "editors/EntryCommands.h"

#include <QDialog>

class QSlider;
class QSpinBox;

// Adjust...: hue, saturation, lightness, brightness and contrast of the selected entries, each on a
// slider with a number box. Every change is previewed at once; OK leaves the command to the caller,
// which writes it as one step.
class frmAdjust : public QDialog
{
    Q_OBJECT

public:
    enum Control { Hue, Saturation, Lightness, Brightness, Contrast, ControlCount };

    frmAdjust(const Palette &palette, const QList<int> &indexes, QWidget *parent = nullptr);

    EntryCommands::Adjustment adjustment() const;
    QSlider *slider(Control control) const { return m_sliders[control]; }
    QSpinBox *box(Control control) const { return m_boxes[control]; }
    Palette result() const;

signals:
    void previewed(const Palette &palette);

private:
    Palette m_palette;
    QList<int> m_indexes;
    QSlider *m_sliders[ControlCount] = {};
    QSpinBox *m_boxes[ControlCount] = {};
};
