#include "GridView.h"
#include "QtDialogs.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "document/EntrySelection.h"
#include "editors/ColoursFromPicture.h"
#include "editors/PicturePreview.h"
#include "editors/Remap.h"
#include "editors/TakeTheirs.h"
#include "frmColoursFromPicture.h"
#include "frmMain.h"
#include "frmPreview.h"
#include "frmRemap.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

namespace {

// A true-colour picture of reds: the tribes' entries of tribalPalette() would take most of it.
QImage redPicture()
{
    // Red runs from 120 at x = 0 to 240 at x = 15, while green reaches 28 and blue 14 at y = 7. No
    // two pixels share a colour, and each one is clearly red.
    QImage img(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(120 + x * 8, y * 4, y * 2));
    return img;
}

// Greys in 0..215 and 248..255; the tribes' entries 216..247 hold reds, entry 10 a dark red.
Palette tribalPalette()
{
    Palette p;
    // The grey ramp goes in first, and the reds then overwrite parts of it, so the order of these
    // steps matters.
    for (int i = 0; i < Palette::Size; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    // The red value goes from 100 at entry 216 to 100 + 31 * 5 = 255 at entry 247, which just fits
    // in a byte.
    for (int i = Remap::TribeFirst; i <= Remap::TribeLast; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(100 + (i - 216) * 5), 0, 0};
    // Outside the tribes' entries this is the one red among greys, so a remap without the tribes
    // has somewhere to put the reds.
    p.entries[10] = {150, 10, 5};
    return p;
}

// Compares palette indices, not colours, so two entries of equal colour would still be counted
// apart. The image has to be an indexed one, since pixelIndex() has no meaning for true colour.
int countOf(const QImage &indices, int entry)
{
    int n = 0;
    for (int y = 0; y < indices.height(); ++y)
        for (int x = 0; x < indices.width(); ++x)
            n += indices.pixelIndex(x, y) == entry;
    return n;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared. init() and cleanup() run
// around each test and around each row of a data table, and a slot ending in _data fills the table
// for the test of the same name.
class tst_frmRemap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void remapLeavesOutTheTribesAndFollowsThePalette();
    void allowedEntriesAreRemembered();
    void halfTypedEntriesKeepThePictureAndAreNotSaved();
    void saveAsAsksBeforeReplacing_data();
    void saveAsAsksBeforeReplacing();
    void saveAsRefusesThePictureItself_data();
    void saveAsRefusesThePictureItself();
    void saveAsWaitsForTheCurrentSettings();
    void cancelKeepsThePictureShown();
    void aPictureThatCannotBeReadLeavesTheOneShown();
    void zoomScrollsBothPicturesTogether();
    void escapeClosesAndTheWindowIsNamed();
    void coloursFromPictureFillsTheSelectedRange();
    void coloursFromPictureTakesRangeTexts();
    void fileDialogAsksBeforeReplacing_data();
    void fileDialogAsksBeforeReplacing();
    void progressDialogWaitsAndCancels();

private:
    // Gives null when the action opened no window. A remap that has not come in after settled()
    // gives up is not reported, and the window is returned all the same.
    frmRemap *openRemap();
    // The remap in progress has come in and is shown.
    static bool settled(frmRemap *remap);
    // What each progress dialog said.
    QStringList waitTexts() const;

    // One folder serves the whole run, so files written by one test or table row are still there
    // for the next. Tests that reuse a name have to allow for that.
    QTemporaryDir m_dir;
    QString m_picture;
    // Deleted here and not by the main window, which is handed the pointer. It has to outlive any
    // window that was given it.
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
};

void tst_frmRemap::init()
{
    // Drops the stored settings of the remap window, so the entries and the tribes tick that one
    // test leaves behind do not become the starting state of the next.
    QSettings(QSettings::NativeFormat,
              QSettings::UserScope,
              QStringLiteral("terravane-palette-editor"),
              QStringLiteral("terravane-palette-editor"))
        .remove(QStringLiteral("remap"));
    // QFile::copy() does not overwrite. From the second test on it copies nothing, and the file
    // from the first test serves.
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir.filePath("Descriptions.txt"));
    m_picture = m_dir.filePath("reds.png");
    // Written anew each time, so a test starts from the same picture. If it fails, init() returns
    // before the window is made.
    QVERIFY(redPicture().save(m_picture));
    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    // Set after Load(), so that the document holds this palette whatever loading put there.
    m_window->document().setPalette(tribalPalette());
    m_window->show();
}

void tst_frmRemap::cleanup()
{
    // The window goes first because it holds a pointer to the dialogs.
    delete m_window;
    delete m_dialogs;
    // With both pointers null, a test whose init() stopped early is cleaned up without deleting
    // the previous test's objects again.
    m_window = nullptr;
    m_dialogs = nullptr;
}

frmRemap *tst_frmRemap::openRemap()
{
    // The answer has to be queued before the trigger, because the action asks for the picture
    // while it runs.
    m_dialogs->fileAnswers << m_picture;
    m_window->action("mnuRemap")->trigger();
    frmRemap *remap = m_window->remapWindow();
    if (remap)
        settled(remap);
    return remap;
}

QStringList tst_frmRemap::waitTexts() const
{
    QStringList texts;
    // Texts come in the order the waits were asked for. The script is new for each test, so
    // nothing from earlier tests is in the list.
    for (const ScriptedDialogs::Message &wait : m_dialogs->waits)
        texts << wait.text;
    return texts;
}

bool tst_frmRemap::settled(frmRemap *remap)
{
    // The loop runs the event loop in 5 ms steps, so a finished remap can be delivered to the
    // window; a plain sleep would hold it back. After 30 seconds it gives up and returns false. A
    // remap not yet started is not waited for: busy() is false then and the answer is true at
    // once, which is why tests call remapNow() first.
    QDeadlineTimer deadline(30000);
    while (remap->busy() && !deadline.hasExpired())
        QTest::qWait(5);
    return !remap->busy();
}

// As a modder would: remap with the tribes left out, save, open the result in Preview Picture, then
// change entry 10 and see both pictures follow.
void tst_frmRemap::remapLeavesOutTheTribesAndFollowsThePalette()
{
    frmRemap *remap = openRemap();
    QVERIFY(remap);
    QVERIFY(remap->isVisible());
    QVERIFY(m_dialogs->fileRequests.last().nameFilter.contains("*.jpg"));
    QVERIFY(countOf(remap->remapped(), 230) > 0); // all entries allowed: the reds go to the tribes'
    QVERIFY(remap->differenceLine()->text().contains("95th percentile"));

    remap->findChild<QCheckBox *>("chkWithoutTribes")->click();
    // Starts the remap now instead of after the pause that follows a change of the controls.
    remap->remapNow();
    QVERIFY(remap->busy()); // never on the window's thread, however small the picture
    QVERIFY(settled(remap));
    // Kept as a separate image, since the window's own picture changes again when entry 10 is
    // recoloured at the end.
    const QImage indices = remap->remapped();
    for (int e = Remap::TribeFirst; e <= Remap::TribeLast; ++e)
        QCOMPARE(countOf(indices, e), 0);
    // Entry 10 is the one red left once 216..247 are out, so some of the reds have to land on it.
    QVERIFY(countOf(indices, 10) > 0);

    const QString saved = m_dir.filePath("reds-game.png");
    m_dialogs->fileAnswers << saved;
    QVERIFY(remap->saveAs());
    // Beside the picture, whatever folder the program was started in; the window asks its own
    // question before replacing, so the dialog asks none.
    const ScriptedDialogs::FileRequest request = m_dialogs->fileRequests.last();
    QCOMPARE(request.mode, Dialogs::FileMode::SaveUnasked);
    QCOMPARE(request.startDir, m_dir.path());
    // The name offered is built from the picture's base name, so reds.png gives reds-remapped.png
    // and differs from the picture itself.
    QCOMPARE(request.fileName, m_dir.filePath("reds-remapped.png"));
    QVERIFY(m_dialogs->messages.isEmpty());
    QVERIFY(m_dialogs->questions.isEmpty());
    // The picture shown is of these settings: no remap is waited for, only the writing.
    QCOMPARE(waitTexts(), QStringList{"Saving reds-game.png..."});
    // The same bytes the command line writes for these settings, through the same core.
    Remap::Options options;
    // The tick over a full entries box amounts to this set: 256 entries less the 32 from 216 to
    // 247 leaves 224. The other options stay at their defaults, so the byte comparison below also
    // shows that the window's controls start at those defaults.
    options.allowed = Remap::withoutTribes(Remap::allEntries());
    const Remap::Result expected = Remap::remap(Remap::readPicture(m_picture).image, tribalPalette(), options);
    const QString reference = m_dir.filePath("reference.png");
    // Compared as text, so a save that fails puts its reason in the test log.
    QCOMPARE(sentence(Remap::save(reference, expected.indices, tribalPalette())), QString());
    QCOMPARE(readBytes(saved), readBytes(reference));

    m_dialogs->fileAnswers << saved;
    m_window->action("mnuPreview")->trigger();
    frmPreview *preview = m_window->previewWindow();
    QVERIFY(preview && preview->isVisible());
    QVERIFY(m_dialogs->messages.isEmpty());
    // Finds the first pixel, row by row, that uses entry 10. The count checked above was greater
    // than 0, so the (-1, -1) at the end is not reached.
    const QPoint at10 = [&] {
        for (int y = 0; y < indices.height(); ++y)
            for (int x = 0; x < indices.width(); ++x)
                if (indices.pixelIndex(x, y) == 10)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }();
    QCOMPARE(preview->picture().pixel(at10), qRgb(150, 10, 5));

    // Turns entry 10 from dark red to green. The preview has to show it at once, with no event
    // loop in between. For the remap window it means that entry 10 no longer suits any of the
    // reds, so its count should fall to 0 when the next remap comes in.
    TakeTheirs::take(m_window->document(), 10, {0, 200, 0});
    QCOMPARE(preview->picture().pixel(at10), qRgb(0, 200, 0));
    // The remap window follows the palette too, once the grid settles.
    QTRY_VERIFY(countOf(remap->remapped(), 10) == 0);
}

void tst_frmRemap::allowedEntriesAreRemembered()
{
    frmRemap *remap = openRemap();
    // No remap is started for these values, so what is remembered has to come from the controls
    // and not from a finished remap.
    remap->findChild<QLineEdit *>("txtEntries")->setText("0..99");
    remap->findChild<QCheckBox *>("chkWithoutTribes")->setChecked(true);
    // Replaces the window but keeps the dialogs, as closing and restarting the program would.
    // m_window has to point to the new one, since cleanup() deletes whatever it holds.
    delete m_window;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    remap = openRemap();
    QCOMPARE(remap->findChild<QLineEdit *>("txtEntries")->text(), QStringLiteral("0..99"));
    QVERIFY(remap->findChild<QCheckBox *>("chkWithoutTribes")->isChecked());
    // The tribes' entries 216..247 lie outside 0..99, so the tick takes nothing away and the range
    // reads the same.
    QCOMPARE(EntryRange::text(remap->options().allowed), QStringLiteral("0..99"));
}

void tst_frmRemap::halfTypedEntriesKeepThePictureAndAreNotSaved()
{
    frmRemap *remap = openRemap();
    const QImage before = remap->remapped();
    QVERIFY(!before.isNull());
    // 300 is past the last entry, as a range may be while it is still being typed.
    remap->findChild<QLineEdit *>("txtEntries")->setText("0..300");
    // remapNow() starts nothing for a range it cannot take, so the picture can be compared
    // straight away without a wait.
    remap->remapNow();
    QVERIFY(!remap->busy());
    QCOMPARE(remap->remapped(), before);
    QVERIFY2(remap->statusLine()->text().contains("0 to 255"), qPrintable(remap->statusLine()->text()));
    const QString path = m_dir.filePath("never.png");
    // A name is queued so that a save that got as far as writing would leave never.png behind, and
    // the check at the end would find it.
    m_dialogs->fileAnswers << path;
    QVERIFY(!remap->saveAs());
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_dialogs->messages[0].text.contains("0 to 255"));
    QVERIFY(!QFileInfo::exists(path));

