#pragma once

#include "editors/EntryCommands.h"

#include <QDialog>

class QRadioButton;

// Gradient...: spreads a ramp from the first to the last selected entry, mixed in RGB, HSL or OKLab.
// Each choice is previewed at once (previewed is emitted with the palette as it would become); OK
// leaves the command to the caller, which writes it as one step.
class frmGradient : public QDialog
{
    Q_OBJECT

public:
    frmGradient(const Palette &palette, const QList<int> &indexes, QWidget *parent = nullptr);

    EntryCommands::Space space() const;
    void setSpace(EntryCommands::Space space);
    // The palette with the gradient, as the preview shows it.
    Palette result() const;

signals:
    void previewed(const Palette &palette);

private:
    void update();

    Palette m_palette;
    QList<int> m_indexes;
    QRadioButton *m_buttons[3] = {};
};
