/*
 * Checks the reader that turns lines of a number and a text into entries, both from bytes in
 * memory through parse and from a file on disk through read. Most tests are tables: a _data
 * function fills the rows and the function of the same name runs once for each. A result carries
 * two things that are checked together: ok, which turns false when a line stops the reading, and
 * the entries gathered up to then.
 */
#include "storage/DescriptionsFile.h"

#include <QTemporaryDir>
#include <QtTest>

using DescriptionsFile::Entry;

// Lets a list of entries travel through QVariant as a column of the test tables.
Q_DECLARE_METATYPE(QList<Entry>)

namespace QTest {
// QCOMPARE calls this to print entries that differ; {7, "Sea"} shows as 7:Sea. Qt Test frees the
// result with delete[], so it has to come from qstrdup or new[].
template<>
char *toString(const Entry &t)
{
    return qstrdup(QByteArray::number(t.index) + ":" + t.text.toUtf8());
}
} // namespace QTest

class tst_DescriptionsFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void encodings_data();
    void encodings();
    void longTextsKeepTheirStart_data();
    void longTextsKeepTheirStart();
    void missingFileAndFolderFail();
    void fileReadLineByLine_data();
    void fileReadLineByLine();
};

// The rows part two kinds of bad line. A number out of range, such as 300 or -1, drops that line
// and ok stays true; a line without a number ends the reading with ok false.
void tst_DescriptionsFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<Entry>>("entries");

    QTest::newRow("spaces before the digit") << QByteArray("  7 Sea\r\n") << true << QList<Entry>{{7, "Sea"}};
    QTest::newRow("zero padded") << QByteArray("007 Sea") << true << QList<Entry>{{7, "Sea"}};
    // The number fills the first three characters, the fourth is dropped and the text starts at
    // the fifth. Here the first space is the third character and the second space the separator,
    // which leaves "x".
    QTest::newRow("space after the digits") << QByteArray("12  x") << true << QList<Entry>{{12, "x"}};
    QTest::newRow("digits only") << QByteArray("12\r\n") << true << QList<Entry>{{12, ""}};
    QTest::newRow("300 is skipped") << QByteArray("300 Far\r\n001 One\r\n") << true
                                    << QList<Entry>{{1, "One"}};
    QTest::newRow("negative is skipped")
        << QByteArray("-1 Neg\r\n002 Two") << true << QList<Entry>{{2, "Two"}};
    QTest::newRow("separator ignored") << QByteArray("005:Five") << true << QList<Entry>{{5, "Five"}};
    // The same layout from the other side: of the three spaces after 009 one is the separator, and
    // the other two belong to the text, as do those at the end.
    QTest::newRow("text kept unchanged")
        << QByteArray("009   spaced  ") << true << QList<Entry>{{9, "  spaced  "}};
    // Repeated numbers are not merged: both entries are returned in file order, so the choice is
    // left to whoever applies them.
    QTest::newRow("later line wins in order")
        << QByteArray("003 a\r\n003 b") << true << QList<Entry>{{3, "a"}, {3, "b"}};
    QTest::newRow("cr endings") << QByteArray("001 a\r002 b\r") << true << QList<Entry>{{1, "a"}, {2, "b"}};
    QTest::newRow("lf endings") << QByteArray("001 a\n002 b\n") << true << QList<Entry>{{1, "a"}, {2, "b"}};
    // CR LF must count as one ending. Taken as two it would make an empty line, which stops the
    // reading.
    QTest::newRow("mixed endings") << QByteArray("001 a\r\n002 b\n003 c\r004 d") << true
                                   << QList<Entry>{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}};
    QTest::newRow("empty file") << QByteArray() << true << QList<Entry>{};
    // Reading does not pick up again after the bad line: 002 is well formed but is not returned.
    QTest::newRow("letters stop the reading")
        << QByteArray("001 a\r\nabc x\r\n002 b") << false << QList<Entry>{{1, "a"}};
    QTest::newRow("empty line stops the reading")
        << QByteArray("001 a\r\n\r\n002 b") << false << QList<Entry>{{1, "a"}};
    QTest::newRow("bad first line") << QByteArray("xyz") << false << QList<Entry>{};
    // One mark at the start is removed; a second one stands where the number should be. The
    // literal is split because a hex escape would otherwise swallow the digits 001 after \xbf.
    QTest::newRow("second byte order mark is text") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf"
                                                                  "001 x")
                                                    << false << QList<Entry>{};
    // The length is spelled out: 6 bytes for the first line with its LF, 3 control bytes and 2 for
    // " b" make 11. It has to follow any change to the literal.
    QTest::newRow("binary bytes stop the reading")
        << QByteArray("001 a\n\x01\x02\x03 b", 11) << false << QList<Entry>{{1, "a"}};
}