    // Typed to the end, the range is remapped and the line cleared.
    remap->findChild<QLineEdit *>("txtEntries")->setText("0..30");
    remap->remapNow();
    QVERIFY(settled(remap));
    QVERIFY(remap->statusLine()->text().isEmpty());
    // With 0..30 allowed, not one pixel may use an entry from 31 up.
    for (int e = 31; e < Palette::Size; ++e)
        QCOMPARE(countOf(remap->remapped(), e), 0);
}

void tst_frmRemap::saveAsAsksBeforeReplacing_data()
{
    // The answers are the user's replies to the replace question. The second column is both what
    // saveAs() should return and which checks follow.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replace") << QList<bool>{true} << true;
    // No: the dialog comes back, and cancelling it leaves the file.
    QTest::newRow("keep") << QList<bool>{false} << false;
}

void tst_frmRemap::saveAsAsksBeforeReplacing()
{
    QFETCH(QList<bool>, answers);
    QFETCH(bool, replaced);
    frmRemap *remap = openRemap();
    const QString photo = m_dir.filePath("photo.png");
    // These bytes are no picture, so an untouched file and a replaced one cannot be mistaken for
    // each other.
    const QByteArray theirs("not a picture of ours");
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(theirs) == theirs.size());
    // Closed before saving, so the bytes are on disk and the file is not held open while it is
    // replaced.
    file.close();
    // One name is queued. In the keep row the dialog comes back, finds no further answer and
    // counts as cancelled.
    m_dialogs->fileAnswers << photo;
    m_dialogs->askAnswers = answers;
    QCOMPARE(remap->saveAs(), replaced);
    QCOMPARE(m_dialogs->questions.size(), 1);
    QCOMPARE(m_dialogs->questions[0].text, QStringLiteral("photo.png already exists. Replace it?"));
    QCOMPARE(m_dialogs->goAheadButtons, QStringList{"Replace"});
    if (replaced) {
        QCOMPARE(m_dialogs->fileRequests.size(), 2); // the picture's Open, then Save As once
        QCOMPARE(Remap::readPicture(photo).image.size(), remap->original().size());
    } else {
        QCOMPARE(m_dialogs->fileRequests.size(), 3); // asked again, with the name given last
        QCOMPARE(m_dialogs->fileRequests.last().fileName, photo);
        QCOMPARE(readBytes(photo), theirs);
    }
}

