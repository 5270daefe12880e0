#include "ClassicColours.h"
#include "DocumentFixture.h"
#include "TestFiles.h"
#include "base/ColourValue.h"
#include "colour/Functions.h"
#include "document/PaletteDocument.h"
#include "palette/PaletteFormats.h"

#include <sys/stat.h>
#include <QtTest>

Q_DECLARE_METATYPE(PaletteFormat)

namespace {

// Every cell of the palette rows and every swatch, to tell that nothing changed.
QStringList gridState(const GridModel &grid)
{
    QStringList state;
    for (int row = 1; row <= PaletteDocument::PaletteRows; ++row) {
        QStringList cells;
        for (int col = 0; col <= PaletteDocument::ColLum; ++col)
            cells << grid.TextMatrix(row, col);
        cells << QString::number(grid.cellBackColor(row, PaletteDocument::ColSwatch));
        state << cells.join(u'|');
    }
    return state;
}

// The row as Open writes an entry: red, green, blue, the hue, saturation and luminance of them, and
// the swatch with black stored as 1.
QString rowOf(int index, const PaletteEntry &e, const QString &description)
{
    const Functions::ColourTriple hsl = Functions::RgbToHsl(e.red, e.green, e.blue);
    const std::uint32_t value = e.red + 256u * e.green + 65536u * e.blue;
    return QStringList{QString::number(index),
                       description,
                       QString(),
                       QString::number(e.red),
                       QString::number(e.green),
                       QString::number(e.blue),
                       QString::number(hsl[0]),
                       QString::number(hsl[1]),
                       QString::number(hsl[2]),
                       QString::number(value == 0 ? 1 : value)}
        .join(u'|');
}

} // namespace

class tst_ImportExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void importWritesTheFileIntoTheFirstRows_data();
    void importWritesTheFileIntoTheFirstRows();
    void importLeavesTheUndoSnapshot();
    void importIntoARange_data();
    void importIntoARange();
    void importErrorsChangeNothing_data();
    void importErrorsChangeNothing();
    void importHasItsOwnDialog();
    void exportWritesTheGridsEntries_data();
    void exportWritesTheGridsEntries();
    void exportRefusesWhatItCannotWrite_data();
    void exportRefusesWhatItCannotWrite();
    void exportedActAndPngImportAsTheSameGrid();
    void dropOpensGamePalettesAndImportsTheRest();

private:
    QString path(const QString &name) const { return m_fixture->dir.filePath(name); }
    void openPal0();

    std::unique_ptr<DocumentFixture> m_fixture; // a new one, with a new folder, for every test
    ScriptedDialogs *m_dialogs = nullptr;
    PaletteDocument *m_doc = nullptr;
};

void tst_ImportExport::init()
{
    m_fixture = std::make_unique<DocumentFixture>();
    m_dialogs = &m_fixture->dialogs;
    m_doc = &m_fixture->doc;
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_ImportExport::openPal0()
{
    m_dialogs->fileAnswers << QStringLiteral(TPE_TEST_DATA "/PAL0.DAT");
    m_doc->Open_Click();
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_doc->CurrentFile(), QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
}

void tst_ImportExport::importWritesTheFileIntoTheFirstRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to file when not empty, else file is a fixture
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");

    QByteArray gpl300 = "GIMP Palette\n";
    for (int i = 0; i < 300; ++i)
        gpl300 += "7 8 " + QByteArray::number(i % 256) + '\n';
    QByteArray jasc255 = "JASC-PAL\r\n0100\r\n255\r\n";
    for (int i = 0; i < 255; ++i)
        jasc255 += "1 2 3\r\n";
    QString expected255;
    for (int i = 0; i < 255; ++i)
        expected255 += QStringLiteral("010203 ");
    QString expected300;
    for (int i = 0; i < 256; ++i)
        expected300 += QStringLiteral("0708%1 ").arg(i, 2, 16, QLatin1Char('0'));
    const QString c16 = QLatin1String(Classic16);
    // clang-format off
    QTest::newRow("GPL of 4") << "gimp-columns-crlf.gpl" << QByteArray() << "ff0000 ff8000 0000ff 0c2238" << "4 colours imported into entries 0 to 3; entries 4 to 255 unchanged";
    QTest::newRow("RIFF of 16") << "riff-16.pal" << QByteArray() << c16 << "16 colours imported into entries 0 to 15; entries 16 to 255 unchanged";
    QTest::newRow("indexed PNG of 16") << "indexed-16.png" << QByteArray() << c16 << "16 colours imported into entries 0 to 15; entries 16 to 255 unchanged";
    QTest::newRow("hex of 1") << "one.hex" << QByteArray("#102030\n") << "102030" << "1 colour imported into entry 0; entries 1 to 255 unchanged";
    QTest::newRow("JASC of 255") << "most.pal" << jasc255 << expected255 << "255 colours imported into entries 0 to 254; entry 255 unchanged";
    QTest::newRow("GPL of 300") << "long.gpl" << gpl300 << expected300 << "300 colours in the file; the first 256 imported into entries 0 to 255";
    // clang-format on
}

