#include "storage/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where the programs look for Descriptions.txt and Readme-help.txt: installed, the share folder
// beside bin; in the build tree, beside the program.
class tst_DataFolder : public QObject
{
    Q_OBJECT

private slots:
    void chosenFolder_data();
    void chosenFolder();
};

void tst_DataFolder::chosenFolder_data()
{
    QTest::addColumn<QString>("made");     // what exists under the prefix besides bin/
    QTest::addColumn<QString>("expected"); // relative to the prefix
    QTest::newRow("installed") << "share/terravane-palette-editor/"
                               << "share/terravane-palette-editor";
    // Installed but the data file gone: still the installed folder, so the message names it.
    QTest::newRow("installed, folder empty") << "share/terravane-palette-editor/"
                                             << "share/terravane-palette-editor";
    QTest::newRow("build tree") << ""
                                << "bin";
    QTest::newRow("a file of that name is no folder") << "share/terravane-palette-editor"
                                                      << "bin";
    QTest::newRow("another program's share folder") << "share/other/"
                                                    << "bin";
}

void tst_DataFolder::chosenFolder()
{
    QFETCH(QString, made);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString root = QDir(prefix.path()).canonicalPath();
    QVERIFY(QDir().mkpath(root + "/bin"));
    QFile(root + "/bin/Descriptions.txt").open(QIODevice::WriteOnly);
    if (made.endsWith(u'/')) {
        QVERIFY(QDir().mkpath(root + u'/' + made));
        if (QString(QTest::currentDataTag()) == "installed")
            QVERIFY(QFile(root + u'/' + made + "Descriptions.txt").open(QIODevice::WriteOnly));
    } else if (!made.isEmpty()) {
        QVERIFY(QDir().mkpath(root + "/share"));
        QVERIFY(QFile(root + u'/' + made).open(QIODevice::WriteOnly));
    }
    QCOMPARE(DataFolder::path(root + "/bin"), root + u'/' + expected);
}

QTEST_GUILESS_MAIN(tst_DataFolder)
#include "tst_DataFolder.moc"
