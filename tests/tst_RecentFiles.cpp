/*
 * Drives the list of recent palettes through a settings file in a temporary folder and reads the
 * result back from the list or from the file's bytes. The first test plays short scripts of
 * adding, removing and clearing; the others look at what passes through the file: a list kept for
 * the next run, a list shared by two programs, names that are not UTF-8, and a file filled with
 * odd values. The tests share one settings path, so init() must delete the file before each of
 * them.
 */
#include "base/PosixName.h"
#include "storage/RecentFiles.h"

#include <QSettings>
#include <QtTest>

class tst_RecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newestFirstWithoutRepeats_data();
    void newestFirstWithoutRepeats();
    void keptBetweenRuns();
    void namesThatAreNotUtf8KeptBetweenRuns();
    void oddSettingsAreTamed();

private:
    QTemporaryDir m_dir;
    QString settingsFile() const { return m_dir.filePath("recent.conf"); }
};

void tst_RecentFiles::init()
{
    // Qt Test calls this before each row of a data-driven test as well, so no script starts with
    // the paths left by the one before.
    QFile::remove(settingsFile());
}

void tst_RecentFiles::newestFirstWithoutRepeats_data()
{
    QTest::addColumn<QStringList>("steps"); // "+path" adds, "-path" removes, "clear" clears
    QTest::addColumn<QStringList>("expected");
    // clang-format off
    QTest::newRow("one") << QStringList{"+/a"} << QStringList{"/a"};
    QTest::newRow("newest first") << QStringList{"+/a", "+/b", "+/c"} << QStringList{"/c", "/b", "/a"};
    QTest::newRow("again moves to the top") << QStringList{"+/a", "+/b", "+/c", "+/a"} << QStringList{"/a", "/c", "/b"};
    QTest::newRow("eight kept") << QStringList{"+/1", "+/2", "+/3", "+/4", "+/5", "+/6", "+/7", "+/8"} << QStringList{"/8", "/7", "/6", "/5", "/4", "/3", "/2", "/1"};
    QTest::newRow("ninth drops the oldest") << QStringList{"+/1", "+/2", "+/3", "+/4", "+/5", "+/6", "+/7", "+/8", "+/9"} << QStringList{"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"};
    QTest::newRow("full list, one again") << QStringList{"+/1", "+/2", "+/3", "+/4", "+/5", "+/6", "+/7", "+/8", "+/3"} << QStringList{"/3", "/8", "/7", "/6", "/5", "/4", "/2", "/1"};
    QTest::newRow("remove") << QStringList{"+/a", "+/b", "+/c", "-/b"} << QStringList{"/c", "/a"};
    QTest::newRow("remove what is not there") << QStringList{"+/a", "-/z"} << QStringList{"/a"};
    QTest::newRow("case matters on Linux") << QStringList{"+/d/PAL1.DAT", "+/d/pal1.dat"} << QStringList{"/d/pal1.dat", "/d/PAL1.DAT"};
    // A bare "+" leaves nothing after the sign, so add() gets an empty string and the list must
    // stay as it was.
    QTest::newRow("empty path ignored") << QStringList{"+/a", "+"} << QStringList{"/a"};
    QTest::newRow("clear") << QStringList{"+/a", "+/b", "clear"} << QStringList{};
    // clang-format on
}

void tst_RecentFiles::newestFirstWithoutRepeats()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QSettings settings(settingsFile(), QSettings::IniFormat);
    RecentFiles recent(settings);
    for (const QString &step : steps) {
        if (step == "clear")
            recent.clear();
        else if (step.startsWith('+'))
            recent.add(step.mid(1));
        else
            recent.remove(step.mid(1));
    }
    QCOMPARE(recent.files(), expected);
}

void tst_RecentFiles::keptBetweenRuns()
{
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        RecentFiles recent(settings);
        recent.add("/games/PAL1.DAT");
        recent.add("/games/my pals, & more/PAL2.DAT");
    }
    // The block above ends before this, because the first QSettings writes its values out when it
    // is destroyed; these objects then stand for the next start of the program.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    RecentFiles recent(settings);
    QCOMPARE(recent.files(), (QStringList{"/games/my pals, & more/PAL2.DAT", "/games/PAL1.DAT"}));

    // A second program running beside this one sees each change at once.
    QSettings otherSettings(settingsFile(), QSettings::IniFormat);
    RecentFiles other(otherSettings);
    other.add("/games/PAL3.DAT");
    // recent was made before the third path was added, so this holds only if files() looks at the
    // settings again when asked and does not answer from a list kept since its start.
    QCOMPARE(recent.files().first(), QString("/games/PAL3.DAT"));
}

// A name whose bytes are no UTF-8 comes back with the same bytes from another program's settings, and
// a plain name is still written as it always was.
void tst_RecentFiles::namesThatAreNotUtf8KeptBetweenRuns()
{
    const QString latin1 = PosixName::decoded("/games/\xe9t\xe9/PAL\xc9.DAT");
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        RecentFiles recent(settings);
        recent.add("/games/été/PAL1.DAT");
        recent.add(latin1);
    }
    QFile f(settingsFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The bytes E9 and C9 are not valid UTF-8 here, so the name is stored as a file URL with these
    // bytes percent-encoded. The name in proper UTF-8 stays plain text.
    QVERIFY2(text.contains("file:///games/%E9t%E9/PAL%C9.DAT"), text.constData());
    QVERIFY2(text.contains("/games/\xc3\xa9t\xc3\xa9/PAL1.DAT"), text.constData());

    // Read as another run reads it, from a file no settings object of this process has cached.
    const QString copy = m_dir.filePath("recent-copy.conf");
    QFile::remove(copy);
    QVERIFY(f.copy(copy));
    QSettings settings(copy, QSettings::IniFormat);
    RecentFiles recent(settings);
    const QStringList files = recent.files();
    QCOMPARE(files.size(), 2);
    QCOMPARE(PosixName::native(files[0]), QByteArray("/games/\xe9t\xe9/PAL\xc9.DAT"));
    QCOMPARE(files[1], QStringLiteral("/games/été/PAL1.DAT"));
}

void tst_RecentFiles::oddSettingsAreTamed()
{
    QFile f(settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The commas make this a list. The blank name and the second /a drop out, which leaves ten
    // names, /a to /j; the first eight stay in their order, and /i and /j are cut.
    f.write("[General]\nrecentPalettes=/a, , /b, /a, /c, /d, /e, /f, /g, /h, /i, /j\n");
    f.close();
    QSettings settings(settingsFile(), QSettings::IniFormat);
    RecentFiles recent(settings);
    // Empty names and repeats dropped; no more than eight.
    QCOMPARE(recent.files(), (QStringList{"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
}

QTEST_GUILESS_MAIN(tst_RecentFiles)
#include "tst_RecentFiles.moc"
