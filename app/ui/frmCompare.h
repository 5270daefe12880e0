#pragma once

#include "palette/Palette.h"
#include "palette/PaletteDiff.h"

#include <QList>
#include <QWidget>

class PaletteDocument;
class QLabel;
class QPushButton;
class QTableWidget;

// The Compare window: every entry in which the palette being edited differs from another palette
// read from a file, with both colours, and a count. Take Theirs on a row writes the other colour
// into the grid as a typed change would. The list follows the grid: an edit that makes an entry
// match leaves the list, one that makes it differ joins it. Shown beside the main window without
// blocking it. Escape closes it.
class frmCompare : public QWidget
{
    Q_OBJECT

public:
    enum Column {
        ColIndex,
        ColDescription,
        ColOurs,
        ColOurValues,
        ColTheirs,
        ColTheirValues,
        ColTake,
        ColCount
    };

    explicit frmCompare(PaletteDocument &document, QWidget *parent = nullptr);

    // The file dialog's filter: every palette format, then all files.
    static QString fileFilter();

    // Compares with another palette from now on; path names it in the title and the count. count is
    // how many entries the file held: only those are compared or taken.
    void setOther(const Palette &other, const QString &path, int count = Palette::Size);
    const Palette &other() const { return m_other; }
    QString otherPath() const { return m_otherPath; }

    // The differences the list shows, in its order.
    const QList<PaletteDifference> &differences() const { return m_differences; }
    QTableWidget *table() const { return m_table; }
    QLabel *countLabel() const { return m_count; }
    // The Take Theirs button of a list row.
    QPushButton *takeButton(int listRow) const;
    QPushButton *takeAllButton() const { return m_takeAll; }

    // Writes the other palette's colour of a palette entry into the grid; nothing for an entry the
    // other file does not hold.
    void takeTheirs(int index);
    // Every listed entry takes the other colour, as one change.
    void takeAll();

private:
    void refresh();
    void fillRow(int listRow, const PaletteDifference &difference);

    PaletteDocument &m_document;
    Palette m_other;
    QString m_otherPath;
    int m_otherCount = Palette::Size;
    QList<PaletteDifference> m_differences;
    QPushButton *m_takeAll = nullptr;
    QLabel *m_count = nullptr;
    QTableWidget *m_table = nullptr;
};
