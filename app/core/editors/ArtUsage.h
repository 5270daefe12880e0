#pragma once

#include "editors/IndexedArt.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class PaletteDocument;

// The art a user chose to see entry usage by, and that usage as the palette stands now: a step that
// moves colours between entries moves their usage with them, stepping back moves it back, so the
// board keeps showing where each picture's pixels will be once the pictures follow the palette. Kept
// until other art is chosen, across New and Open too (the pictures do not change with the palette).
class ArtUsage : public QObject
{
    Q_OBJECT

public:
    explicit ArtUsage(PaletteDocument &document, QObject *parent = nullptr);

    struct Counted
    {
        IndexedArt::Usage usage;
        QStringList files;  // the pictures counted
        QStringList errors; // one sentence a picture that could not be read
        bool cancelled = false;
    };
    // The indexed pictures of the paths: files as given, folders' PNG, BMP and GIF files with their
    // subfolders', in name order, hidden ones left out.
    static QStringList picturesIn(const QStringList &paths);
    // Counts the pictures on several threads; stops early, cancelled, when cancel turns true.
    static Counted count(const QStringList &files, const std::atomic<bool> *cancel = nullptr);

    bool has() const { return m_has; }
    // The usage by the entries as they are now.
    const IndexedArt::Usage &usage() const { return m_usage; }
    const QStringList &files() const { return m_files; }

    // The art just counted, by the entries as they are now; replaces any art chosen before.
    void set(const Counted &counted);
    void clear();

signals:
    void changed();

private:
    void follow(int index);

    PaletteDocument &m_document;
    IndexedArt::Usage m_usage;
    QStringList m_files;
    bool m_has = false;
    int m_index = 0; // the history's index m_usage belongs to
};
