/*
 * Lists the kept copies in a modal dialog and answers with the position of the one picked. Rows
 * are added in the order they are passed in, without sorting, so a row number is also an index
 * into the caller's list. Choosing fills the rows, runs the dialog and reads the current row once
 * it has closed, with Restore enabled only while a row is current.
 */
#include "frmRecover.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmRecover::frmRecover(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecover"));
    setWindowTitle(tr("Recover Unsaved Work"));

    auto *label = new QLabel(tr("Unsaved work that was &kept:"), this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstCopies"));
    m_list->setAccessibleName(tr("Unsaved work that was kept"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({tr("Palette"), tr("Kept"), tr("Entries changed")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    label->setBuddy(m_list);

    auto *buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("cmdRestore"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row ends the dialog as Accepted, just as Restore does, so choose() needs no
    // separate case for it.
    connect(m_list, &QTreeWidget::itemActivated, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { m_restore->setEnabled(chosen() >= 0); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(560, 280);
}

void frmRecover::setCopies(const QList<KeptCopy> &copies)
{
    m_list->clear();
    for (const KeptCopy &copy : copies) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0,
                      copy.palette.isEmpty() ? tr("Untitled palette")
                                             : QDir::toNativeSeparators(copy.palette));
        item->setToolTip(0, item->text(0));
        item->setText(1, copy.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // A negative count stands for a file that could not be compared: -1 gives the words, while
        // 0 is a real count and shows as "0".
        item->setText(2,
                      copy.changedEntries < 0 ? tr("file cannot be read")
                                              : QString::number(copy.changedEntries));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Starts at 1 because column 0 stretches over whatever width the fitted columns leave.
    for (int c = 1; c < m_list->columnCount(); ++c)
        m_list->resizeColumnToContents(c);
    // With no copies topLevelItem(0) is null, so no row is current, chosen() gives -1 and Restore
    // is disabled below.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    m_restore->setEnabled(chosen() >= 0);
    m_list->setFocus();
}

int frmRecover::chosen() const
{
    return m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
}

int frmRecover::choose(const QList<KeptCopy> &copies)
{
    setCopies(copies);
    // The rows outlive the closing of the dialog, so the choice can still be read here; cancelling
    // gives -1 even with a row selected.
    return exec() == QDialog::Accepted ? chosen() : -1;
}
