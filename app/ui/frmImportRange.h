#pragma once

#include <QDialog>

#include <optional>
#include <utility>

class QSpinBox;

// Edit, Entries, Import into Entries: asks which entries a palette file's colours go into, from and
// to, each 0 to 255, starting on what the selection suggests.
class frmImportRange : public QDialog
{
    Q_OBJECT

public:
    frmImportRange(int from, int to, QWidget *parent = nullptr);

    // The entries chosen, lowest first; nothing when the user cancelled.
    static std::optional<std::pair<int, int>> ask(int from, int to, QWidget *parent);

private:
    QSpinBox *m_first = nullptr;
    QSpinBox *m_last = nullptr;
};