void tst_ImportExport::importWritesTheFileIntoTheFirstRows()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, message);

    openPal0();
    const QString title = m_doc->title();
    const QStringList before = gridState(m_doc->grid());
    QString source = QStringLiteral(TPE_TEST_DATA "/") + file;
    if (!bytes.isEmpty()) {
        source = path(file);
        QVERIFY(writeBytes(source, bytes));
    }

    m_doc->importFile(source);

    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(m_dialogs->messages[0].title, QStringLiteral("Terravane Palette Editor"));
    QCOMPARE(m_dialogs->messages[0].text, message);
    const QList<PaletteEntry> want = colours(expected);
    const QStringList after = gridState(m_doc->grid());
    for (int i = 0; i < PaletteDocument::PaletteRows; ++i) {
        const QString description = m_doc->grid().TextMatrix(i + 1, PaletteDocument::ColDescription);
        if (i < want.size())
            QCOMPARE(after[i], rowOf(i, want[i], description));
        else
            QCOMPARE(after[i], before[i]);
        // Descriptions are the program's, not the file's names.
        QCOMPARE(after[i].section(u'|', 1, 1), before[i].section(u'|', 1, 1));
    }
    QCOMPARE(m_doc->CurrentFile(), QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
    QCOMPARE(m_doc->title(), title);
    QVERIFY(m_doc->saveEnabled());
    QCOMPARE(m_doc->grid().Row(), 1);
    QCOMPARE(m_doc->grid().Col(), PaletteDocument::ColRed);
}

void tst_ImportExport::importIntoARange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("written"); // entries written from first on
    QTest::addColumn<QString>("message");
    // riff-16.pal holds the 16 classic colours.
    QTest::newRow("16 at 128")
        << 128 << 255 << 16
        << "16 colours imported into entries 128 to 143; entries 0 to 127 and entries 144 to "
           "255 unchanged";
    QTest::newRow("a range of 4 takes 4")
        << 8 << 11 << 4
        << "16 colours in the file; the first 4 imported into entries 8 to 11; "
           "entries 0 to 7 and entries 12 to 255 unchanged";
    QTest::newRow("from 250 on, 6 fit")
        << 250 << 255 << 6
        << "16 colours in the file; the first 6 imported into entries 250 to 255; "
           "entries 0 to 249 unchanged";
}

void tst_ImportExport::importIntoARange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, written);
    QFETCH(QString, message);
    openPal0();
    const QStringList before = gridState(m_doc->grid());
    m_doc->importFile(QStringLiteral(TPE_TEST_DATA "/riff-16.pal"), first, last);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text, message);
    const QList<PaletteEntry> want = colours(QLatin1String(Classic16));
    const QStringList after = gridState(m_doc->grid());
    for (int i = 0; i < PaletteDocument::PaletteRows; ++i) {
        const QString description = m_doc->grid().TextMatrix(i + 1, PaletteDocument::ColDescription);
        if (i >= first && i < first + written)
            QCOMPARE(after[i], rowOf(i, want[i - first], description));
        else
            QCOMPARE(after[i], before[i]);
    }
    QCOMPARE(m_doc->grid().Row(), first + 1);
}

void tst_ImportExport::importLeavesTheUndoSnapshot()
{
    // No snapshot yet: Import takes none, so Undo stays unavailable (the history takes it back).
    QVERIFY(!m_doc->undoEnabled());
    m_doc->importFile(QStringLiteral(TPE_TEST_DATA "/gimp-columns-crlf.gpl"));
    QCOMPARE(m_doc->SnapshotRow(), 0);
    QVERIFY(!m_doc->undoEnabled());
}