void tst_DescriptionsFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QList<Entry>, entries);
    const DescriptionsFile::Result result = DescriptionsFile::parse(bytes);
    QCOMPARE(result.ok, ok);
    // Compared for failing rows as well, since entries read before the bad line must survive.
    QCOMPARE(QList<Entry>(result.entries), entries);
}

void tst_DescriptionsFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf-8") << QByteArray("001 Sm\xc3\xa5 b\xc3\xa5t")
                           << QString::fromUtf8("Sm\u00e5 b\u00e5t");
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf"
                                                  "001 x")
                                    << "x";
    // \xe9 followed by a space is not valid UTF-8, so the bytes are read as Windows-1252. \x80,
    // \x93 and \x94 tell it from Latin-1, where they are control characters instead of the euro
    // sign and curly quotes.
    QTest::newRow("windows-1252") << QByteArray("001 caf\xe9 \x80 \x93q\x94")
                                  << QString::fromUtf8("caf\u00e9 \u20ac \u201cq\u201d");
}

void tst_DescriptionsFile::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const DescriptionsFile::Result result = DescriptionsFile::parse(bytes);
    QVERIFY(result.ok);
    // Checked before indexing, so an empty result fails here instead of reading past the end.
    QCOMPARE(result.entries.size(), 1);
    QCOMPARE(result.entries[0].text, text);
}

// The text column leaves out the number; the test puts "001 " in front, so the limit of 1,000
// applies to the text alone.
void tst_DescriptionsFile::longTextsKeepTheirStart_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("kept");

    const QByteArray letters = QByteArray("abcdefghij").repeated(100); // 1,000 characters
    // 10,485,760 / 1,000 gives 10,485 in whole numbers; one more makes 10,486 copies, or
    // 10,486,000 characters, just over 10 MB.
    const QByteArray tenMegabytes = letters.repeated(10 * 1024 * 1024 / 1000 + 1);
    // U+1F3A8 takes two UTF-16 units; at 1,000 only its first would fit.
    const QByteArray pairAtTheEnd = QByteArray(999, 'x') + "\xf0\x9f\x8e\xa8" + "tail";
    // clang-format off
    QTest::newRow("1,000 characters kept whole") << letters << QString::fromLatin1(letters);
    QTest::newRow("1,001 characters lose the last") << letters + "k" << QString::fromLatin1(letters);
    QTest::newRow("a 10 MB line keeps its first 1,000") << tenMegabytes << QString::fromLatin1(letters);
    // The result is 999 long: the pair is dropped whole and nothing from "tail" moves up to fill
    // the free place.
    QTest::newRow("a surrogate pair is not split") << pairAtTheEnd << QString(999, u'x');
    // A lone \xe9 is one byte and one character here, so 1,200 bytes are cut to 1,000 characters.
    QTest::newRow("1,000 characters of Windows-1252") << QByteArray(1200, '\xe9') << QString(1000, QChar(0xe9));
    // clang-format on
}

