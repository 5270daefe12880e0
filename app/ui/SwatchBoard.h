#pragma once

#include "palette/Palette.h"

#include <QWidget>

#include <optional>

class ArtUsage;
class EntrySelection;
class PaletteDocument;

// The palette as a 16 x 16 board of swatches, entry i in row i / 16 and column i % 16. The grid's
// current entry is ringed and the selected entries marked. A click makes the entry's row current in
// the grid; Shift and Ctrl clicks, a drag and Shift+arrows select; dragging a selection moves its
// entries (Ctrl copies them). While a dialog previews a change, the board shows its palette.
class SwatchBoard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Side = 16;

    SwatchBoard(PaletteDocument &document, EntrySelection &selection, QWidget *parent = nullptr);

    // A palette shown in place of the grid's, or the grid's again when nothing is given.
    void setPreview(const std::optional<Palette> &palette);
    bool previewing() const { return m_preview.has_value(); }

    // The art's usage shown on the board: entries no picture uses marked with a slash, and the
    // entries the filter leaves out faded; none when null.
    enum class UsageFilter { All, Unused, Used };
    void setUsage(const ArtUsage *usage);
    void setUsageFilter(UsageFilter filter);
    UsageFilter usageFilter() const { return m_filter; }
    // What hovering shows with usage: "Entry 37: used by 12 pictures, 4,310 pixels". Empty without.
    QString usageText(int index) const;
    // Whether an entry is left out by the filter.
    bool filteredOut(int index) const;

    // The entry under a point of the widget, or -1.
    int entryAt(const QPoint &point) const;
    // The square an entry fills.
    QRect cellRect(int index) const;
    // What hovering over an entry shows: "Entry 37: 12, 200, 45 (#0cc82d) - description".
    QString entryText(int index) const;
    // What a screen reader says for an entry: "Entry 37: 12, 200, 45, Sea foam".
    QString spokenText(int index) const;
    bool isSelected(int index) const;
    // The grid's current entry, ringed on the board; -1 outside the palette.
    int currentEntry() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void makeCurrent(int index);
    PaletteEntry colourOf(int index) const;
    int cellSize() const;
    QPoint origin() const;

    PaletteDocument &m_document;
    EntrySelection &m_selection;
    std::optional<Palette> m_preview;
    const ArtUsage *m_usage = nullptr;
    UsageFilter m_filter = UsageFilter::All;
    Palette m_shown; // the grid's colours, kept in step with its changes
    // A press on a selected entry may become a move: where it started and where it is now.
    int m_pressEntry = -1;
    int m_dropEntry = -1;
    bool m_moving = false;
    bool m_extending = false;
    bool m_toggled = false; // a Ctrl press that added its entry: its release must not take it out
};
