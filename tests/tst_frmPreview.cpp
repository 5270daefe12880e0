/*
 * Checks the preview window, which draws an indexed picture in the colours of the palette being
 * edited instead of the picture's own. Tests set palette entries through the document, open a
 * picture by way of a scripted file answer and the preview menu item, and read pixels back from
 * the picture or from a grab of the canvas. Edits made while the preview is open must show without
 * loading the picture again. Each test gets a new main window, while the temporary folder is
 * shared by the whole run.
 */
#include "PictureCanvas.h"
#include "ScriptedDialogs.h"
#include "base/ColourValue.h"
#include "editors/TakeTheirs.h"
#include "frmMain.h"
#include "frmPreview.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

class tst_frmPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void drawsThePictureThroughTheGrid();
    void zoomBlowsEachPixelUp_data();
    void zoomBlowsEachPixelUp();
    void largePicturesScroll();
    void visionChoiceRecolours();
    void tribeLineFollowsTheTribeEntries();
    void refusesTrueColourPictures();

private:
    // A 3 x 2 indexed picture: row 0 holds entries 7, 7, 220, row 1 entries 0, 255, 7.
    QString writeSmallPicture();
    frmPreview *openPreview(const QString &path);
    void setEntry(int index, int red, int green, int blue);
    QImage shown() const;

    QTemporaryDir m_dir;
    ScriptedDialogs *m_dialogs = nullptr;
    frmMain *m_window = nullptr;
};

void tst_frmPreview::init()
{
    // copy does not overwrite: from the second test on it returns false and the first copy stays
    // in use, so a false result is no failure here.
    QFile::copy(QStringLiteral(TPE_APP_DATA "/Descriptions.txt"), m_dir.filePath("Descriptions.txt"));
    m_dialogs = new ScriptedDialogs;
    m_window = new frmMain(m_dir.path(), m_dialogs);
    m_window->Load();
    m_window->show();
}

void tst_frmPreview::cleanup()
{
    // The window holds a pointer to the dialogs and is therefore deleted before them.
    delete m_window;
    delete m_dialogs;
    m_window = nullptr;
    m_dialogs = nullptr;
}

