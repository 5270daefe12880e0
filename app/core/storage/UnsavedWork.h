#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <cstdint>

class Dialogs;
class PaletteDocument;

// Keeps a copy of the grid while it holds changes that were not saved, so that no crash, kill, New,
// Open or close loses them; the program still asks nothing before discarding the grid.
//
// The copy lives in <folder>/unsaved/ as <id>.DAT (the palette in the game's format, cells that are
// not numbers 0..255 as 0) and <id>.json (the palette it came from, the time and every cell, from
// which it is restored). Each running program has its own id and holds a lock on <id>.lock for its
// life, so a copy whose lock is free was left behind by a program that no longer runs. New, Open and
// closing move the copy to <folder>/recovered/, named after the palette and the time.
class UnsavedWork : public QObject
{
    Q_OBJECT

public:
    static constexpr int WriteIntervalMs = 1000;
    static constexpr int KeepDays = 30;

    // $XDG_STATE_HOME/terravane-palette-editor (~/.local/state/... where it is not set).
    static QString defaultFolder();

    UnsavedWork(PaletteDocument &document, Dialogs &dialogs, const QString &folder, QObject *parent = nullptr);
    ~UnsavedWork() override;

    // Start-up, after the document's Load: takes this program's place, removes kept copies older
    // than KeepDays, and moves copies left by programs that no longer run to recovered/, keeping the
    // newest to offer. Until start() nothing is written.
    void start();
    // Asks once, after the window shows, whether to restore the newest copy a run left behind
    // without closing. Yes restores it; No leaves it in recovered/.
    void offerRecovery();
    // File, Recover Unsaved Work...: the Open dialog in recovered/; the chosen copy is restored.
    void Recover_Click();
    // The program closes: a copy of unsaved changes moves to recovered/, and this program's place is
    // given up. Also run by the destructor; a second call does nothing.
    void close();

    // Restores the grid kept in a copy (its .json or its .DAT) exactly, with the file it came from.
    // False, with the read failure shown, when the copy cannot be read.
    bool restore(const QString &path);
    // Writes the copy now, or removes it when the grid holds nothing unsaved.
    void writeNow();

    QString unsavedFolder() const;
    QString recoveredFolder() const;
    // This program's copy (.json) in unsaved/.
    QString copyPath() const;
    bool started() const { return m_lockFd >= 0; }

private:
    struct GridState
    {
        int rows = 0;
        QVector<QString> cells;
        QVector<std::uint32_t> swatches;
        bool operator==(const GridState &) const = default;
    };

    GridState captureGrid() const;
    bool holdsUnsavedChanges() const;
    void changed();
    void takeBaseline();
    void stash();
    QByteArray copyJson(const QDateTime &time) const;
    QByteArray paletteBytes() const;
    bool writeCopyTo(const QString &jsonPath, const QDateTime &time) const;
    QString recoveredName(const QString &palette, const QDateTime &time) const;
    void removeOwnCopy();
    void collectLeftBehind();
    void removeOldCopies();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    QString m_folder;
    QString m_id;
    int m_lockFd = -1;
    QTimer m_timer;
    GridState m_baseline;
    bool m_hasBaseline = false;
    bool m_offered = false;
    QString m_leftBehind; // the newest copy a run left behind, now in recovered/
};
