#pragma once

#include "editors/ReplaceBoxes.h"

#include <QWidget>

#include <array>

class Dialogs;
class PaletteDocument;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Replace window: finds palette rows by their RGB or HSL values over a range of palette indices
// and replaces some or all of those values. A small tool window beside the main window, shown without
// blocking it; there is one for the run, and Cancel or the close box only hide it, so it comes back
// with the texts and mode the user left.
//
// Every box is corrected when it loses the focus and when Enter is pressed in it; the boxes never
// filter keys while being typed in.
class frmReplace : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignClientWidth = 438;  // 6570 twips
    static constexpr int DesignClientHeight = 136; // 2040 twips
    static constexpr int DesignLeft = 184;         // 2760 twips from the screen's left
    static constexpr int DesignTop = 242;          // 3630 twips from the screen's top

    frmReplace(PaletteDocument &document, Dialogs &dialogs, QWidget *parent = nullptr);
    ~frmReplace() override;

    // Shows the window and brings it to the front; the first time at its design place with the focus
    // in the first box, later where the user left it.
    void showWindow();

    // The mode and the fourteen texts as they stand.
    ReplaceBoxes::State state() const;

    // Click handlers.
    void Option_RGB_Click();
    void Option_HSL_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addBox(QWidget *parent, const QString &name, const QString &text, int left, int top);
    void nameForAssistiveTechnology(QLabel *fromLabel, QLabel *toLabel);
    void setModeEnabled(bool rgb);
    // Corrects one box as when it is left; a row box may also correct To_Row.
    void validateBox(QLineEdit *box);

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    QGroupBox *m_frame = nullptr;
    QRadioButton *m_optionRgb = nullptr;
    QRadioButton *m_optionHsl = nullptr;
    std::array<QLineEdit *, ReplaceBoxes::ChannelCount> m_find{};
    std::array<QLineEdit *, ReplaceBoxes::ChannelCount> m_with{};
    QLineEdit *m_fromRow = nullptr;
    QLineEdit *m_toRow = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_placed = false;
};