void tst_DescriptionsFile::longTextsKeepTheirStart()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, kept);
    // The line after a long one is read as usual.
    const DescriptionsFile::Result result = DescriptionsFile::parse("001 " + text + "\r\n002 b");
    QVERIFY(result.ok);
    // The parentheses round the expected list keep the macro from splitting it at its commas.
    QCOMPARE(QList<Entry>(result.entries), (QList<Entry>{{1, kept}, {2, "b"}}));
}

void tst_DescriptionsFile::missingFileAndFolderFail()
{
    QTemporaryDir dir;
    QVERIFY(!DescriptionsFile::read(dir.filePath("Descriptions.txt")).ok);
    // The folder exists but cannot be read as a file, which must be reported like a missing one.
    QVERIFY(!DescriptionsFile::read(dir.path()).ok);
    // TPE_APP_DATA has to be a string literal, as it is joined to the file name at compile time.
    // The file there must read to its end without a line that stops it.
    QVERIFY(DescriptionsFile::read(QStringLiteral(TPE_APP_DATA "/Descriptions.txt")).ok);
}

// Rows for what depends on reading piece by piece. In the CR LF row, 4 bytes of number and
// separator plus 65,531 letters put 65,535 bytes before the CR, which makes it byte 65,536, the
// last of a 64 KB block.
void tst_DescriptionsFile::fileReadLineByLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<DescriptionsFile::Entry>>("expected");
    const QString thousandA(1000, u'a');
    QTest::newRow("a 5 MB line, then another")
        << QByteArray("007 ") + QByteArray(5 * 1024 * 1024, 'a') + "\r\n008 Eight\n"
        << QList<DescriptionsFile::Entry>{{7, thousandA}, {8, "Eight"}};
    // 64 KB blocks: the CR is the first block's last byte, its LF the next one's first.
    QTest::newRow("CR LF split between blocks")
        << QByteArray("001 ") + QByteArray(65535 - 4, 'b') + "\r\n002 c"
        << QList<DescriptionsFile::Entry>{{1, QString(1000, u'b')}, {2, "c"}};
    // 2,000 characters of three bytes each make 6,000 bytes for a text limited to 1,000
    // characters. A broken character left by the cut must not switch the file to Windows-1252,
    // where each euro sign would turn into three characters.
    QTest::newRow("a cut inside a UTF-8 character keeps the file UTF-8")
        << QByteArray("001 ") + QByteArray("\xe2\x82\xac").repeated(2000) + "\n"
        << QList<DescriptionsFile::Entry>{{1, QString(1000, QChar(0x20AC))}};
    // Found by the fuzzer: read as its bytes parse, a byte order mark alone is an empty file.
    QTest::newRow("a byte order mark alone")
        << QByteArray("\xef\xbb\xbf") << QList<DescriptionsFile::Entry>{};
    QTest::newRow("a last line without an ending") << QByteArray("\xef\xbb\xbf"
                                                                 "005 Five")
                                                   << QList<DescriptionsFile::Entry>{{5, "Five"}};
    // The file holds one line more than MaxLines. The expected list stops at the limit, so 002
    // must be absent, and the test still wants ok to be true: reaching the limit is no failure.
    QList<DescriptionsFile::Entry> ones;
    for (int i = 0; i < DescriptionsFile::MaxLines; ++i)
        ones.append({1, "a"});
    QTest::newRow("lines past the limit are not read")
        << QByteArray("001 a\n").repeated(DescriptionsFile::MaxLines) + "002 z\n"
        << ones;
}

void tst_DescriptionsFile::fileReadLineByLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<DescriptionsFile::Entry>, expected);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Descriptions.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closing flushes what QFile still buffers; read opens the file anew by name and would
    // otherwise miss the tail.
    file.close();
    const DescriptionsFile::Result r = DescriptionsFile::read(file.fileName());
    QVERIFY(r.ok);
    // Compared first, so that a wrong number of entries shows as two plain counts.
    QCOMPARE(r.entries.size(), expected.size());
    QCOMPARE(r.entries, expected);
}

// No widgets or pixmaps are used, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_DescriptionsFile)
#include "tst_DescriptionsFile.moc"