void tst_ImportExport::importErrorsChangeNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>(
        "bytes"); // the file is made with these; "-" none, "fifo" or "folder" one of those
    QTest::addColumn<QString>("message"); // after the path

    // clang-format off
    QTest::newRow("GPL value above 255") << "bad.gpl" << QByteArray("GIMP Palette\n1 2 3\n4 5 300\n") << ", line 3: the blue value \"300\" is outside 0 to 255.";
    QTest::newRow("JASC truncated") << "bad.pal" << QByteArray("JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n") << ", line 5: the file ends after 1 of its 3 colours.";
    QTest::newRow("ACT of 700 bytes") << "bad.act" << QByteArray(700, '\x05') << ": the file is 700 bytes long; a colour table is 768 or 772 bytes.";
    QTest::newRow("not a palette") << "notes.txt" << QByteArray("shopping list\n") << ": the file is not a palette in any format this program reads.";
    QTest::newRow("missing file") << "missing.gpl" << QByteArray("-") << ": the file does not exist or is not a regular file.";
    QTest::newRow("a FIFO, not waited on") << "pipe.gpl" << QByteArray("fifo") << ": it is a FIFO (a named pipe), not a regular file.";
    QTest::newRow("a folder") << "folder.gpl" << QByteArray("folder") << ": it is a folder, not a regular file.";
    // clang-format on
}

void tst_ImportExport::importErrorsChangeNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    openPal0();
    m_doc->grid().setCurrentCell(7, PaletteDocument::ColBlue);
    const QStringList before = gridState(m_doc->grid());
    const QString title = m_doc->title();
    const int snapshotRow = m_doc->SnapshotRow();
    const QString source = path(file);
    if (bytes == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    else if (bytes == "folder")
        QVERIFY(QDir().mkdir(source));
    else if (bytes != "-")
        QVERIFY(writeBytes(source, bytes));

    m_doc->importFile(source);

    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].icon, Dialogs::Icon::Warning);
    QCOMPARE(m_dialogs->messages[0].title, QStringLiteral("Terravane Palette Editor"));
    QCOMPARE(m_dialogs->messages[0].text, source + message);
    QCOMPARE(gridState(m_doc->grid()), before);
    QCOMPARE(m_doc->grid().Row(), 7);
    QCOMPARE(m_doc->grid().Col(), PaletteDocument::ColBlue);
    QCOMPARE(m_doc->SnapshotRow(), snapshotRow);
    QCOMPARE(m_doc->title(), title);
    QCOMPARE(m_doc->CurrentFile(), QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
}

void tst_ImportExport::importHasItsOwnDialog()
{
    openPal0();
    const QString gpl = QStringLiteral(TPE_TEST_DATA "/gimp-no-columns.gpl");
    m_dialogs->fileAnswers << gpl;
    m_doc->Import_Click();
    QCOMPARE(m_dialogs->fileRequests.size(), 2);
    const ScriptedDialogs::FileRequest &request = m_dialogs->fileRequests[1];
    QCOMPARE(request.mode, Dialogs::FileMode::Open);
    QCOMPARE(request.nameFilter.section(QStringLiteral(";;"), 0, 0),
             QStringLiteral("All palettes (*.dat *.gpl *.pal *.act *.hex *.png *.bmp *.gif)"));
    QVERIFY(request.nameFilter.contains(QStringLiteral(";;GIMP palette (*.gpl);;")));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_doc->grid().TextMatrix(3, PaletteDocument::ColRed), QStringLiteral("255"));

    // The next Import offers the last one's file; cancelled, it changes nothing and says nothing.
    const QStringList before = gridState(m_doc->grid());
    m_doc->Import_Click();
    QCOMPARE(m_dialogs->fileRequests.last().fileName, gpl);
    QCOMPARE(gridState(m_doc->grid()), before);
    QCOMPARE(m_dialogs->messages.size(), 1);

    // Open still offers the file Open read last.
    m_doc->Open_Click();
    QCOMPARE(m_dialogs->fileRequests.last().fileName, QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
}

