#pragma once

#include "base/Dialogs.h"

#include <QString>

#include <cstdint>

// The open, save and colour dialogs as the program's commands use them: the properties are set and
// read around a Show call, and the file name of one dialog is offered by the next.
class CommonDialog
{
public:
    explicit CommonDialog(Dialogs &dialogs)
        : m_dialogs(dialogs)
    {}

    QString InitDir;
    // Pairs of description and pattern separated by "|", as "Palette files (PAL*.DAT)|PAL*.DAT".
    QString Filter;
    QString FileName;
    // Read after ShowOpen or ShowSave: the chosen pair of Filter, counted from 1; 0 when not known.
    int FilterIndex = 0;
    QString DialogTitle;
    std::uint32_t Color = 0;

    // Each returns false when the user cancelled; FileName is then empty and Color unchanged. The
    // colour dialog starts on Color.
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();

    // The folder a file dialog starts in when it names a folder of another system ("c:\...") or
    // none: the same folder inside the default Wine prefix when it exists, else the home folder.
    static QString localFolder(const QString &initDir, const QString &homeDir);

    // The Filter as Qt name filters, one per pair: "Palette files (PAL*.DAT)".
    static QString qtNameFilter(const QString &filter);

private:
    bool showFile(Dialogs::FileMode mode);

    Dialogs &m_dialogs;
    QString m_lastFolder;
};
