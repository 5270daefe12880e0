// Entries and whole numbers as users type them, one grammar for every command and window.
#include "palette/EntryRange.h"

#include <QtTest>

// Each test slot takes its rows from the slot of the same name with _data added. Qt Test pairs the
// two by name, so they must be renamed together.
class tst_EntryRange : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void wholeNumber_data();
    void wholeNumber();
    void span_data();
    void span();
};

void tst_EntryRange::parse_data()
{
    QTest::addColumn<QString>("text");
    // The number of distinct entries the text names. Error rows give 0, which parse() does not
    // compare because it returns first.
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("in");
    QTest::addColumn<QList<int>>("out");
    QTest::addColumn<QString>("canonical"); // empty: an error is expected
    QTest::addColumn<QString>("errorHas");  // for an error: the words that name what is wrong

    // clang-format off
    QTest::newRow("tribes left out") << "0..215, 248..255" << 224 << QList<int>{0, 215, 248, 255}
                                     << QList<int>{216, 230, 247} << "0..215, 248..255" << QString();
    // Blanks separate pieces just as commas do. The four entries 7, 9, 10 and 11 come back as "7,
    // 9..11", since the canonical text joins 9 with the run after it.
    QTest::newRow("single entries and blanks")
        << " 7 ,9  10..11 " << 4 << QList<int>{7, 9, 10, 11} << QList<int>{8, 12} << "7, 9..11" << QString();
    QTest::newRow("blanks inside a range") << "3 .. 5" << 3 << QList<int>{3, 5} << QList<int>{2, 6} << "3..5" << QString();
    // 0..10 has 11 entries and 5..20 has 16; the six from 5 to 10 are shared, so 11 + 16 - 6 = 21.
    QTest::newRow("overlaps merge") << "0..10, 5..20" << 21 << QList<int>{0, 20} << QList<int>{21} << "0..20" << QString();
    QTest::newRow("all") << "0..255" << 256 << QList<int>{0, 255} << QList<int>{} << "0..255" << QString();
    QTest::newRow("dash range") << "16-31" << 16 << QList<int>{16, 31} << QList<int>{15, 32} << "16..31" << QString();
    QTest::newRow("dash with blanks") << "16 - 31, 40" << 17 << QList<int>{16, 31, 40} << QList<int>{32, 39} << "16..31, 40" << QString();
    QTest::newRow("one entry") << "7" << 1 << QList<int>{7} << QList<int>{6, 8} << "7" << QString();
    QTest::newRow("leading zeros") << "0003" << 1 << QList<int>{3} << QList<int>{0, 4} << "3" << QString();
    // Leading zeros must not count towards a length or overflow limit: the ends are 3 and 255,
    // which makes 255 - 3 + 1 = 253 entries.
    QTest::newRow("many leading zeros") << "000000000000003..0255" << 253 << QList<int>{3, 255} << QList<int>{2} << "3..255" << QString();
    QTest::newRow("zero") << "0" << 1 << QList<int>{0} << QList<int>{1} << "0" << QString();
    QTest::newRow("empty") << "  " << 0 << QList<int>{} << QList<int>{} << QString() << "Give the entries";
    QTest::newRow("commas only") << ", ,," << 0 << QList<int>{} << QList<int>{} << QString() << "Give the entries";
    QTest::newRow("past 255") << "250..256" << 0 << QList<int>{} << QList<int>{} << QString() << "\"250..256\": the entries run from 0 to 255";
    // A number with too many digits for an int is still a number past 255, so the user must get
    // the range message.
    QTest::newRow("past any integer") << "99999999999999999999999" << 0 << QList<int>{} << QList<int>{} << QString() << "the entries run from 0 to 255";
    QTest::newRow("backwards") << "10..5" << 0 << QList<int>{} << QList<int>{} << QString() << "\"10..5\": a range runs from the lower";
    QTest::newRow("backwards with a dash") << "31-16" << 0 << QList<int>{} << QList<int>{} << QString() << "\"31-16\"";
    QTest::newRow("open range") << "10.." << 0 << QList<int>{} << QList<int>{} << QString() << "\"10..\" is not an entry";
    QTest::newRow("three ends") << "1..2..3" << 0 << QList<int>{} << QList<int>{} << QString() << "\"1..2..3\" is not an entry";
    QTest::newRow("a word") << "0..10, tribes" << 0 << QList<int>{} << QList<int>{} << QString() << "\"tribes\" is not an entry";
    // 3, 4 and 7 are read before the fault at 9x, so this row shows that parse() hands back no
    // entries at all once one piece fails.
    QTest::newRow("good ranges before a bad one") << "3 .. 4, 7, 9x" << 0 << QList<int>{} << QList<int>{} << QString() << "\"9x\" is not an entry";
    QTest::newRow("negative") << "-1..4" << 0 << QList<int>{} << QList<int>{} << QString() << "\"-1..4\"";
    QTest::newRow("negative after a comma") << "3, -4" << 0 << QList<int>{} << QList<int>{} << QString() << "\"-4\"";
    QTest::newRow("plus sign") << "+7" << 0 << QList<int>{} << QList<int>{} << QString() << "\"+7\"";
    QTest::newRow("fraction") << "7.5" << 0 << QList<int>{} << QList<int>{} << QString() << "\"7.5\"";
    // U+0663 is the Arabic-Indic digit three, for which QChar::isDigit() is true; the grammar
    // refuses it all the same.
    QTest::newRow("digits of another script") << QStringLiteral("\u0663") << 0 << QList<int>{} << QList<int>{} << QString() << "is not an entry";
    // clang-format on
}

