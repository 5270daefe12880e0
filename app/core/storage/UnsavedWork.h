#pragma once

#include "document/HistorySteps.h"
#include "palette/Palette.h"
#include "storage/StateFolder.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <cstdint>
#include <optional>

class Dialogs;
class PaletteDocument;

// One copy of unsaved work kept in recovered/, as the Recover Unsaved Work list shows it.
struct KeptCopy
{
    QString path;            // the copy's record (.json), or its palette (.DAT) where it has no record
    QString palette;         // the file it came from; empty for an untitled palette
    QDateTime time;          // when it was kept
    int changedEntries = -1; // entries whose colour differs from that file; -1 when it cannot be read
};

// Picks the copy to restore from the list; tests script it.
class RecoveryChooser
{
public:
    virtual ~RecoveryChooser() = default;
    // An index into copies (never empty), or -1 to restore nothing.
    virtual int choose(const QList<KeptCopy> &copies) = 0;
};

// Keeps a copy of the grid while it holds changes that were not saved, so that no crash, kill, New,
// Open or close loses them.
//
// The copy lives in <folder>/unsaved/ as <id>.DAT (the palette in the game's format, cells that are
// not numbers 0..255 as 0) and <id>.json (the palette it came from, the time, and only the rows that
// differ from what opening that .DAT gives, without indentation, so a nearly full disk still takes
// it). Each running program has its own id and holds a lock on <id>.lock for its life, so a copy
// whose lock is free was left behind by a program that no longer runs. New, Open and closing move the
// copy to <folder>/recovered/, named after the palette and the time.
//
// The folders are used only when they are the user's own, no links and writable by nobody else (see
// StateFolder); otherwise no copy is kept and the user is told once.
class UnsavedWork : public QObject
{
    Q_OBJECT

public:
    static constexpr int WriteIntervalMs = 1000;
    static constexpr int KeepDays = 30;
    // A grid grows a row per Enter on its last row; a copy claiming more rows than this is damaged.
    static constexpr int MaxRows = 65536;

    // $XDG_STATE_HOME/terravane-palette-editor (~/.local/state/... where it is not set).
    static QString defaultFolder();

    UnsavedWork(PaletteDocument &document, Dialogs &dialogs, const QString &folder, QObject *parent = nullptr);
    ~UnsavedWork() override;

    // Start-up, after the document's Load: takes this program's place, removes kept copies older
    // than KeepDays, and moves copies left by programs that no longer run to recovered/, keeping the
    // newest to offer. Until start() nothing is written.
    void start();
    // Asks once, after the window shows, whether to restore the newest copy a run left behind
    // without closing. Yes restores it; No leaves it in recovered/. A copy that cannot be read is
    // not offered.
    void offerRecovery();

    // File, Recover Unsaved Work...: the kept copies, newest first, for the chooser; the chosen one
    // is restored.
    void setChooser(RecoveryChooser *chooser) { m_chooser = chooser; }
    void Recover_Click();
    // The copies in recovered/ that can be read, newest first.
    QList<KeptCopy> keptCopies() const;

    // Puts the grid's unsaved work aside in recovered/ (what New, Open and discarding changes do);
    // removes this program's copy when there is nothing unsaved.
    void stash();
    // The program closes: a copy of unsaved changes moves to recovered/, and this program's place is
    // given up. Also run by the destructor; a second call does nothing.
    void close();

    // Restores the grid kept in a copy in unsaved/ or recovered/ (its .json or its .DAT) exactly,
    // with the file it came from. False, with the read failure shown, when the copy cannot be read.
    bool restore(const QString &path);
    // Writes the copy now, or removes it when the grid holds nothing unsaved.
    void writeNow();

    QString unsavedFolder() const;
    QString recoveredFolder() const;
    // This program's copy (.json) in unsaved/.
    QString copyPath() const;
    bool started() const { return m_lockFd >= 0; }

signals:
    // A line for the status bar: the folders cannot be used, or a copy could not be written.
    void statusMessage(const QString &text);

private:
    // A copy as read back: the whole grid and the file state it had.
    struct Copy
    {
        QString palette;
        QString title;
        bool saveEnabled = false;
        QDateTime time;
        int row = 1;
        int col = 3;
        History::WholeGrid grid; // rows, columns and cells
        Palette colours;         // as the game's file holds them
    };

    // The grid differs from what Save last wrote or Open read: the history is away from its clean
    // point.
    bool holdsUnsavedChanges() const;
    void changed();
    static Palette paletteOf(const History::WholeGrid &grid);
    QByteArray copyJson(const QDateTime &time,
                        const History::WholeGrid &grid,
                        const Palette &palette,
                        const QByteArray &datBytes) const;
    bool writeOwnCopy(const QDateTime &time);
    std::optional<Copy> readCopy(const StateFolder &folder, const QString &stem) const;
    const StateFolder *folderOf(const QString &path) const;
    QString recoveredName(const QString &palette, const QDateTime &time) const;
    void tell(const QString &text);
    void removeOwnCopy();
    void collectLeftBehind();
    void removeOldCopies();

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    RecoveryChooser *m_chooser = nullptr;
    QString m_folder;
    QString m_id;
    StateFolder m_unsaved;
    StateFolder m_recovered;
    int m_lockFd = -1;
    QTimer m_timer;
    bool m_offered = false;
    bool m_toldWriteFailure = false;
    QString m_leftBehind; // the newest copy a run left behind, now in recovered/ (no suffix)
};
