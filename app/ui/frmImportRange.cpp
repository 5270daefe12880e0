/*
 * Asks for a range of palette entries in a modal dialog. The static ask() keeps the dialog on its
 * own stack and reads both boxes before it goes.
 */
#include "frmImportRange.h"

#include "document/PaletteDocument.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

frmImportRange::frmImportRange(int from, int to, QWidget *parent)
    : QDialog(parent)
    , m_first(new QSpinBox(this))
    , m_last(new QSpinBox(this))
{
    setObjectName(QStringLiteral("frmImportRange"));
    setWindowTitle(tr("Import into Entries"));
    auto *layout = new QFormLayout(this);
    m_first->setObjectName(QStringLiteral("txtFrom"));
    m_last->setObjectName(QStringLiteral("txtTo"));
    // Set before the values: a spin box starts with 0 to 99, so 200 given earlier would be cut to
    // 99.
    for (QSpinBox *box : {m_first, m_last})
        box->setRange(0, PaletteDocument::PaletteRows - 1);
    m_first->setValue(from);
    m_last->setValue(to);
    m_first->setAccessibleName(tr("First entry"));
    m_last->setAccessibleName(tr("Last entry"));
    layout->addRow(tr("&From entry:"), m_first);
    layout->addRow(tr("&To entry:"), m_last);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

std::optional<std::pair<int, int>> frmImportRange::ask(int from, int to, QWidget *parent)
{
    frmImportRange dialog(from, to, parent);
    // Escape and closing the window count as Cancel too.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const int first = dialog.m_first->value();
    const int last = dialog.m_last->value();
    // Neither box limits the other: 40 and 16 come back as 16 and 40, equal numbers as one entry.
    return std::pair{std::min(first, last), std::max(first, last)};
}