void tst_EntryRange::parse()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QList<int>, in);
    QFETCH(QList<int>, out);
    QFETCH(QString, canonical);
    QFETCH(QString, errorHas);

    const EntryRange::Parse parsed = EntryRange::parse(text);
    // An empty canonical text selects the error checks, so a row that should succeed must give
    // one. The return keeps the checks for good input from running on a failed parse.
    if (canonical.isEmpty()) {
        QVERIFY(!parsed.ok());
        QVERIFY2(parsed.error.contains(errorHas), qPrintable(parsed.error));
        QVERIFY(parsed.entries.none()); // not the ones read before the fault
        return;
    }
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QCOMPARE(int(parsed.entries.count()), count);
    for (int i : in)
        QVERIFY2(parsed.entries.test(std::size_t(i)), qPrintable(QString::number(i)));
    for (int i : out)
        QVERIFY2(!parsed.entries.test(std::size_t(i)), qPrintable(QString::number(i)));
    // Text and entries must agree both ways: the set prints as the canonical text, and that text
    // parses back to the same set.
    QCOMPARE(EntryRange::text(parsed.entries), canonical);
    QCOMPARE(EntryRange::parse(canonical).entries, parsed.entries);
    QCOMPARE(EntryRange::indexes(parsed.entries).size(), count);
}

