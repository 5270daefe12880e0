#include "HistoryDock.h"

#include "document/PaletteDocument.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QUndoStack>

HistoryModel::HistoryModel(QUndoStack &stack, QObject *parent)
    : QAbstractListModel(parent)
    , m_stack(stack)
{
    remember();
    connect(&m_stack, &QUndoStack::indexChanged, this, &HistoryModel::stackChanged);
    connect(&m_stack, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_steps = 0;
        m_index = 0;
        m_current = m_next = {};
        endResetModel();
    });
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_steps + 1;
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() > m_steps || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return index.row() == 0 ? m_origin : m_stack.text(index.row() - 1);
}

void HistoryModel::setOrigin(const QString &text)
{
    m_origin = text;
    emit dataChanged(this->index(0), this->index(0));
}

void HistoryModel::restart()
{
    beginResetModel();
    remember();
    endResetModel();
    emit currentLineChanged(m_index);
}

HistoryModel::Line HistoryModel::line(int line) const
{
    if (line < 1 || line > m_stack.count())
        return {};
    return {m_stack.command(line - 1), m_stack.text(line - 1)};
}

void HistoryModel::remember()
{
    m_steps = m_stack.count();
    m_index = m_stack.index();
    m_current = line(m_index);
    m_next = line(m_index + 1);
}

void HistoryModel::stackChanged(int index)
{
    // QUndoStack says only where its index went. Stepping moves the current line and changes none;
    // a push leaves the index at the top, having dropped the steps that were ahead and added a step or
    // merged into the one at the index. A line changed is told to the view only when it did change:
    // the view measures every line again on any change.
    const int steps = m_stack.count();
    const int before = m_steps;
    if (steps < m_steps) {
        beginRemoveRows({}, steps + 1, m_steps);
        m_steps = steps;
        endRemoveRows();
    } else if (steps > m_steps) {
        beginInsertRows({}, m_steps + 1, steps);
        m_steps = steps;
        endInsertRows();
    }
    if (index == steps && index > 0 && index <= before) {
        const Line now = line(index);
        const Line *was = index == m_index ? &m_current : index == m_index + 1 ? &m_next : nullptr;
        if (!was || was->command != now.command || was->text != now.text)
            emit dataChanged(this->index(index), this->index(index));
    }
    remember();
    emit currentLineChanged(index);
}

HistoryDock::HistoryDock(PaletteDocument &document, QWidget *parent)
    : QDockWidget(tr("History"), parent)
    , m_document(document)
    , m_model(new HistoryModel(document.history(), this))
    , m_view(new QListView(this))
{
    setObjectName(QStringLiteral("historyDock"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_view->setObjectName(QStringLiteral("historyView"));
    m_view->setAccessibleName(tr("History"));
    // Every line is one line of text: the view need not measure 100,000 of them to lay them out.
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setModel(m_model);
    m_model->setOrigin(document.historyOrigin());
    connect(&document, &PaletteDocument::historyStarted, this, [this] {
        m_model->setOrigin(m_document.historyOrigin());
        m_model->restart();
    });
    connect(&document, &PaletteDocument::historyTrimmed, m_model, &HistoryModel::restart);
    connect(m_model, &HistoryModel::currentLineChanged, this, &HistoryDock::showCurrent);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &HistoryDock::lineChosen);
    setWidget(m_view);
    showCurrent(document.history().index());
}

void HistoryDock::showCurrent(int line)
{
    m_moving = true;
    m_view->selectionModel()->setCurrentIndex(m_model->index(line), QItemSelectionModel::ClearAndSelect);
    m_moving = false;
}

void HistoryDock::lineChosen(const QModelIndex &current)
{
    if (m_moving || !current.isValid())
        return;
    m_document.history().setIndex(current.row());
}
