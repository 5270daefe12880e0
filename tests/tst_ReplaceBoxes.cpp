/*
 * Checks how texts typed into the colour and row boxes are corrected. A text that is accepted
 * comes back exactly as typed; one that is not becomes the wildcard or the channel's limit in a
 * colour box, and the box's own default in a row box. The tests go from one box to the pair of
 * rows, where To may be raised to From, and then to a whole State passed through validated(). Each
 * function ending in _data fills the table for the test of the same name, which runs once per row.
 */
#include "editors/ReplaceBoxes.h"

#include <QtTest>

using ReplaceBoxes::Channel;
using ReplaceBoxes::RowBox;
using ReplaceBoxes::RowRange;
// QTest keeps table cells by meta type, so addColumn() and QFETCH need these two declarations, and
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ReplaceBoxes::Channel)
Q_DECLARE_METATYPE(ReplaceBoxes::RowBox)

class tst_ReplaceBoxes : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a test with its table by name alone: renaming rowBox() without rowBox_data()
    // would leave it without its rows.
    void colourBox_data();
    void colourBox();
    void rowBox_data();
    void rowBox();
    void rangeIsNeverLeftReversed_data();
    void rangeIsNeverLeftReversed();
    void validatedStateCorrectsEveryBox();
    void validatedStateKeepsCorrectedTexts();
};

void tst_ReplaceBoxes::colourBox_data()
{
    // The cells of a row are streamed in the order the columns are added here, and the column
    // names must match the variables in QFETCH.
    QTest::addColumn<Channel>("channel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");

    // A text that is no number gives "?", not a limit, whatever the channel.
    QTest::newRow("letters become the wildcard") << ReplaceBoxes::Red << "abc"
                                                 << "?";
    QTest::newRow("empty becomes the wildcard") << ReplaceBoxes::Lum << ""
                                                << "?";
    QTest::newRow("blanks alone become the wildcard") << ReplaceBoxes::Green << "  "
                                                      << "?";
    QTest::newRow("wildcard stays") << ReplaceBoxes::Hue << "?"
                                    << "?";
    // The text has to be a number as a whole: "0x1F" is read neither as 0 nor as 31, and the next
    // two rows are not cut down to the digits they hold.
    QTest::newRow("hex is no number") << ReplaceBoxes::Red << "0x1F"
                                      << "?";
    QTest::newRow("thousands separator is no number") << ReplaceBoxes::Red << "1,0"
                                                      << "?";
    QTest::newRow("currency is no number") << ReplaceBoxes::Blue << "$5"
                                           << "?";
    // Red, green and blue share the limit 255, but each gets a row since the limit is chosen by
    // channel.
    QTest::newRow("300 red") << ReplaceBoxes::Red << "300"
                             << "255";
    QTest::newRow("300 green") << ReplaceBoxes::Green << "300"
                               << "255";
    QTest::newRow("300 blue") << ReplaceBoxes::Blue << "300"
                              << "255";
    QTest::newRow("255 red stays") << ReplaceBoxes::Red << "255"
                                   << "255";
    // The value is compared with its fraction: cut to a whole number, 255.5 would be 255 and pass
    // unchanged.
    QTest::newRow("255.5 red is above the limit") << ReplaceBoxes::Red << "255.5"
                                                  << "255";
    // Hue allows one more than saturation and luminance: 240 stays in Hue but becomes 239 in Sat
    // and Lum.
    QTest::newRow("241 hue") << ReplaceBoxes::Hue << "241"
                             << "240";
    QTest::newRow("240 hue stays") << ReplaceBoxes::Hue << "240"
                                   << "240";
    QTest::newRow("240 sat") << ReplaceBoxes::Sat << "240"
                             << "239";
    QTest::newRow("240 lum") << ReplaceBoxes::Lum << "240"
                             << "239";
    QTest::newRow("239 lum stays") << ReplaceBoxes::Lum << "239"
                                   << "239";
    // A negative number goes to the upper limit, not to 0, so -3 in Hue gives 240.
    QTest::newRow("-3 hue goes to the limit") << ReplaceBoxes::Hue << "-3"
                                              << "240";
    QTest::newRow("-1 red goes to the limit") << ReplaceBoxes::Red << "-1"
                                              << "255";
    // Here too the fraction counts: cut to a whole number, -0.5 would be 0 and pass.
    QTest::newRow("-0.5 sat goes to the limit") << ReplaceBoxes::Sat << "-0.5"
                                                << "239";
    // From here on the expected text shows that an accepted number is not written anew: zeros,
    // blanks and sign stay.
    QTest::newRow("12.5 stays") << ReplaceBoxes::Sat << "12.5"
                                << "12.5";
    QTest::newRow("007 stays") << ReplaceBoxes::Red << "007"
                               << "007";
    QTest::newRow("blanks stay") << ReplaceBoxes::Blue << " 7 "
                                 << " 7 ";
    QTest::newRow("sign stays") << ReplaceBoxes::Green << "+7"
                                << "+7";
    // Exponents are read as numbers: 1e2 is 100 and within 255, while 1e3 in the next row is 1000
    // and above Hue's 240.
    QTest::newRow("exponent stays") << ReplaceBoxes::Green << "1e2"
                                    << "1e2";
    QTest::newRow("exponent above the limit") << ReplaceBoxes::Hue << "1e3"
                                              << "240";
    QTest::newRow("0 stays") << ReplaceBoxes::Hue << "0"
                             << "0";
}

