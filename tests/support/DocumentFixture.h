#pragma once

#include "ScriptedDialogs.h"
#include "document/GridModel.h"
#include "document/PaletteDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Writes a colour into a palette entry as a command writes it, as no step of the history (the
// transaction is not committed) and without moving the current cell: how a test sets a palette up.
void setEntry(PaletteDocument &doc, int index, int red, int green, int blue);

// A document started as the program starts, its dialogs scripted, with a folder of its own for the
// files a test or a benchmark writes. Tests and benchmarks share it, so both drive the document the
// same way.
struct DocumentFixture
{
    // Which Descriptions.txt start-up reads: the program's own, or none at all (the folder is empty).
    enum class Descriptions { Shipped, None };

    explicit DocumentFixture(Descriptions descriptions = Descriptions::Shipped);
    // Start-up over a Descriptions.txt holding these bytes.
    explicit DocumentFixture(const QByteArray &descriptions);

    DocumentFixture(const DocumentFixture &) = delete;
    DocumentFixture &operator=(const DocumentFixture &) = delete;

    GridModel &grid() { return doc.grid(); }
    const GridModel &grid() const { return doc.grid(); }

    // Writes a file into the fixture's folder; its path, or an empty string when it cannot be written.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    // File, Open as a user answering the dialog with this path.
    void open(const QString &path);
    // File, Open of a palette file holding these bytes.
    void openBytes(const QByteArray &bytes);
    // A row's red, green, blue, hue, saturation and luminance cells.
    QStringList row(int r) const;
    // Keys as typed into the grid: the handlers first, then the navigation they feed. '\b' is
    // Backspace and '\r' Enter.
    void type(const QString &keys);

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    PaletteDocument doc{dialogs};
};