void tst_frmRemap::saveAsRefusesThePictureItself_data()
{
    // Three spellings of one file. Comparing the path texts would catch just the first; the others
    // need the path or the link resolved.
    QTest::addColumn<QString>("name");
    QTest::newRow("its own name") << "reds.png";
    QTest::newRow("through ..") << "sub/../reds.png";
    QTest::newRow("through a link") << "link.png";
}

void tst_frmRemap::saveAsRefusesThePictureItself()
{
    QFETCH(QString, name);
    // The folder has to exist, or sub/../reds.png would not lead to the picture on systems that
    // walk the path step by step.
    QVERIFY(QDir(m_dir.path()).mkpath("sub"));
    // The link of the previous row is still in the shared folder, and QFile::link() does not
    // replace a file that is there.
    QFile::remove(m_dir.filePath("link.png"));
    QVERIFY(QFile::link(m_picture, m_dir.filePath("link.png")));
    frmRemap *remap = openRemap();
    const QByteArray before = readBytes(m_picture);
    m_dialogs->fileAnswers << m_dir.filePath(name);
    // Were the replace question asked for the picture itself, these answers would let it be
    // overwritten and the byte comparison would show it. They also serve the last save: from the
    // second row on, reds-2.png is left over from the row before, so replacing it has to be
    // confirmed.
    m_dialogs->askAnswers << true << true;
    QVERIFY(!remap->saveAs());
    QCOMPARE(readBytes(m_picture), before);
    QCOMPARE(m_dialogs->messages.size(), 1);
    // The message shows the bare file name, so sub/../reds.png is reported as reds.png and the
    // link as link.png.
    const QString shown = QFileInfo(name).fileName();
    QCOMPARE(m_dialogs->messages[0].text,
             QStringLiteral("%1 is the picture being remapped; choose another name").arg(shown));
    QVERIFY(m_dialogs->questions.isEmpty());     // refused, not offered for replacing
    // The three requests are the picture's Open, the Save As that was refused and the Save As
    // after it, which found no answer.
    QCOMPARE(m_dialogs->fileRequests.size(), 3); // the dialog came back for another name

    // Another name beside it is written.
    const QString other = m_dir.filePath("reds-2.png");
    m_dialogs->fileAnswers << other;
    QVERIFY(remap->saveAs());
    QVERIFY(QFileInfo::exists(other));
}