void tst_ImportExport::exportWritesTheGridsEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosenFilter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<PaletteFormat>("format");
    QTest::addColumn<QString>("formatName");

    // clang-format off
    QTest::newRow("ACT by its extension") << "x.act" << "" << "x.act" << PaletteFormat::Act << "Adobe colour table";
    QTest::newRow("PNG by its extension") << "x.png" << "" << "x.png" << PaletteFormat::Image << "PNG picture";
    QTest::newRow("GPL by its extension") << "x.gpl" << "" << "x.gpl" << PaletteFormat::Gpl << "GIMP palette";
    QTest::newRow(".pal is JASC") << "x.pal" << "" << "x.pal" << PaletteFormat::Jasc << "JASC palette";
    QTest::newRow(".pal with the RIFF filter") << "x.pal" << "RIFF palette (*.pal)" << "x.pal" << PaletteFormat::Riff << "RIFF palette";
    QTest::newRow("no extension: the filter's") << "x" << "Hex colour list (*.hex)" << "x.hex" << PaletteFormat::Hex << "Hex colour list";
    QTest::newRow("the extension wins over the filter") << "x.gpl" << "PNG picture (*.png)" << "x.gpl" << PaletteFormat::Gpl << "GIMP palette";
    QTest::newRow("the game's own") << "PAL9.DAT" << "" << "PAL9.DAT" << PaletteFormat::Game << "Terravane palette";
    // clang-format on
}

void tst_ImportExport::exportWritesTheGridsEntries()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosenFilter);
    QFETCH(QString, written);
    QFETCH(PaletteFormat, format);
    QFETCH(QString, formatName);

    openPal0();
    m_doc->grid().setCurrentCell(9, PaletteDocument::ColGreen);
    const QStringList before = gridState(m_doc->grid());
    const QString title = m_doc->title();
    m_dialogs->fileAnswers << path(typed);
    m_dialogs->chosenFilter = chosenFilter;

    m_doc->Export_Click();

    QCOMPARE(m_dialogs->fileRequests.last().mode, Dialogs::FileMode::Save);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].icon, Dialogs::Icon::Information);
    QCOMPARE(m_dialogs->messages[0].text, path(written) + QStringLiteral(" exported (") + formatName + u')');
    const QByteArray bytes = readBytes(path(written));
    QCOMPARE(detectPaletteFormat(bytes, written), format);
    const PaletteReadResult back = readPalette(bytes, written);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QCOMPARE(back.count, 256);
    const QByteArray pal0 = readBytes(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry e{quint8(pal0[4 * i]), quint8(pal0[4 * i + 1]), quint8(pal0[4 * i + 2])};
        QVERIFY2(back.palette.entries[i] == e, qPrintable(QString::number(i)));
    }
    if (format == PaletteFormat::Gpl) {
        // Names are the descriptions, else "Index N"; the palette is named after the file.
        QCOMPARE(back.palette.nameOf(0), QStringLiteral("Black: background and outlines"));
        QCOMPARE(back.palette.nameOf(1), QStringLiteral("Index 1"));
        QCOMPARE(back.palette.nameOf(216), QStringLiteral("Blue tribe, shade 0 (darkest)"));
        QCOMPARE(back.palette.title, QStringLiteral("x"));
    }
    // Export changes nothing in the window.
    QCOMPARE(gridState(m_doc->grid()), before);
    QCOMPARE(m_doc->grid().Row(), 9);
    QCOMPARE(m_doc->grid().Col(), PaletteDocument::ColGreen);
    QCOMPARE(m_doc->title(), title);
    QCOMPARE(m_doc->CurrentFile(), QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"));
}

void tst_ImportExport::exportRefusesWhatItCannotWrite_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("message"); // after the path; a start where it ends in "..."

    const int red = PaletteDocument::ColRed, green = PaletteDocument::ColGreen,
              blue = PaletteDocument::ColBlue;
    // clang-format off
    QTest::newRow("a cell that is no number") << "x.act" << 6 << green << "abc" << " was not exported: the green value \"abc\" of entry 5 is not a number from 0 to 255.";
    QTest::newRow("a value above 255") << "x.png" << 256 << blue << "300" << " was not exported: the blue value \"300\" of entry 255 is not a number from 0 to 255.";
    QTest::newRow("an empty cell") << "x.gpl" << 1 << red << "" << " was not exported: the red value \"\" of entry 0 is not a number from 0 to 255.";
    QTest::newRow("a picture format only read") << "x.bmp" << 0 << 0 << "" << " was not exported: choose a name ending in .gpl, .pal, .act, .hex, .png or .dat.";
    QTest::newRow("a folder that is missing") << "missing/x.act" << 0 << 0 << "" << "Error exporting ...";
    // clang-format on
}