// Returns the path of the saved picture, or an empty string if saving failed. Later calls
// overwrite the same small.png.
QString tst_frmPreview::writeSmallPicture()
{
    QImage img(3, 2, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(255 - i, 128, i); // the file's own colours, which the preview must not show
    img.setColorTable(table);
    // Entry 7 appears three times, so one edit must change three pixels; 0 and 255 cover both ends
    // of the palette. For an indexed image setPixel takes the index, not a colour.
    const uchar rows[2][3] = {{7, 7, 220}, {0, 255, 7}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            img.setPixel(x, y, rows[y][x]);
    const QString path = m_dir.filePath("small.png");
    return img.save(path) ? path : QString();
}

// trigger() runs the command before it returns, so the result can be used at once. It may be null
// or a hidden window when the picture was refused.
frmPreview *tst_frmPreview::openPreview(const QString &path)
{
    m_dialogs->fileAnswers << path;
    m_window->action("mnuPreview")->trigger();
    return m_window->previewWindow();
}

void tst_frmPreview::setEntry(int index, int red, int green, int blue)
{
    // The casts keep only the low 8 bits, so callers must stay within 0 to 255; 256 would become
    // 0.
    TakeTheirs::take(m_window->document(),
                     index,
                     {std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
}

QImage tst_frmPreview::shown() const
{
    // Renders the canvas widget itself, so zoom and simulated vision are included. The preview
    // window must already exist.
    return m_window->previewWindow()->canvas()->grab().toImage();
}

void tst_frmPreview::drawsThePictureThroughTheGrid()
{
    setEntry(7, 10, 20, 30);
    setEntry(220, 51, 63, 203);
    frmPreview *preview = openPreview(writeSmallPicture());
    QVERIFY(preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(m_dialogs->fileRequests.last().mode, Dialogs::FileMode::Open);
    QVERIFY(m_dialogs->fileRequests.last().nameFilter.contains("*.png"));

    QImage img = shown();
    QCOMPARE(img.size(), QSize(3, 2));
    QCOMPARE(img.pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(img.pixel(2, 0), qRgb(51, 63, 203));
    QCOMPARE(img.pixel(0, 1), qRgb(0, 0, 0)); // entry 0 of a new palette
    QCOMPARE(img.pixel(2, 1), qRgb(10, 20, 30));

    // Typing into the grid repaints at once.
    GridModel &grid = m_window->document().grid();
    // Row 8 is entry 7 and column 3 its red value. The typed 2 is appended to the 10 already
    // there, giving 102.
    grid.setCurrentCell(8, 3);
    m_window->document().KeyPress('2'); // red 10 -> 102
    QCOMPARE(grid.TextMatrix(8, 3), QStringLiteral("102"));
    QCOMPARE(preview->picture().pixel(0, 0), qRgb(102, 20, 30));
    img = shown();
    QCOMPARE(img.pixel(1, 0), qRgb(102, 20, 30));
    QCOMPARE(img.pixel(2, 1), qRgb(102, 20, 30));
    // The pixel using entry 220 must keep its colour when only entry 7 changes.
    QCOMPARE(img.pixel(2, 0), qRgb(51, 63, 203));

    // Undo, New: the picture follows.
    m_window->action("undo")->trigger();
    // One undo takes back the typed digit, from 102 to 10.
    QCOMPARE(preview->picture().pixel(0, 0), qRgb(10, 20, 30));
    m_window->action("new")->trigger();
    QCOMPARE(preview->picture().pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(preview->picture().pixel(2, 0), qRgb(0, 0, 0));
}

void tst_frmPreview::zoomBlowsEachPixelUp_data()
{
    QTest::addColumn<int>("zoom");
    // clang-format off
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
    QTest::newRow("4x") << 4;
    QTest::newRow("8x") << 8;
    // clang-format on
}

void tst_frmPreview::zoomBlowsEachPixelUp()
{
    QFETCH(int, zoom);
    setEntry(7, 255, 0, 0);
    setEntry(220, 0, 0, 255);
    setEntry(255, 0, 255, 0);
    frmPreview *preview = openPreview(writeSmallPicture());
    QVERIFY(preview);
    auto *box = preview->findChild<QComboBox *>("cboZoom");
    QVERIFY(box);
    QCOMPARE(box->count(), 4);
    // Items are looked up by the zoom factor stored as their data, not by their text.
    // setCurrentIndex does not send activated, which QComboBox keeps for choices made by the user,
    // so the signal is emitted by hand.
    box->setCurrentIndex(box->findData(zoom));
    emit box->activated(box->currentIndex());
    QCOMPARE(preview->canvas()->zoom(), zoom);

    const QImage img = shown();
    QCOMPARE(img.size(), QSize(3 * zoom, 2 * zoom));
    // Every screen pixel of a block shows its picture pixel: no blending at the edges.
    const QRgb expected[2][3] = {{qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)},
                                 {qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 0)}};
    // Integer division maps a screen pixel to its picture pixel. At zoom 4 the grab is 12 x 8, and
    // (9, 5) gives column 9 / 4 = 2 and row 5 / 4 = 1, entry 7, red.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QCOMPARE(img.pixel(x, y), expected[y / zoom][x / zoom]);
}

void tst_frmPreview::largePicturesScroll()
{
    QImage big(640, 480, QImage::Format_Indexed8);
    // The colour table has to reach index 3 before the image is filled with it; fill takes an
    // index here.
    big.setColorCount(256);
    big.fill(3);
    const QString path = m_dir.filePath("big.bmp");
    QVERIFY(big.save(path));
    frmPreview *preview = openPreview(path);
    QVERIFY(preview);
    preview->resize(400, 300);
    preview->setZoom(8);
    // 640 * 8 = 5120 and 480 * 8 = 3840, far more than the 400 x 300 window can show, so both
    // scroll bars need a range.
    QCOMPARE(preview->canvas()->size(), QSize(5120, 3840));
    auto *scroll = preview->findChild<QScrollArea *>();
    QVERIFY(scroll);
    // The scroll area may update its bars only once events have run, hence the retry; the vertical
    // bar can then be checked directly.
    QTRY_VERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
}

void tst_frmPreview::visionChoiceRecolours()
{
    setEntry(7, 255, 0, 0);
    frmPreview *preview = openPreview(writeSmallPicture());
    QVERIFY(preview);
    auto *box = preview->findChild<QComboBox *>("cboVision");
    QVERIFY(box);
    QCOMPARE(box->itemText(2), QStringLiteral("Deuteranopia"));
    // Item 2 was just confirmed to be Deuteranopia. Item 0, chosen at the end, shows colours
    // unaltered: 0, 0, 255 comes back as 0, 0, 255.
    box->setCurrentIndex(2);
    emit box->activated(2);
    QCOMPARE(preview->vision(), ColourVision::Vision::Deuteranopia);
    // Pure red with deuteranopia, worked by hand: linear (0.367322, 0.280085, -0.011820) -> 163, 144, 0.
    QCOMPARE(shown().pixel(0, 0), qRgb(163, 144, 0));
    // Edits go through the same eyes.
    setEntry(7, 0, 0, 255); // deuteranopia: 0, 61, 251
    // The entry changed while the simulation was on, so the new colour must arrive already
    // converted.
    QCOMPARE(shown().pixel(0, 0), qRgb(0, 61, 251));
    box->setCurrentIndex(0);
    emit box->activated(0);
    QCOMPARE(shown().pixel(0, 0), qRgb(0, 0, 255));
}

void tst_frmPreview::tribeLineFollowsTheTribeEntries()
{
    frmPreview *preview = openPreview(writeSmallPicture());
    QVERIFY(preview);
    // A new palette: all four base shades black.
    QVERIFY(preview->tribeLine()->text().startsWith("Tribe colours under 10 apart: "));
    // The four base shades sit eight entries apart: 220, 228, 236 and 244. The line is updated by
    // these edits alone, with the preview left open.
    setEntry(220, 49, 57, 206);
    setEntry(228, 41, 173, 99);
    setEntry(236, 165, 115, 16);
    setEntry(244, 165, 16, 0);
    QVERIFY(preview->tribeLine()->text().startsWith("Tribe colours distinguishable"));
    // Only entry 228 changes, and each pair then reported contains Green, the tribe of that entry.
    // The line gives pair, kind of vision and distance, and 9.8 still falls under the limit of 10.
    setEntry(228, 100, 110, 0);
    QCOMPARE(preview->tribeLine()->text(),
             QStringLiteral("Tribe colours under 10 apart: Green/Yellow protanopia 5.3; Green/Yellow "
                            "deuteranopia 9.8; Green/Red deuteranopia 4.4"));
}

void tst_frmPreview::refusesTrueColourPictures()
{
    // This format stores a colour per pixel and no entry numbers, so there is nothing to look up
    // in the palette.
    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(qRgb(1, 2, 3));
    const QString path = m_dir.filePath("photo.png");
    QVERIFY(photo.save(path));
    frmPreview *preview = openPreview(path);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QCOMPARE(m_dialogs->messages.first().icon, Dialogs::Icon::Warning);
    QVERIFY(m_dialogs->messages.first().text.contains("true-colour"));
    // Either outcome will do: no preview window was made, or one exists but stays hidden.
    QVERIFY(!preview || !preview->isVisible());

    // A picture already shown stays when the next choice fails.
    preview = openPreview(writeSmallPicture());
    QVERIFY(preview && preview->isVisible());
    m_dialogs->fileAnswers << path;
    // Called directly to get its result. A failed choice must leave both the path and the picture
    // of the earlier one in place.
    QVERIFY(!preview->choosePicture());
    QCOMPARE(preview->picturePath(), m_dir.filePath("small.png"));
    QCOMPARE(preview->picture().size(), QSize(3, 2));
}

QTEST_MAIN(tst_frmPreview)
#include "tst_frmPreview.moc"