void tst_frmRemap::saveAsWaitsForTheCurrentSettings()
{
    frmRemap *remap = openRemap();
    auto *dither = remap->findChild<QComboBox *>("cboDither");
    // Looked up by value, so the test does not depend on the order of the items. remapNow() is
    // left out on purpose, so that the picture shown is still of the old settings when saveAs()
    // begins.
    dither->setCurrentIndex(dither->findData(int(Remap::Dither::None)));
    // Saved before the controls settle: the remap of the new settings is waited for.
    const QString saved = m_dir.filePath("plain.png");
    m_dialogs->fileAnswers << saved;
    QVERIFY(remap->saveAs());
    QCOMPARE(waitTexts(), QStringList({"Remapping the picture before it is saved...", "Saving plain.png..."}));
    Remap::Options options;
    options.dither = Remap::Dither::None;
    // Made with the new dithering. Had the old picture been saved instead, the bytes would differ.
    const Remap::Result expected = Remap::remap(remap->original(), tribalPalette(), options);
    const QString reference = m_dir.filePath("reference.png");
    QVERIFY(Remap::save(reference, expected.indices, tribalPalette()).ok());
    QCOMPARE(readBytes(saved), readBytes(reference));

    // A wait the user cancels writes nothing.
    dither->setCurrentIndex(dither->findData(int(Remap::Dither::Bayer)));
    const QString cancelled = m_dir.filePath("cancelled.png");
    m_dialogs->fileAnswers << cancelled;
    // Stands for Cancel in the first wait. The count of 3 below is the two waits of the earlier
    // save plus this one, so the wait for writing was not reached.
    m_dialogs->waitAnswers << false;
    QVERIFY(!remap->saveAs());
    QCOMPARE(waitTexts().size(), 3);
    QCOMPARE(waitTexts().last(), QStringLiteral("Remapping the picture before it is saved..."));
    QVERIFY(!QFileInfo::exists(cancelled));
    // Cancelling is the user's own choice, so no message reports it.
    QVERIFY(m_dialogs->messages.isEmpty());
}