void tst_EntryRange::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("value"); // -9999: refused

    // wholeNumber() compares with the literal -9999, so the two must change together. The value
    // lies below the lowest bound used here, -239, so it cannot be a real expected result.
    constexpr int Refused = -9999;
    // clang-format off
    QTest::newRow("plain") << "42" << 0 << 255 << 42;
    QTest::newRow("leading zeros") << "0003" << 0 << 255 << 3;
    QTest::newRow("nine leading zeros") << "000000003" << 0 << 255 << 3;
    QTest::newRow("twenty leading zeros") << "000000000000000000003" << 0 << 255 << 3;
    QTest::newRow("blanks around") << " 7\t" << 0 << 255 << 7;
    QTest::newRow("upper bound") << "255" << 0 << 255 << 255;
    QTest::newRow("past the upper bound") << "256" << 0 << 255 << Refused;
    // This is 2 to the power 32. Cut to 32 bits it would become 0, which lies within 0..1024, so a
    // wrapping conversion would accept it.
    QTest::newRow("past any integer") << "4294967296" << 0 << 1024 << Refused;
    // Ten times 2 to the power 64, so it would wrap to 0 even in 64 bits.
    QTest::newRow("many digits") << "184467440737095516160" << 0 << 1024 << Refused;
    QTest::newRow("negative where allowed") << "-239" << -239 << 239 << -239;
    QTest::newRow("plus where a sign is allowed") << "+40" << -239 << 239 << 40;
    QTest::newRow("below the lower bound") << "-240" << -239 << 239 << Refused;
    // The value 0 is in range, yet the sign is refused because the lower bound is not negative;
    // "+4" from 1 to 1024 fails the same way.
    QTest::newRow("sign where none is allowed") << "-0" << 0 << 255 << Refused;
    QTest::newRow("plus where none is allowed") << "+4" << 1 << 1024 << Refused;
    QTest::newRow("sign alone") << "-" << -10 << 10 << Refused;
    QTest::newRow("two signs") << "--4" << -10 << 10 << Refused;
    QTest::newRow("blank after the sign") << "- 4" << -10 << 10 << Refused;
    QTest::newRow("empty") << "" << 0 << 255 << Refused;
    QTest::newRow("a range") << "3..3" << 0 << 255 << Refused;
    QTest::newRow("hex") << "0x10" << 0 << 255 << Refused;
    QTest::newRow("fraction") << "1.0" << 0 << 255 << Refused;
    QTest::newRow("exponent") << "1e2" << 0 << 255 << Refused;
    // Read as 1000 this would fit 0..5000, so it is the comma that gets it refused, not the
    // bounds.
    QTest::newRow("grouping") << "1,000" << 0 << 5000 << Refused;
    QTest::newRow("digits of another script") << QStringLiteral("\u0663") << 0 << 255 << Refused;
    QTest::newRow("full-width digits") << QStringLiteral("\uff13") << 0 << 255 << Refused;
    // clang-format on
}

void tst_EntryRange::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, value);

    const std::optional<int> got = EntryRange::wholeNumber(text, low, high);
    if (value == -9999) {
        // value_or() keeps the message valid when got is empty, the expected case, where *got
        // would be undefined.
        QVERIFY2(!got, qPrintable(QString::number(got.value_or(0))));
    } else {
        QVERIFY(got);
        QCOMPARE(*got, value);
    }
    // An entry is the same grammar from 0 to 255.
    if (low == 0 && high == 255)
        QCOMPARE(EntryRange::entry(text), got);
}

void tst_EntryRange::span_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first"); // -1: not one run
    QTest::addColumn<int>("last");

    QTest::newRow("one run") << "128..191" << 128 << 191;
    QTest::newRow("one entry") << "7" << 7 << 7;
    // The runs are typed apart, but 10 follows 9 directly, so the set is one run from 0 to 20.
    QTest::newRow("runs that meet") << "0..9, 10-20" << 0 << 20;
    QTest::newRow("the whole palette") << "0..255" << 0 << 255;
    QTest::newRow("a gap") << "0..9, 11" << -1 << -1;
    // Runs do not wrap round: 255 and 0 are not neighbours.
    QTest::newRow("the last entry and the first") << "0, 255" << -1 << -1;
}

void tst_EntryRange::span()
{
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, last);

    const EntryRange::Parse parsed = EntryRange::parse(text);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    const std::optional<std::pair<int, int>> got = EntryRange::span(parsed.entries);
    if (first < 0) {
        QVERIFY(!got);
    } else {
        QVERIFY(got);
        QCOMPARE(got->first, first);
        QCOMPARE(got->second, last);
    }
    QVERIFY(!EntryRange::span(EntryRange::Entries()));
}

// The test needs no GUI application object. The .moc include must stay because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_EntryRange)
#include "tst_EntryRange.moc"
