#include "editors/ColoursFromPicture.h"
#include "editors/TakeTheirs.h"
#include "GridView.h"
#include "editors/PicturePreview.h"
#include "editors/Remap.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "frmColoursFromPicture.h"
#include "frmMain.h"
#include "frmPreview.h"
#include "frmRemap.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QtTest>

namespace {

// A true-colour picture of reds: the tribes' entries of tribalPalette() would take most of it.
QImage redPicture()
{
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
    for (int i = 0; i < Palette::Size; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
    for (int i = Remap::TribeFirst; i <= Remap::TribeLast; ++i)
        p.entries[std::size_t(i)] = {std::uint8_t(100 + (i - 216) * 5), 0, 0};
    p.entries[10] = {150, 10, 5};
    return p;
}

int countOf(const QImage &indices, int entry)
{
    int n = 0;
    for (int y = 0; y < indices.height(); ++y)
        for (int x = 0; x < indices.width(); ++x)
            n += indices.pixelIndex(x, y) == entry;
    return n;
}

} // namespace

class tst_frmRemap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void remapLeavesOutTheTribesAndFollowsThePalette();
    void allowedEntriesAreRemembered();
    void badEntriesAreShownAndNotSaved();
    void coloursFromPictureFillsTheSelectedRange();

private:
    frmRemap *openRemap();

    QTemporaryDir m_dir;
    QString m_picture;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
};

void tst_frmRemap::init()
{
    QSettings(QSettings::NativeFormat,
              QSettings::UserScope,
              QStringLiteral("terravane-palette-editor"),
              QStringLiteral("terravane-palette-editor"))
        .remove(QStringLiteral("remap"));
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir.filePath("Descriptions.txt"));
    m_picture = m_dir.filePath("reds.png");
    QVERIFY(redPicture().save(m_picture));
    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    m_window->document().setPalette(tribalPalette());
    m_window->show();
}

void tst_frmRemap::cleanup()
{
    delete m_window;
    delete m_dialogs;
    m_window = nullptr;
    m_dialogs = nullptr;
}

frmRemap *tst_frmRemap::openRemap()
{
    m_dialogs->fileAnswers << m_picture;
    m_window->action("mnuRemap")->trigger();
    return m_window->remapWindow();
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
    remap->remapNow();
    const QImage indices = remap->remapped();
    for (int e = Remap::TribeFirst; e <= Remap::TribeLast; ++e)
        QCOMPARE(countOf(indices, e), 0);
    QVERIFY(countOf(indices, 10) > 0);

    const QString saved = m_dir.filePath("reds-game.png");
    m_dialogs->fileAnswers << saved;
    QVERIFY(remap->saveAs());
    QCOMPARE(m_dialogs->fileRequests.last().mode, Dialogs::FileMode::Save);
    QVERIFY(m_dialogs->messages.isEmpty());
    // The same bytes the command line writes for these settings, through the same core.
    Remap::Options options;
    options.allowed = Remap::withoutTribes(Remap::allEntries());
    const Remap::Result expected = Remap::remap(Remap::readPicture(m_picture).image, tribalPalette(), options);
    const QString reference = m_dir.filePath("reference.png");
    QCOMPARE(sentence(Remap::save(reference, expected.indices, tribalPalette())), QString());
    QCOMPARE(readBytes(saved), readBytes(reference));

    m_dialogs->fileAnswers << saved;
    m_window->action("mnuPreview")->trigger();
    frmPreview *preview = m_window->previewWindow();
    QVERIFY(preview && preview->isVisible());
    QVERIFY(m_dialogs->messages.isEmpty());
    const QPoint at10 = [&] {
        for (int y = 0; y < indices.height(); ++y)
            for (int x = 0; x < indices.width(); ++x)
                if (indices.pixelIndex(x, y) == 10)
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }();
    QCOMPARE(preview->picture().pixel(at10), qRgb(150, 10, 5));

    TakeTheirs::take(m_window->document(), 10, {0, 200, 0});
    QCOMPARE(preview->picture().pixel(at10), qRgb(0, 200, 0));
    // The remap window follows the palette too, once the grid settles.
    QTRY_VERIFY(countOf(remap->remapped(), 10) == 0);
}

void tst_frmRemap::allowedEntriesAreRemembered()
{
    frmRemap *remap = openRemap();
    remap->findChild<QLineEdit *>("txtEntries")->setText("0..99");
    remap->findChild<QCheckBox *>("chkWithoutTribes")->setChecked(true);
    delete m_window;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    remap = openRemap();
    QCOMPARE(remap->findChild<QLineEdit *>("txtEntries")->text(), QStringLiteral("0..99"));
    QVERIFY(remap->findChild<QCheckBox *>("chkWithoutTribes")->isChecked());
    QCOMPARE(EntryRange::text(remap->options().allowed), QStringLiteral("0..99"));
}

void tst_frmRemap::badEntriesAreShownAndNotSaved()
{
    frmRemap *remap = openRemap();
    remap->findChild<QLineEdit *>("txtEntries")->setText("0..300");
    remap->remapNow();
    QVERIFY(remap->remapped().isNull());
    QVERIFY2(remap->differenceLine()->text().contains("0 to 255"),
             qPrintable(remap->differenceLine()->text()));
    const QString path = m_dir.filePath("never.png");
    m_dialogs->fileAnswers << path;
    QVERIFY(!remap->saveAs());
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(!QFileInfo::exists(path));
}

void tst_frmRemap::coloursFromPictureFillsTheSelectedRange()
{
    QMenu *entries = m_window->entriesMenu();
    QCOMPARE(entries, m_window->entriesMenu());
    QCOMPARE(entries->objectName(), QStringLiteral("mnuEntries"));
    QCOMPARE(entries->title(), QStringLiteral("E&ntries"));
    QVERIFY(m_window->menuBar()->findChild<QMenu *>("edit")->actions().contains(entries->menuAction()));

    // Rows of entries 100..103 selected in the grid: the dialog offers them.
    QAbstractItemView *grid = m_window->Grid1();
    const QAbstractItemModel *model = grid->model();
    grid->selectionModel()->select(QItemSelection(model->index(100, 3), model->index(103, 5)),
                                   QItemSelectionModel::ClearAndSelect);
    m_window->action("mnuColoursFromPicture")->trigger();
    auto *dialog = m_window->findChild<frmColoursFromPicture *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->rangeBox()->text(), QStringLiteral("100..103"));

    dialog->pictureBox()->setText(m_picture);
    dialog->accept();
    QVERIFY(m_dialogs->messages.isEmpty());
    const ColoursFromPicture::Result expected
        = ColoursFromPicture::quantize(Remap::readPicture(m_picture).image, tribalPalette(), 100, 103);
    QCOMPARE(expected.colours.size(), 4);
    const Palette after = *m_window->document().palette();
    for (int i = 0; i < Palette::Size; ++i) {
        const PaletteEntry want = i >= 100 && i <= 103 ? expected.colours[i - 100]
                                                       : tribalPalette().entries[std::size_t(i)];
        QVERIFY2(after.entries[std::size_t(i)] == want, qPrintable(QString::number(i)));
    }

    // A caller's range wins over the selection; a picture that is not there changes nothing.
    frmColoursFromPicture *second = m_window->showColoursFromPicture("0..3");
    QCOMPARE(second->rangeBox()->text(), QStringLiteral("0..3"));
    second->pictureBox()->setText(m_dir.filePath("none.png"));
    second->accept();
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(second->isVisible());
    QVERIFY(*m_window->document().palette() == after);
}

QTEST_MAIN(tst_frmRemap)
#include "tst_frmRemap.moc"