void tst_frmRemap::cancelKeepsThePictureShown()
{
    frmRemap *remap = openRemap();
    const QImage before = remap->remapped();
    // Index 0 was the metric of the picture shown, so any other index calls for a new remap.
    remap->findChild<QComboBox *>("cboMetric")->setCurrentIndex(1);
    remap->remapNow();
    QVERIFY(remap->busy());
    QVERIFY(remap->statusLine()->text().contains("newer remap is being made"));
    remap->cancelRemap();
    QVERIFY(!remap->busy());
    QVERIFY(remap->statusLine()->text().contains("stopped"));

    // Back to the settings shown while a remap for others runs: that one stops, nothing is redone.
    remap->findChild<QComboBox *>("cboMetric")->setCurrentIndex(2);
    remap->remapNow();
    QVERIFY(remap->busy());
    // Index 0 is what the picture shown was made with. remapNow() sees that it is already right,
    // stops the remap for index 2 and starts none.
    remap->findChild<QComboBox *>("cboMetric")->setCurrentIndex(0);
    remap->remapNow();
    QVERIFY(!remap->busy());
    QVERIFY(remap->statusLine()->text().isEmpty());
    // Whatever the worker was doing, its result does not come in.
    remap->work().waitForDone();
    // Once the worker is done, its result may still be queued for the window's thread. Running the
    // event loop gives it the chance to arrive, and just then does an unchanged picture prove that
    // it was dropped.
    QTest::qWait(50);
    QCOMPARE(remap->remapped(), before);
}

void tst_frmRemap::aPictureThatCannotBeReadLeavesTheOneShown()
{
    frmRemap *remap = openRemap();
    const QImage before = remap->remapped();
    const QString broken = m_dir.filePath("broken.png");
    QFile file(broken);
    // Begins like a PNG, so the name and the first bytes look right and the failure comes from
    // reading the rest.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("\x89PNG not really") > 0);
    file.close();
    // Made before the picture is opened, so a refusal that comes quickly is still recorded.
    QSignalSpy refused(remap, &frmRemap::pictureRefused);
    // True means that the reading has begun, not that the picture is good. The refusal follows
    // later through the signal.
    QVERIFY(remap->openPicture(broken));
    QVERIFY(remap->statusLine()->text().contains("broken.png"));
    QVERIFY(refused.wait(10000));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages[0].text.contains("broken.png"), qPrintable(m_dialogs->messages[0].text));
    QCOMPARE(remap->picturePath(), m_picture);
    QCOMPARE(remap->remapped(), before);
    // The picture shown earlier is still there to be saved, so its button has to be usable again.
    QVERIFY(remap->findChild<QPushButton *>("cmdSave")->isEnabled());
}

