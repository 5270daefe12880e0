#pragma once

#include "FileFormats.h"
#include "base/Dialogs.h"
#include "document/PaletteDocument.h"
#include "editors/ReplaceBoxes.h"
#include "palette/Palette.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// A palette loaded into the window's document without a window, so that the command line runs the
// window's own commands on it and writes the bytes the window writes. Messages the commands show go
// nowhere; file and colour dialogs answer what the command line was told.
class DocumentRun
{
public:
    // Loads the palette as Open loads a file into the grid.
    explicit DocumentRun(const Palette &palette);
    ~DocumentRun();
    DocumentRun(const DocumentRun &) = delete;
    DocumentRun &operator=(const DocumentRun &) = delete;

    // The Replace window's Replace All with these boxes; the number of rows replaced.
    int replaceAll(const ReplaceBoxes::State &boxes);

    // The tribe dialog: for each tribe given a colour (red, green, blue), that tribe is selected and
    // the colour chosen; then OK writes the four ramps into the grid.
    void applyTribes(const std::array<std::optional<std::array<int, 3>>, 4> &colours);

    // Writes the grid as the window saves it: the game's format as Save writes it; any other format
    // from the grid's colours, with the names given (or the grid's descriptions when none are).
    FileResult save(const QString &path, const FileFormats::Format &format, const Palette &namesFrom);

    PaletteDocument &document();

private:
    class Answers;
    std::unique_ptr<Answers> m_answers;
    std::unique_ptr<PaletteDocument> m_document;
};
