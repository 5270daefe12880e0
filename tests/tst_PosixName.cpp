// File names as the system holds them: every string of bytes comes back from its QString whole, and
// valid UTF-8 becomes exactly the characters Qt makes of it.
#include "base/PosixName.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t c : list)
        s.append(QChar(c));
    return s;
}

} // namespace

class tst_PosixName : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void decoding_data();
    void decoding();
    void shortSequencesAgreeWithQt();
    void validNamesEncodeAsQtDoes_data();
    void validNamesEncodeAsQtDoes();
    void shown_data();
    void shown();
    void folderListingKeepsBytes();
};

// Each byte between two letters: below 0x80 it is its own character, above it no UTF-8 alone, so the
// lone surrogate U+DC00 + byte; the name's bytes come back.
void tst_PosixName::everyByteRoundTrips()
{
    for (int b = 0; b < 256; ++b) {
        QByteArray name("a");
        name.append(char(b));
        name.append('b');
        const QString text = PosixName::decoded(name);
        const QChar expected = b < 0x80 ? QChar(char16_t(b)) : QChar(char16_t(0xDC00 + b));
        QCOMPARE(text.size(), 3);
        QCOMPARE(text.at(1), expected);
        QCOMPARE(PosixName::native(text), name);
    }
}

void tst_PosixName::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("Latin-1 name") << QByteArray("\xe9t\xe9.DAT")
                                  << units({0xDCE9, u't', 0xDCE9, u'.', u'D', u'A', u'T'});
    QTest::newRow("UTF-8 then a stray byte")
        << QByteArray("caf\xc3\xa9\xff") << units({u'c', u'a', u'f', 0x00E9, 0xDCFF});
    QTest::newRow("sequence cut short") << QByteArray("\xe2\x82") << units({0xDCE2, 0xDC82});
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << units({0xDCC0, 0xDCAF});
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << units({0xDCED, 0xDCA0, 0xDC80});
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                    << units({0xDCF4, 0xDC90, 0xDC80, 0xDC80});
    QTest::newRow("four bytes then a stray continuation")
        << QByteArray("\xf0\x9f\x98\x80\x80") << units({0xD83D, 0xDE00, 0xDC80});
    QTest::newRow("replacement character itself") << QByteArray("\xef\xbf\xbd") << units({0xFFFD});
    QTest::newRow("lead byte at the end") << QByteArray("PAL\xc3") << units({u'P', u'A', u'L', 0xDCC3});
    QTest::newRow("highest code point") << QByteArray("\xf4\x8f\xbf\xbf") << units({0xDBFF, 0xDFFF});
}

void tst_PosixName::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(PosixName::decoded(bytes), text);
    QCOMPARE(PosixName::native(text), bytes);
}

// Every string of up to four bytes drawn from the bytes where UTF-8's rules change: valid UTF-8
// decodes as Qt decodes it, anything else holds at least one escaped byte, and all come back.
void tst_PosixName::shortSequencesAgreeWithQt()
{
    const QByteArray edges("\x41\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xec\xed\xee\xef\xf0\xf1"
                           "\xf3\xf4\xf5\xff");
    int valid = 0, invalid = 0;
    for (int length = 1; length <= 4; ++length) {
        qsizetype count = 1;
        for (int k = 0; k < length; ++k)
            count *= edges.size();
        for (qsizetype n = 0; n < count; ++n) {
            QByteArray bytes;
            for (qsizetype rest = n, k = 0; k < length; ++k, rest /= edges.size())
                bytes.append(edges.at(rest % edges.size()));
            const QString text = PosixName::decoded(bytes);
            if (QByteArrayView(bytes).isValidUtf8()) {
                ++valid;
                QCOMPARE(text, QString::fromUtf8(bytes));
            } else {
                ++invalid;
                const bool escaped = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
                    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
                });
                QVERIFY2(escaped, bytes.toHex().constData());
            }
            QVERIFY2(PosixName::native(text) == bytes, bytes.toHex().constData());
        }
    }
    // Both kinds were met, so neither branch above went untried.
    QVERIFY(valid > 1000);
    QVERIFY(invalid > 100000);
}

void tst_PosixName::validNamesEncodeAsQtDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ASCII") << QStringLiteral("PAL1.DAT");
    QTest::newRow("accents") << QStringLiteral("été.gpl");
    QTest::newRow("CJK") << QStringLiteral("調色板.act");
    QTest::newRow("outside the BMP") << QStringLiteral("PAL\U0001F600.DAT");
    QTest::newRow("folders") << QStringLiteral("/tmp/Ölfarben/PAL2.DAT");
}

void tst_PosixName::validNamesEncodeAsQtDoes()
{
    QFETCH(QString, name);
    QCOMPARE(PosixName::native(name), name.toUtf8());
    QCOMPARE(PosixName::decoded(name.toUtf8()), name);
    QCOMPARE(PosixName::shown(name), name);
}

void tst_PosixName::shown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin-1") << QByteArray("/d/\xe9t\xe9.DAT") << QStringLiteral("/d/\\xe9t\\xe9.DAT");
    QTest::newRow("mixed") << QByteArray("caf\xc3\xa9-\x80\xff") << QStringLiteral("café-\\x80\\xff");
    QTest::newRow("emoji next to a stray byte")
        << QByteArray("\xf0\x9f\x98\x80\x80") << QStringLiteral("\U0001F600\\x80");
}

void tst_PosixName::shown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(PosixName::shown(PosixName::decoded(bytes)), text);
}

// A folder's names come back as they were made by bytes, and each leads to its own file.
void tst_PosixName::folderListingKeepsBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QList<QByteArray> made = {QByteArray("\xe9t\xe9.DAT"),
                                    QByteArray("\xc9T\xc9.DAT"),
                                    QByteArray("PAL1.DAT"),
                                    QByteArray("\xf0\x9f\x98\x80\xff")};
    for (const QByteArray &name : made) {
        const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, name.constData(), size_t(name.size())), ssize_t(name.size()));
        ::close(fd);
    }
    QStringList names;
    QVERIFY(PosixName::listFolder(dir.path(), names));
    QCOMPARE(names.size(), made.size());
    for (const QString &name : names) {
        QVERIFY(made.contains(PosixName::native(name)));
        const QString path = dir.path() + u'/' + name;
        QVERIFY(PosixName::isFile(path));
        QFile file;
        QVERIFY(PosixName::openForReading(file, path));
        QCOMPARE(file.readAll(), PosixName::native(name));
    }
    // The same names made into folders and back: a path of several such parts.
    const QString nested = dir.path() + u'/' + PosixName::decoded("\xe9t\xe9") + u'/'
                           + PosixName::decoded("\xff");
    QVERIFY(PosixName::makeFolders(nested));
    struct stat st
    {};
    QCOMPARE(::stat((folder + "/\xe9t\xe9/\xff").constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
}

QTEST_GUILESS_MAIN(tst_PosixName)
#include "tst_PosixName.moc"
