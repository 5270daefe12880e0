#pragma once

#include "ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QWidget;
class frmCompare;
class frmHelp;
class frmMain;
class frmColoursFromPicture;
class frmPreview;
class frmRemap;
class frmTribes;

// Every window of the program open at once over one document, as a user may have them: the main
// window with Replace and About, the tribe dialog, Compare, Preview, Remap Picture, Colours from
// Picture, Gradient, Adjust, the History, the Swatches board, Entry Usage, Apply Order to Pictures,
// Help and the Recover Unsaved Work list. Dialogs are scripted and settings kept in a folder of the fixture's own.
class EveryWindow
{
public:
    EveryWindow();
    ~EveryWindow();
    EveryWindow(const EveryWindow &) = delete;
    EveryWindow &operator=(const EveryWindow &) = delete;

    // Opens them all over a new palette, or over this palette file opened first; on false the calling
    // test has already failed and says why.
    bool open(const QString &palette = {});
    // The object names of the windows, main window first.
    static QStringList names();
    // A window by object name; nullptr before open().
    QWidget *window(const QString &name) const;

    frmMain &main() const { return *m_main; }
    frmTribes &tribes() const { return *m_tribes; }
    ScriptedDialogs &dialogs() { return m_dialogs; }
    const QTemporaryDir &dir() const { return m_dir; }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_settingsDir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmTribes> m_tribes;
    std::unique_ptr<frmCompare> m_compare;
    std::unique_ptr<frmPreview> m_preview;
    frmRemap *m_remap = nullptr; // the main window's own
    std::unique_ptr<frmColoursFromPicture> m_coloursFromPicture;
    std::unique_ptr<frmHelp> m_help;
};
