/*
 * Drives a palette document the way a user would, with scripted answers in place of dialogs. Both
 * constructors start the document from a folder that decides which descriptions it finds; the
 * helpers then open files, type keys and read cells back.
 */
#include "DocumentFixture.h"
#include "storage/DescriptionsFile.h"

#include "TestFiles.h"

#include "document/Transaction.h"

void setEntry(PaletteDocument &doc, int index, int red, int green, int blue)
{
    Transaction setUp(doc);
    setUp.writeColour(index, {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
}

DocumentFixture::DocumentFixture(Descriptions descriptions)
{
    DescriptionsFile::startDocument(doc,
                                    dialogs,
                                    descriptions == Descriptions::Shipped ? QStringLiteral(TPE_APP_DATA)
                                                                          : dir.path());
}

DocumentFixture::DocumentFixture(const QByteArray &descriptions)
{
    // The file has to be in the folder before start-up reads it.
    writeFile(QStringLiteral("Descriptions.txt"), descriptions);
    DescriptionsFile::startDocument(doc, dialogs, dir.path());
}

QString DocumentFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    QString path = dir.filePath(name);
    return writeBytes(path, bytes) ? path : QString();
}

void DocumentFixture::open(const QString &path)
{
    // The answer is queued first, because the open command asks for the path while it runs.
    dialogs.fileAnswers << path;
    doc.Open_Click();
}

void DocumentFixture::openBytes(const QByteArray &bytes)
{
    open(writeFile(QStringLiteral("PAL1.DAT"), bytes));
}

QStringList DocumentFixture::row(int r) const
{
    QStringList cells;
    for (int c = PaletteDocument::ColRed; c <= PaletteDocument::ColLum; ++c)
        cells << grid().TextMatrix(r, c);
    return cells;
}

void DocumentFixture::type(const QString &keys)
{
    for (QChar c : keys) {
        const int ascii = c == u'\b' ? 8 : c == u'\r' ? 13 : c.unicode();
        // The moves one key yields are carried out before the next key is handled, so later
        // characters meet the cell those moves led to.
        for (GridModel::NavKey k : doc.KeyPress(ascii))
            grid().navigate(k);
    }
}
