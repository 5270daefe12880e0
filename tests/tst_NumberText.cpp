/*
 * Checks how text becomes a 16-bit integer and how an integer becomes text. One table of texts
 * feeds a single body that puts the same text to isNumeric, toInt16 and toInt16OrZero, so the
 * three answers have to agree with each other. A second table covers the way back and also looks
 * at whether two results share storage. Qt Test pairs a test slot with the slot of the same name
 * plus _data and runs it once per row.
 */
#include "base/NumberText.h"

#include <QtTest>

class tst_NumberText : public QObject
{
    Q_OBJECT

private slots:
    void toInt16_data();
    void toInt16();
    void text_data();
    void text();
};

// "numeric" and "fits" are separate columns because a text can be a number and still have no
// 16-bit value, as "40000" shows. Where fits is false the value column is not compared, and
// toInt16OrZero has to give 0.
void tst_NumberText::toInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "255" << true << true << 255;
    QTest::newRow("blanks around") << "  7 " << true << true << 7;
    QTest::newRow("tab around") << "\t12\t" << true << true << 12;
    QTest::newRow("leading zeros") << "007" << true << true << 7;
    QTest::newRow("plus sign") << "+5" << true << true << 5;
    QTest::newRow("minus sign") << "-3" << true << true << -3;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4. Rounding halves away from zero
    // would give 3 for the first.
    QTest::newRow("half to even down") << "2.5" << true << true << 2;
    QTest::newRow("half to even up") << "3.5" << true << true << 4;
    QTest::newRow("12.5 gives 12") << "12.5" << true << true << 12;
    QTest::newRow("13.5 gives 14") << "13.5" << true << true << 14;
    QTest::newRow("negative half") << "-2.5" << true << true << -2;
    QTest::newRow("fraction up") << "12.53" << true << true << 13;
    QTest::newRow("point without fraction") << "5." << true << true << 5;
    QTest::newRow("fraction without digits before") << ".6" << true << true << 1;
    QTest::newRow("exponent") << "2E2" << true << true << 200;
    QTest::newRow("exponent signed") << "25e-1" << true << true << 2;
    QTest::newRow("largest") << "32767" << true << true << 32767;
    QTest::newRow("smallest") << "-32768" << true << true << -32768;
    // The range is judged after rounding: 32767.5 ties to the even 32768, one past the largest
    // 16-bit value.
    QTest::newRow("rounds past the top") << "32767.5" << true << false << 0;
    QTest::newRow("overflow") << "40000" << true << false << 0;
    QTest::newRow("huge exponent") << "2E200" << true << false << 0;
    // 1e999 is beyond a double and so no number at all, while 2E200 above is a finite double that
    // merely does not fit.
    QTest::newRow("not finite") << "1e999" << false << false << 0;
    QTest::newRow("too small for a double reads as 0") << "1e-400" << true << true << 0;
    QTest::newRow("negative, too small") << "-7e-999" << true << true << 0;
    QTest::newRow("subnormal") << "4.9e-324" << true << true << 0;
    QTest::newRow("empty") << "" << false << false << 0;
    QTest::newRow("blanks only") << "   " << false << false << 0;
    QTest::newRow("wildcard") << "?" << false << false << 0;
    QTest::newRow("letters") << "abc" << false << false << 0;
    QTest::newRow("sign only") << "-" << false << false << 0;
    QTest::newRow("point only") << "." << false << false << 0;
    QTest::newRow("two signs") << "+-5" << false << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << false << 0;
    QTest::newRow("thousands separator") << "1,000" << false << false << 0;
    QTest::newRow("comma decimal") << "1,5" << false << false << 0;
    QTest::newRow("hexadecimal") << "&H10" << false << false << 0;
    QTest::newRow("hex C style") << "0x10" << false << false << 0;
    QTest::newRow("currency") << "$5" << false << false << 0;
    QTest::newRow("exponent without digits") << "5e" << false << false << 0;
    QTest::newRow("infinity word") << "inf" << false << false << 0;
    QTest::newRow("nan word") << "nan" << false << false << 0;
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << false << 0;
}

void tst_NumberText::toInt16()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(bool, fits);
    QFETCH(int, value);
    QCOMPARE(NumberText::isNumeric(text), numeric);
    const std::optional<std::int16_t> got = NumberText::toInt16(text);
    QCOMPARE(got.has_value(), fits);
    if (fits)
        QCOMPARE(int(*got), value);
    QCOMPARE(int(NumberText::toInt16OrZero(text)), fits ? value : 0);
}

void tst_NumberText::text_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("no padding") << 7 << "7";
    QTest::newRow("three digits") << 255 << "255";
    QTest::newRow("negative keeps its sign") << -3 << "-3";
    QTest::newRow("no grouping") << 2048 << "2048";
    QTest::newRow("first past a byte") << 256 << "256";
}

void tst_NumberText::text()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::text(number), expected);
    // The grid's thousands of byte values share one string each; other numbers get their own.
    const bool byte = number >= 0 && number <= 255;
    // Equal data pointers mean one shared buffer. Both temporaries live to the end of the full
    // expression, so two separate strings cannot show the same address through reuse.
    QCOMPARE(NumberText::text(number).constData() == NumberText::text(number).constData(), byte);
}

QTEST_GUILESS_MAIN(tst_NumberText)
#include "tst_NumberText.moc"