void tst_frmRemap::zoomScrollsBothPicturesTogether()
{
    frmRemap *remap = openRemap();
    const QString large = m_dir.filePath("large.png");
    // At 8× this is 3200 by 2400 pixels, more than a pane shows. The usual 16 by 8 picture would
    // be 128 by 64 and leave little or nothing to scroll.
    QVERIFY(redPicture().scaled(400, 300).save(large));
    QVERIFY(remap->openPicture(large));
    QVERIFY(settled(remap));
    auto *zoom = remap->findChild<QComboBox *>("cboZoom");
    QVERIFY(zoom);
    QCOMPARE(zoom->count(), 4);
    remap->setZoom(8);
    QCOMPARE(zoom->currentText(), QStringLiteral("8×"));
    auto *original = remap->findChild<QScrollArea *>("scrOriginal");
    auto *remapped = remap->findChild<QScrollArea *>("scrRemapped");
    QCOMPARE(original->widget()->size(), remap->original().size() * 8);
    QCOMPARE(remapped->widget()->size(), remap->original().size() * 8);
    // The range of the scroll bar follows from the layout, which may come later than setZoom(), so
    // the test waits until 20 is a reachable value.
    QTRY_VERIFY(original->horizontalScrollBar()->maximum() > 20);
    original->horizontalScrollBar()->setValue(20);
    QCOMPARE(remapped->horizontalScrollBar()->value(), 20);
    // Now the other way round: the remapped pane is moved and the original has to follow.
    remapped->verticalScrollBar()->setValue(remapped->verticalScrollBar()->maximum());
    QCOMPARE(original->verticalScrollBar()->value(), remapped->verticalScrollBar()->value());
    // Zoomed out, and with a new remap coming in, they still show the same part.
    remap->setZoom(2);
    remap->findChild<QComboBox *>("cboDither")->setCurrentIndex(2);
    remap->remapNow();
    QVERIFY(settled(remap));
    QVERIFY(original->verticalScrollBar()->value() > 0); // near the bottom, where it was
    QCOMPARE(remapped->horizontalScrollBar()->value(), original->horizontalScrollBar()->value());
    QCOMPARE(remapped->verticalScrollBar()->value(), original->verticalScrollBar()->value());

    // The strength slider says its number.
    remap->findChild<QSlider *>("sldStrength")->setValue(40);
    QCOMPARE(remap->findChild<QLabel *>("lblStrength")->text(), QStringLiteral("40%"));
}

void tst_frmRemap::escapeClosesAndTheWindowIsNamed()
{
    frmRemap *remap = openRemap();
    // The frame drawn by the window system counts in frameGeometry(), so the window has to be on
    // screen before it is measured.
    QVERIFY(QTest::qWaitForWindowExposed(remap));
    // Beside the main window and whole on its screen.
    const QRect screen = remap->screen()->availableGeometry();
    QVERIFY2(screen.contains(remap->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(remap->frameGeometry().x())
                            .arg(remap->frameGeometry().y())
                            .arg(remap->frameGeometry().width())
                            .arg(remap->frameGeometry().height())));

    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(remap);
    QCOMPARE(window->role(), QAccessible::Window);
    for (const char *pane : {"scrOriginal", "scrRemapped"}) {
        auto *scroll = remap->findChild<QScrollArea *>(pane);
        QVERIFY(!QAccessible::queryAccessibleInterface(scroll)->text(QAccessible::Name).isEmpty());
        // A tab stop is the pane, which has the name; the picture inside it takes no focus.
        QCOMPARE(scroll->widget()->focusPolicy(), Qt::NoFocus);
    }

    remap->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(remap));
    // Sent to the entries box and not to the window, so it shows that Escape closes the window
    // while the user is in a text field.
    QTest::keyClick(remap->findChild<QLineEdit *>("txtEntries"), Qt::Key_Escape);
    QVERIFY(!remap->isVisible());
}

