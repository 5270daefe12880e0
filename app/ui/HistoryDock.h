#pragma once

#include <QAbstractListModel>
#include <QDockWidget>

class PaletteDocument;
class QListView;
class QUndoCommand;
class QUndoStack;

// The lines of the History window: the palette as it was opened or made, then one line per step of
// the document's history. Unlike a model that is rebuilt on every change, a step backward or forward
// only moves the current line, and a new step adds or removes only the lines it touches, so a long
// history costs the list nothing per step.
class HistoryModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit HistoryModel(QUndoStack &stack, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setOrigin(const QString &text);
    // The stack was replaced as a whole (a new history, its oldest steps dropped): every line anew.
    void restart();

signals:
    // The stack's current step moved to this line.
    void currentLineChanged(int line);

private:
    // What a line showed: its step, and the step's text (a merged step keeps its object).
    struct Line
    {
        const QUndoCommand *command = nullptr;
        QString text;
    };
    Line line(int line) const;
    void remember();
    void stackChanged(int index);

    QUndoStack &m_stack;
    QString m_origin;
    int m_steps = 0;
    int m_index = 0;
    Line m_current; // the line at the index
    Line m_next;    // the line after it
};

// View, History: a dock (floating until docked) listing the history; choosing a line goes there.
class HistoryDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit HistoryDock(PaletteDocument &document, QWidget *parent = nullptr);

    QListView *view() const { return m_view; }
    HistoryModel *model() const { return m_model; }

private:
    void showCurrent(int line);
    void lineChosen(const QModelIndex &current);

    PaletteDocument &m_document;
    HistoryModel *m_model;
    QListView *m_view;
    bool m_moving = false;
};
