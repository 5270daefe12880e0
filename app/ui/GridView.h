#pragma once

#include "document/GridModel.h"

#include <QTableView>

// The palette grid on screen: shows a GridModel with its fixed header row and fixed columns, keeps
// the view's current cell and the model's Row and Col together, and raises the grid's key events.
// Navigation keys are the grid's own; every other key goes to the host as KeyDown and KeyPress, and
// the host may hand back navigation keys to be handled afterwards, as if typed.
class EntrySelection;

class GridView : public QTableView
{
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);

    void setGridModel(GridModel *model);
    GridModel *gridModel() const { return m_model; }
    // The board's selection: the index cells of its rows are drawn highlighted.
    void setEntrySelection(EntrySelection *selection);
    EntrySelection *entrySelection() const { return m_selection; }

    // Queues navigation keys so they are handled after the current key event, as if typed.
    void feedKeys(const QList<GridModel::NavKey> &keys);

    // Rows a page key moves: the rows that fit in the view.
    int pageRows() const;

    // How much wider the columns are than the model's widths, for headings that need more room in
    // the view's font.
    int widthBeyondDesign() const { return m_widthBeyondDesign; }

signals:
    // keyCode is the virtual-key code, shift the mask 1 Shift, 2 Ctrl, 4 Alt.
    void KeyDown(int keyCode, int shift);
    // keyAscii is the character code (8 Backspace, 13 Enter, '0'..'9', ...).
    void KeyPress(int keyAscii);
    void DblClick();
    // The columns took new widths.
    void columnsResized();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dataChanged(const QModelIndex &topLeft,
                     const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncFromModel();
    void applyColumnLayout();
    bool navigationKey(const QKeyEvent *event, GridModel::NavKey *key) const;

    GridModel *m_model = nullptr;
    EntrySelection *m_selection = nullptr;
    bool m_syncing = false;
    int m_widthBeyondDesign = 0;
};