void tst_frmRemap::coloursFromPictureFillsTheSelectedRange()
{
    QMenu *entries = m_window->entriesMenu();
    // Asking twice has to give the same menu and not build a second one.
    QCOMPARE(entries, m_window->entriesMenu());
    QCOMPARE(entries->objectName(), QStringLiteral("mnuEntries"));
    QCOMPARE(entries->title(), QStringLiteral("E&ntries"));
    QVERIFY(m_window->menuBar()->findChild<QMenu *>("edit")->actions().contains(entries->menuAction()));

    // Entries 100..103 selected on the board: the dialog offers them.
    m_window->selection().selectRange(100, 103);
    m_window->action("mnuColoursFromPicture")->trigger();
    auto *dialog = m_window->findChild<frmColoursFromPicture *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->rangeBox()->text(), QStringLiteral("100..103"));

    dialog->pictureBox()->setText(m_picture);
    QSignalSpy applied(dialog, &frmColoursFromPicture::applied);
    dialog->accept();
    QVERIFY(dialog->busy()); // off the window's thread
    QVERIFY(applied.wait(30000));
    QCOMPARE(applied.first().first().toBool(), true);
    QVERIFY(m_dialogs->messages.isEmpty());
    // Computed from the starting palette with the same core. The dialog reads the palette before
    // it changes it, so the two have to agree.
    const ColoursFromPicture::Result expected
        = ColoursFromPicture::quantize(Remap::readPicture(m_picture).image, tribalPalette(), 100, 103);
    QCOMPARE(expected.colours.size(), 4);
    // A copy, so it can be compared with the document again after the second, failing attempt.
    const Palette after = *m_window->document().palette();
    // Entry 102, for example, takes colours[2], while 99 and 104 have to keep what they held.
    for (int i = 0; i < Palette::Size; ++i) {
        const PaletteEntry want = i >= 100 && i <= 103 ? expected.colours[i - 100]
                                                       : tribalPalette().entries[std::size_t(i)];
        QVERIFY2(after.entries[std::size_t(i)] == want, qPrintable(QString::number(i)));
    }

    // A caller's range wins over the selection; a picture that is not there changes nothing.
    frmColoursFromPicture *second = m_window->showColoursFromPicture("0..3");
    QCOMPARE(second->rangeBox()->text(), QStringLiteral("0..3"));
    second->pictureBox()->setText(m_dir.filePath("none.png"));
    // applied is also emitted when nothing could be done, with false as its argument, so this wait
    // ends in the failing case too.
    QSignalSpy failed(second, &frmColoursFromPicture::applied);
    second->accept();
    QVERIFY(failed.wait(30000));
    QCOMPARE(failed.first().first().toBool(), false);
    // The list was empty after the first run, so this one message belongs to the picture that
    // could not be read.
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(second->isVisible());
    QVERIFY(*m_window->document().palette() == after);
}

void tst_frmRemap::coloursFromPictureTakesRangeTexts()
{
    // Two runs on the board, as Remap's entries box takes them.
    m_window->selection().selectRange(0, 3);
    m_window->selection().toggle(10);
    m_window->selection().toggle(11);
    frmColoursFromPicture *dialog = m_window->showColoursFromPicture();
    QCOMPARE(dialog->rangeBox()->text(), QStringLiteral("0..3, 10..11"));
    dialog->pictureBox()->setText(m_picture);

    // A text that cannot be taken is said at once, and OK says it again and changes nothing.
    dialog->rangeBox()->setText("0..215, 248..300");
    QVERIFY2(dialog->rangeLine()->text().contains("cannot be taken"), qPrintable(dialog->rangeLine()->text()));
    QVERIFY(dialog->rangeLine()->text().contains("0 to 255"));
    QVERIFY(!dialog->apply());
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages[0].text.contains("248..300"), qPrintable(m_dialogs->messages[0].text));
    QVERIFY(!dialog->busy());

    dialog->rangeBox()->setText("0..1, 250..251");
    QCOMPARE(dialog->rangeLine()->text(), QStringLiteral("4 entries: 0..1, 250..251"));
    QSignalSpy applied(dialog, &frmColoursFromPicture::applied);
    QVERIFY(dialog->apply());
    QVERIFY(applied.wait(30000));
    EntryRange::Entries entries;
    for (int i : {0, 1, 250, 251})
        entries.set(std::size_t(i));
    const ColoursFromPicture::Result expected
        = ColoursFromPicture::quantize(Remap::readPicture(m_picture).image, tribalPalette(), entries);
    QCOMPARE(expected.colours.size(), 4);
    const Palette after = *m_window->document().palette();
    // The colours come in ascending order of the chosen entries, whatever the gaps between them.
    // Entry 250 stands at position 2 here and so takes colours[2].
    const QList<int> filled{0, 1, 250, 251};
    for (int i = 0; i < Palette::Size; ++i) {
        // -1 for an entry that was not chosen, which then has to keep its old colour.
        const qsizetype k = filled.indexOf(i);
        const PaletteEntry want = k >= 0 ? expected.colours[k] : tribalPalette().entries[std::size_t(i)];
        QVERIFY2(after.entries[std::size_t(i)] == want, qPrintable(QString::number(i)));
    }
}

