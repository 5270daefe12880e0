// The Replace window's box rules and Replace All with whatever the boxes hold: corrected boxes are
// within their limits and stay as they are when corrected again, and Replace All with them leaves a
// palette that saves, touches only the matching rows of the range, and says how many it replaced.
#include "FuzzSupport.h"
#include "ScriptedDialogs.h"
#include "base/ColourValue.h"
#include "base/NumberText.h"
#include "colour/Functions.h"
#include "document/PaletteDocument.h"
#include "document/Transaction.h"
#include "editors/ReplaceAll.h"
#include "editors/ReplaceBoxes.h"
#include "storage/DescriptionsFile.h"

#include <QFile>

#include <array>
#include <cmath>

namespace {

using namespace ReplaceBoxes;

// A corrected colour box: "?" for no number, else a number from 0 to the limit, which reads as a
// 16-bit integer within the limit too.
void checkColourBox(const QString &typed, Channel channel)
{
    const QString box = validColour(typed, channel);
    const int limit = PaletteDocument::columnMaximum(PaletteDocument::ColRed + channel);
    const std::optional<double> typedValue = NumberText::value(typed);
    if (!typedValue) {
        FUZZ_CHECK(box == Wildcard, quoted(typed) + QStringLiteral(" gives ") + quoted(box));
    } else if (*typedValue >= 0 && *typedValue <= limit) {
        FUZZ_CHECK(box == typed, quoted(typed) + QStringLiteral(" gives ") + quoted(box));
    } else {
        FUZZ_CHECK(box == QString::number(limit), quoted(typed) + QStringLiteral(" gives ") + quoted(box));
    }
    if (box != Wildcard) {
        const std::optional<std::int16_t> v = NumberText::toInt16(box);
        FUZZ_CHECK(v && *v >= 0 && *v <= limit, quoted(box));
    }
    FUZZ_CHECK(validColour(box, channel) == box, quoted(box));
}

void checkRowBoxes(const QString &from, const QString &to)
{
    auto inRange = [](const QString &text) {
        const std::optional<double> v = NumberText::value(text);
        return v && *v >= 0 && *v <= 255;
    };
    const QString f = validFromRow(from);
    const QString t = validToRow(to);
    FUZZ_CHECK(f == (inRange(from) ? from : FirstRowText), quoted(from));
    FUZZ_CHECK(t == (inRange(to) ? to : LastRowText), quoted(to));
    FUZZ_CHECK(validFromRow(f) == f && validToRow(t) == t);

    for (RowBox left : {RowBox::From, RowBox::To}) {
        const RowRange range = validRows(left, from, to);
        // The box left is corrected; the other keeps its text unless the order made To take From.
        if (left == RowBox::From) {
            FUZZ_CHECK(range.from == f);
            FUZZ_CHECK(range.to == to || range.to == range.from);
        } else {
            FUZZ_CHECK(range.from == from);
            FUZZ_CHECK(range.to == t || range.to == range.from);
        }
        const std::optional<double> a = NumberText::value(range.from);
        const std::optional<double> b = NumberText::value(range.to);
        if (a && b)
            FUZZ_CHECK(std::floor(*a) <= std::floor(*b), quoted(range.from) + u' ' + quoted(range.to));
    }
}

void checkState(const State &boxes)
{
    const State once = validated(boxes);
    const State twice = validated(once);
    FUZZ_CHECK(twice.rgbMode == once.rgbMode && twice.find == once.find && twice.with == once.with
               && twice.fromRow == once.fromRow && twice.toRow == once.toRow);
    const std::optional<double> a = NumberText::value(once.fromRow);
    const std::optional<double> b = NumberText::value(once.toRow);
    FUZZ_CHECK(a && b && *a >= 0 && *b <= 255 && std::floor(*a) <= std::floor(*b),
               quoted(once.fromRow) + u' ' + quoted(once.toRow));
}

using Rows = std::array<std::array<QString, 6>, 257>;

Rows cells(const GridModel &grid)
{
    Rows rows;
    for (int r = 1; r <= 256; ++r)
        for (int c = 0; c < 6; ++c)
            rows[r][c] = grid.TextMatrix(r, PaletteDocument::ColRed + c);
    return rows;
}

// Every palette row still saves: red, green and blue read as bytes, hue, saturation and luminance
// as numbers of their scale.
void checkPaletteSaves(const GridModel &grid)
{
    for (int r = 1; r <= 256; ++r) {
        for (int c = 0; c < 6; ++c) {
            const QString text = grid.TextMatrix(r, PaletteDocument::ColRed + c);
            const std::optional<std::int16_t> v = NumberText::toInt16(text);
            const int limit = PaletteDocument::columnMaximum(PaletteDocument::ColRed + c);
            FUZZ_CHECK(v && *v >= 0 && *v <= limit,
                       QStringLiteral("row %1 column %2: ").arg(r).arg(c + 3) + quoted(text));
        }
    }
}

int runAndCheck(PaletteDocument &doc, ScriptedDialogs &dialogs, const State &typed)
{
    const State boxes = validated(typed);
    GridModel &grid = doc.grid();
    const Rows before = cells(grid);
    const int first = NumberText::toInt16OrZero(boxes.fromRow);
    const int last = NumberText::toInt16OrZero(boxes.toRow);
    const int side = boxes.rgbMode ? 0 : 3;

    dialogs.messages.clear();
    const int count = ReplaceAll::run(doc, dialogs, typed);
    FUZZ_CHECK(dialogs.messages.size() == 1);
    FUZZ_CHECK(dialogs.messages[0].icon == Dialogs::Icon::Information);
    FUZZ_CHECK(dialogs.messages[0].text == ReplaceAll::resultText(count));

    const Rows after = cells(grid);
    int expectedCount = 0;
    for (int r = 1; r <= 256; ++r) {
        const int index = r - 1;
        bool matches = index >= first && index <= last;
        for (int i = 0; i < 3 && matches; ++i)
            matches = boxes.find[side + i] == Wildcard || before[r][side + i] == boxes.find[side + i];
        if (!matches) {
            FUZZ_CHECK(after[r] == before[r], QStringLiteral("row %1 changed").arg(r));
            continue;
        }
        ++expectedCount;
        for (int i = 0; i < 3; ++i) {
            const QString &with = boxes.with[side + i];
            FUZZ_CHECK(after[r][side + i] == (with == Wildcard ? before[r][side + i] : with));
        }
        // The other colour space follows the side written.
        std::array<std::int16_t, 3> written{};
        for (int i = 0; i < 3; ++i)
            written[i] = NumberText::toInt16OrZero(after[r][side + i]);
        const Functions::ColourTriple other = boxes.rgbMode
                                                  ? Functions::RgbToHsl(written[0], written[1], written[2])
                                                  : Functions::HslToRgb(written[0], written[1], written[2]);
        const int otherSide = boxes.rgbMode ? 3 : 0;
        for (int i = 0; i < 3; ++i)
            FUZZ_CHECK(after[r][otherSide + i] == QString::number(other[i]));
    }
    FUZZ_CHECK(count == expectedCount,
               QStringLiteral("%1 replaced, %2 expected").arg(count).arg(expectedCount));
    checkPaletteSaves(grid);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    State typed;
    typed.rgbMode = !(input.byte() & 1);
    for (int c = 0; c < ChannelCount; ++c)
        typed.find[c] = input.text();
    for (int c = 0; c < ChannelCount; ++c)
        typed.with[c] = input.text();
    typed.fromRow = input.text();
    typed.toRow = input.text();

    for (int c = 0; c < ChannelCount; ++c) {
        checkColourBox(typed.find[c], Channel(c));
        checkColourBox(typed.with[c], Channel(c));
    }
    checkRowBoxes(typed.fromRow, typed.toRow);
    checkState(typed);

    // A palette from the rest of the input, then Replace All with the boxes as typed (it corrects
    // them as the window would).
    ScriptedDialogs dialogs;
    PaletteDocument doc(dialogs);
    DescriptionsFile::startDocument(doc, dialogs, fuzzTempDir().path());
    const QByteArray colours = input.rest();
    if (!colours.isEmpty()) {
        for (int i = 0; i < 256; ++i) {
            auto at = [&](int k) { return static_cast<unsigned char>(colours[(3 * i + k) % colours.size()]); };
            Transaction(doc).writeColour(i, {at(0), at(1), at(2)});
        }
    }
    const int count = runAndCheck(doc, dialogs, typed);

    // The texts just written are found again: the same range with Find What set to what was written
    // matches at least every row replaced.
    State again = validated(typed);
    again.find = again.with;
    again.with.fill(Wildcard);
    FUZZ_CHECK(runAndCheck(doc, dialogs, again) >= count);

    // And the palette saves, as exactly the bytes of its cells.
    const QString out = fuzzTempDir().filePath(QStringLiteral("PALREPL.DAT"));
    dialogs.messages.clear();
    dialogs.fileAnswers << out;
    doc.Saveas_Click();
    FUZZ_CHECK(dialogs.messages.size() == 1 && dialogs.messages[0].icon == Dialogs::Icon::Information);
    QFile file(out);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    FUZZ_CHECK(saved.size() == 1024);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            FUZZ_CHECK(
                static_cast<unsigned char>(saved[4 * i + c])
                == NumberText::toInt16OrZero(doc.grid().TextMatrix(i + 1, PaletteDocument::ColRed + c)));
    return 0;
}