void tst_ImportExport::exportRefusesWhatItCannotWrite()
{
    QFETCH(QString, typed);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, cell);
    QFETCH(QString, message);

    openPal0();
    if (row > 0)
        m_doc->grid().setTextMatrix(row, col, cell);
    const QStringList before = gridState(m_doc->grid());
    m_dialogs->fileAnswers << path(typed);

    m_doc->Export_Click();

    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].icon, Dialogs::Icon::Warning);
    if (message.endsWith(QLatin1String("...")))
        QVERIFY2(m_dialogs->messages[0].text.startsWith(message.chopped(3) + path(typed)
                                                        + QStringLiteral(": ")),
                 qPrintable(m_dialogs->messages[0].text));
    else
        QCOMPARE(m_dialogs->messages[0].text, path(typed) + message);
    QVERIFY(!QFileInfo::exists(path(typed)));
    QCOMPARE(gridState(m_doc->grid()), before);
}

void tst_ImportExport::exportedActAndPngImportAsTheSameGrid()
{
    openPal0();
    m_dialogs->fileAnswers << path(QStringLiteral("same.act")) << path(QStringLiteral("same.png"));
    m_doc->Export_Click();
    m_doc->Export_Click();
    QCOMPARE(m_dialogs->messages.size(), 2);
    const QStringList opened = gridState(m_doc->grid());

    for (const QString &name : {QStringLiteral("same.act"), QStringLiteral("same.png")}) {
        m_doc->New();
        QVERIFY(gridState(m_doc->grid()) != opened);
        m_dialogs->messages.clear();
        m_doc->importFile(path(name));
        QCOMPARE(m_dialogs->messages.size(), 1);
        QCOMPARE(m_dialogs->messages[0].text, QStringLiteral("256 colours imported into entries 0 to 255"));
        QCOMPARE(gridState(m_doc->grid()), opened);
    }
}

void tst_ImportExport::dropOpensGamePalettesAndImportsTheRest()
{
    // A game palette opens: CurrentFile, title and Save change, as File, Open does.
    const QString game = path(QStringLiteral("PAL4.DAT"));
    QVERIFY(QFile::copy(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT"), game));
    m_doc->dropFile(game);
    QVERIFY(m_dialogs->messages.isEmpty());
    QCOMPARE(m_doc->CurrentFile(), game);
    QCOMPARE(m_doc->title(), QStringLiteral("Terravane Palette Editor - ") + game);
    QVERIFY(m_doc->saveEnabled());
    // and the next Open offers it.
    m_doc->Open_Click();
    QCOMPARE(m_dialogs->fileRequests.last().fileName, game);

    // Anything else imports, leaving the file and the title.
    m_doc->dropFile(QStringLiteral(TPE_TEST_DATA "/hash-upper.hex"));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages[0].text,
             QStringLiteral("3 colours imported into entries 0 to 2; entries 3 to 255 unchanged"));
    QCOMPARE(m_doc->CurrentFile(), game);
    QCOMPARE(m_doc->grid().TextMatrix(3, PaletteDocument::ColBlue), QStringLiteral("170"));

    // A .dat of the wrong length is refused as Open refuses it.
    const QString shortGame = path(QStringLiteral("PAL5.DAT"));
    QVERIFY(writeBytes(shortGame, QByteArray(1000, '\0')));
    const QStringList before = gridState(m_doc->grid());
    m_doc->dropFile(shortGame);
    QCOMPARE(m_dialogs->messages.size(), 2);
    QCOMPARE(m_dialogs->messages[1].text,
             QStringLiteral("The file length of ") + shortGame
                 + QStringLiteral(" is 1000 bytes. This is not a 1024 byte palette file."));
    QCOMPARE(gridState(m_doc->grid()), before);
    QCOMPARE(m_doc->CurrentFile(), game);
}

QTEST_GUILESS_MAIN(tst_ImportExport)
#include "tst_ImportExport.moc"