void tst_frmRemap::fileDialogAsksBeforeReplacing_data()
{
    // The mode goes through the table as an int and is cast back when the dialog is called.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("asks");
    QTest::newRow("palette Save As and Export") << int(Dialogs::FileMode::Save) << true;
    QTest::newRow("Remap's Save As asks itself") << int(Dialogs::FileMode::SaveUnasked) << false;
}

// The real dialog: Qt's own question before a file that is there is replaced, unless the caller
// asks one of its own.
void tst_frmRemap::fileDialogAsksBeforeReplacing()
{
    QFETCH(int, mode);
    QFETCH(bool, asks);
    // With a native dialog there would be no Qt widget on screen to examine and reject from the
    // test.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QtDialogs dialogs(m_window);
    // Stays empty if the timer found no file dialog, which a plain false could not tell from a
    // dialog that does not ask.
    std::optional<bool> confirming;
    // pickFile() blocks in the dialog's own event loop. The timer is set beforehand and fires
    // inside that loop, where it can inspect the dialog and end it.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        confirming = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        dialog->reject();
    });
    QVERIFY(dialogs.pickFile(Dialogs::FileMode(mode), m_dir.path(), QStringLiteral("PNG picture (*.png)"), {})
                .isEmpty());
    QVERIFY(confirming.has_value());
    QCOMPARE(*confirming, asks);
}

void tst_frmRemap::progressDialogWaitsAndCancels()
{
    QtDialogs dialogs(m_window);
    // Work done within 300 ms shows no dialog at all.
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    // Looks for a dialog at 100 ms, while the work, which ends after 150 ms, is still going on.
    QTimer::singleShot(100, this, [&] { shown = QApplication::activeModalWidget() != nullptr; });
    QVERIFY(dialogs.waitFor(
        "Remap Picture", "Remapping", [&] { return clock.elapsed() > 150; }, [] { return -1; }, true));
    QVERIFY(!shown);

    // Longer work shows its progress, and Cancel ends the wait without the work.
    int percent = 0;
    // Used as a mark that the dialog has appeared and been cancelled. It is not followed after the
    // wait, when the dialog may be gone.
    QProgressDialog *seen = nullptr;
    QTimer poll;
    // percent grows by one each 20 ms, so at 300 ms it is about 15: above 0, as the value check
    // needs, and far from 100.
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        ++percent;
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && !seen) {
            seen = dialog;
            QCOMPARE(dialog->labelText(), QStringLiteral("Remapping"));
            QCOMPARE(dialog->maximum(), 100); // the work tells its percentage
            QVERIFY(dialog->value() > 0);
            auto *cancel = dialog->findChild<QPushButton *>();
            QVERIFY(cancel);
            cancel->click();
        }
    });
    poll.start();
    // Ends by itself after 10 s should Cancel not work, and then gives true.
    clock.restart();
    QVERIFY(!dialogs.waitFor(
        "Remap Picture", "Remapping", [&] { return clock.elapsed() > 10000; }, [&] { return percent; }, true));
    QVERIFY(seen);
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(tst_frmRemap)
#include "tst_frmRemap.moc"
