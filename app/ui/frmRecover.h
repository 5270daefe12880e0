#pragma once

#include "storage/UnsavedWork.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;

// File, Recover Unsaved Work...: the copies of unsaved work that were kept, newest first, each with
// the palette it came from, when it was kept and how many entries differ from that palette's file.
// Restore (or a double click) restores the chosen copy.
class frmRecover
    : public QDialog
    , public RecoveryChooser
{
    Q_OBJECT

public:
    explicit frmRecover(QWidget *parent = nullptr);

    // Fills the list; the newest copy is chosen.
    void setCopies(const QList<KeptCopy> &copies);
    // The list row chosen, -1 when none.
    int chosen() const;
    QTreeWidget *list() const { return m_list; }

    // Shows the list modally; the index of the copy to restore, -1 when cancelled.
    int choose(const QList<KeptCopy> &copies) override;

private:
    QTreeWidget *m_list = nullptr;
    QPushButton *m_restore = nullptr;
};