void tst_ReplaceBoxes::colourBox()
{
    QFETCH(Channel, channel);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    // The comparison is of texts, so "7" in place of "007" would fail although the value is the
    // same.
    QCOMPARE(ReplaceBoxes::validColour(typed, channel), left);
}

void tst_ReplaceBoxes::rowBox_data()
{
    QTest::addColumn<RowBox>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");

    // From falls back to "0" on either side of its range; 300 is not drawn to the nearer end, 255.
    QTest::newRow("from 300") << RowBox::From << "300"
                              << "0";
    QTest::newRow("from -1") << RowBox::From << "-1"
                             << "0";
    QTest::newRow("from x") << RowBox::From << "x"
                            << "0";
    QTest::newRow("from empty") << RowBox::From << ""
                                << "0";
    QTest::newRow("from 255.5") << RowBox::From << "255.5"
                                << "0";
    QTest::newRow("from 12.5 stays") << RowBox::From << "12.5"
                                     << "12.5";
    QTest::newRow("from 007 stays") << RowBox::From << "007"
                                    << "007";
    // To falls back to "255", even for -1, which lies nearer to 0.
    QTest::newRow("to -1") << RowBox::To << "-1"
                           << "255";
    QTest::newRow("to 256") << RowBox::To << "256"
                            << "255";
    QTest::newRow("to x") << RowBox::To << "x"
                          << "255";
    // The wildcard of the colour boxes means nothing in a row box and counts as a text that is no
    // number.
    QTest::newRow("to ?") << RowBox::To << "?"
                          << "255";
    QTest::newRow("to 255 stays") << RowBox::To << "255"
                                  << "255";
    QTest::newRow("to 0 stays") << RowBox::To << "0"
                                << "0";
}

void tst_ReplaceBoxes::rowBox()
{
    QFETCH(RowBox, box);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    if (box == RowBox::From) {
        // The box is checked alone first and then as part of a pair, so both functions must agree
        // on the same text.
        QCOMPARE(ReplaceBoxes::validFromRow(typed), left);
        // With To at its widest nothing is reordered.
        QCOMPARE(ReplaceBoxes::validRows(RowBox::From, typed, "255"), (RowRange{left, "255"}));
    } else {
        QCOMPARE(ReplaceBoxes::validToRow(typed), left);
        // "0" is the lowest row, so no accepted To can lie under it and only the fallback shows.
        QCOMPARE(ReplaceBoxes::validRows(RowBox::To, "0", typed), (RowRange{"0", left}));
    }
}

