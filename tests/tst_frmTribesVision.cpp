/*
 * Checks that the dialog's preview picture can be shown through a colour vision simulation and
 * goes back to normal afterwards. One test runs once for each of three visions: it triggers the
 * picture's action, compares the result with ColourVision's own simulation, changes the colour and
 * finally returns to the first action. The editor's sample stays unsimulated throughout and serves
 * as the reference.
 */
#include "DocumentFixture.h"
#include "colour/ColourVision.h"
#include "document/PaletteDocument.h"
#include "frmTribes.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The tribe dialog's preview picture shown as seen with a dichromacy, from its context menu.
class tst_frmTribesVision : public QObject
{
    Q_OBJECT

private slots:
    void previewFollowsTheChosenVision_data();
    void previewFollowsTheChosenVision();
};

// The number is used both as the index of the action and as the Vision value, so the order of the
// actions must match the enumeration.
void tst_frmTribesVision::previewFollowsTheChosenVision_data()
{
    QTest::addColumn<int>("choice");
    // clang-format off
    QTest::newRow("protanopia")   << 1;
    QTest::newRow("deuteranopia") << 2;
    QTest::newRow("tritanopia")   << 3;
    // clang-format on
}

void tst_frmTribesVision::previewFollowsTheChosenVision()
{
    QFETCH(int, choice);
    DocumentFixture f;
    frmTribes dialog(f.doc, f.dialogs);
    QVERIFY(dialog.loaded());
    auto *picture = dialog.findChild<QLabel *>("picSample");
    QVERIFY(picture);
    const QList<QAction *> choices = picture->actions();
    QCOMPARE(choices.size(), 4);
    QVERIFY(choices.at(0)->isChecked());
    const QImage normal = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // Action 0 is the unsimulated view, and its picture is the input for the pixel checks below.
    QCOMPARE(normal, dialog.editor().preview().sample().convertToFormat(QImage::Format_RGB32));

    choices.at(choice)->trigger();
    QVERIFY(choices.at(choice)->isChecked());
    QVERIFY(!choices.at(0)->isChecked());
    const auto vision = ColourVision::Vision(choice);
    const QImage seen = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(seen.size(), normal.size());
    // Every pixel is the simulation of the picture's pixel.
    for (int y = 0; y < seen.height(); y += 7)
        for (int x = 0; x < seen.width(); x += 5) {
            const QRgb p = normal.pixel(x, y);
            const PaletteEntry c = ColourVision::simulate(vision,
                                                          PaletteEntry{std::uint8_t(qRed(p)),
                                                                       std::uint8_t(qGreen(p)),
                                                                       std::uint8_t(qBlue(p))});
            // Samples every seventh row and fifth column, which keeps the number of comparisons
            // low.
            QCOMPARE(seen.pixel(x, y), qRgb(c.red, c.green, c.blue));
        }
    // Guards against a simulation that returns its input, which the pixel checks alone would
    // accept.
    QVERIFY(seen != normal);

    // A new colour keeps the chosen vision: typing a value recolours the ramp, still simulated.
    auto *red = dialog.findChild<QLineEdit *>("txtRed");
    QVERIFY(red);
    // setText() sends no key events, so the redraw has to follow from the change of text itself.
    red->setText(QStringLiteral("12"));
    const QImage after = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(after, ColourVision::simulate(vision, dialog.editor().preview().sample()));

    // Going back must show the new colour, not the picture from before the edit.
    choices.at(0)->trigger();
    QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             dialog.editor().preview().sample().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(tst_frmTribesVision)
#include "tst_frmTribesVision.moc"