void tst_ReplaceBoxes::rangeIsNeverLeftReversed_data()
{
    // In this table "left" is the box the user is leaving, not the text that remains as in the
    // tables above.
    QTest::addColumn<RowBox>("left");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fromAfter");
    QTest::addColumn<QString>("toAfter");

    // When From lies above To, it is To that changes, and the next row expects the same when To is
    // the box being left.
    QTest::newRow("leaving from 10 over to 5") << RowBox::From << "10"
                                               << "5"
                                               << "10"
                                               << "10";
    QTest::newRow("leaving to 5 under from 10") << RowBox::To << "10"
                                                << "5"
                                                << "10"
                                                << "10";
    // To receives a copy of From's text, not of its value: neither "10" nor "10.9" would do.
    QTest::newRow("to takes from's text as typed") << RowBox::From << "010.9"
                                                   << "5"
                                                   << "010.9"
                                                   << "010.9";
    // The order is judged by whole rows: both texts cut to 3, so the range is not reversed
    // although 3.7 is above 3.2.
    QTest::newRow("3.7 and 3.2 are both 3") << RowBox::From << "3.7"
                                            << "3.2"
                                            << "3.7"
                                            << "3.2";
    QTest::newRow("3.7 and 3.2 leaving to") << RowBox::To << "3.7"
                                            << "3.2"
                                            << "3.7"
                                            << "3.2";
    // Tells cutting from rounding: rounded, 3.5 would be row 4 above row 3 and To would have to
    // change; cut, both are 3.
    QTest::newRow("3.5 and 3.4 pass") << RowBox::To << "3.5"
                                      << "3.4"
                                      << "3.5"
                                      << "3.4";
    QTest::newRow("equal stays") << RowBox::From << "7"
                                 << "7"
                                 << "7"
                                 << "7";
    // The fallback comes before the comparison: "x" becomes 255, which is above 200, so To does
    // not take From's text.
    QTest::newRow("to fallen back under from") << RowBox::To << "200"
                                               << "x"
                                               << "200"
                                               << "255";
    QTest::newRow("to -1 falls back above from") << RowBox::To << "200"
                                                 << "-1"
                                                 << "200"
                                                 << "255";
    // The same order for From: it becomes 0 first, and 5 is then no longer under it.
    QTest::newRow("from fallen back stays under to") << RowBox::From << "x"
                                                     << "5"
                                                     << "0"
                                                     << "5";
    QTest::newRow("from 300 falls back, to kept") << RowBox::From << "300"
                                                  << "4"
                                                  << "0"
                                                  << "4";
    // 0 is an accepted row by itself and is replaced only because From is 1.
    QTest::newRow("to 0 under from 1") << RowBox::To << "1"
                                       << "0"
                                       << "1"
                                       << "1";
}

void tst_ReplaceBoxes::rangeIsNeverLeftReversed()
{
    QFETCH(RowBox, left);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, fromAfter);
    QFETCH(QString, toAfter);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(ReplaceBoxes::validRows(left, from, to), (RowRange{fromAfter, toAfter}));
}

void tst_ReplaceBoxes::validatedStateCorrectsEveryBox()
{
    ReplaceBoxes::State state;
    state.rgbMode = false;
    // The first three places have the limit 255, the fourth 240 and the last two 239. The first
    // three are corrected as well although rgbMode is false.
    state.find = {"abc", "300", "007", "241", "-3", ""};
    state.with = {"12.5", "-1", "x", "240", "240", "239"};
    state.fromRow = "10";
    state.toRow = "5";

    const ReplaceBoxes::State v = ReplaceBoxes::validated(state);
    QCOMPARE(v.rgbMode, false);
    QCOMPARE(v.find, (std::array<QString, 6>{"?", "255", "007", "240", "239", "?"}));
    QCOMPARE(v.with, (std::array<QString, 6>{"12.5", "255", "?", "240", "239", "239"}));
    QCOMPARE(v.fromRow, QString("10"));
    // The rows pass through the same ordering as in validRows(): 10 over 5 raises To to "10".
    QCOMPARE(v.toRow, QString("10"));
}

void tst_ReplaceBoxes::validatedStateKeepsCorrectedTexts()
{
    ReplaceBoxes::State state;
    // These texts are all within their limits, so a second pass over corrected boxes must change
    // nothing.
    state.find = {"?", " 7", "007", "240", "0", "12.5"};
    state.with = {"255", "?", "1e2", "?", "239", "+3"};
    state.fromRow = "3.5";
    state.toRow = "3.4";
    const ReplaceBoxes::State v = ReplaceBoxes::validated(state);
    QCOMPARE(v.find, state.find);
    QCOMPARE(v.with, state.with);
    QCOMPARE(v.fromRow, state.fromRow);
    QCOMPARE(v.toRow, state.toRow);

    // A State nobody has touched must survive validation, with its rows coming out as the full
    // range 0 to 255.
    const ReplaceBoxes::State initial;
    QCOMPARE(ReplaceBoxes::validated(initial).find, initial.find);
    QCOMPARE(ReplaceBoxes::validated(initial).fromRow, QString("0"));
    QCOMPARE(ReplaceBoxes::validated(initial).toRow, QString("255"));
}

// Makes a main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_ReplaceBoxes)
#include "tst_ReplaceBoxes.moc"
