// The tribe dialog's number boxes and choices, driven as the window drives them: whatever reaches a
// box, it ends as a plain number from 0 to 255 and the chosen colour follows the three boxes; Cancel
// leaves the palette as it was, and OK writes the 32 tribe rows as bytes with their other colour
// space and swatch in line, and nothing else.
#include "FuzzSupport.h"
#include "ScriptedDialogs.h"
#include "base/ColourValue.h"
#include "base/NumberText.h"
#include "colour/Functions.h"
#include "document/PaletteDocument.h"
#include "document/Transaction.h"
#include "editors/TribeEditor.h"
#include "storage/DescriptionsFile.h"

#include <array>

namespace {

using Box = TribeEditor::Box;
constexpr std::array<Box, 3> kBoxes = {Box::Red, Box::Green, Box::Blue};
constexpr int kFirstTribeRow = 217;
constexpr int kLastTribeRow = 248;

const QImage &picture()
{
    static const QImage image = TribeEditor::samplePicture();
    return image;
}

// What a box must show after the user put text into it: its digits as a number, "0" for none and
// "255" for anything larger.
QString expectedBox(const QString &typed)
{
    QString digits;
    for (QChar c : typed)
        if (c >= u'0' && c <= u'9')
            digits += c;
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return QStringLiteral("0");
    if (digits.size() > 3 || digits.toInt() > 255)
        return QStringLiteral("255");
    return digits;
}

std::uint32_t threeBytes(FuzzInput &input)
{
    const int red = input.byte();
    const int green = input.byte();
    const int blue = input.byte();
    return ColourValue::of(red, green, blue);
}

int boxNumber(const TribeEditor &editor, Box box)
{
    return editor.boxText(box).toInt();
}

void checkBoxes(const TribeEditor &editor)
{
    for (Box box : kBoxes) {
        const QString text = editor.boxText(box);
        FUZZ_CHECK(text == QString::number(text.toInt()) && text.toInt() >= 0 && text.toInt() <= 255,
                   quoted(text));
    }
    FUZZ_CHECK(!editor.UpdatingBoxes() && !editor.SwitchingTribe());
}

void checkStrip(const TribeEditor &editor)
{
    for (std::uint32_t colour : editor.strip())
        FUZZ_CHECK(colour <= 0xFFFFFF);
    for (const Functions::ColourTriple &rgb : editor.ShadeRgb())
        for (std::int16_t v : rgb)
            FUZZ_CHECK(v >= 0 && v <= 255);
}

using Grid = std::array<std::array<QString, 9>, 257>;

Grid snapshot(const GridModel &grid)
{
    Grid cells;
    for (int r = 0; r <= 256; ++r)
        for (int c = 0; c < 9; ++c)
            cells[r][c] = grid.TextMatrix(r, c);
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    ScriptedDialogs dialogs;
    PaletteDocument doc(dialogs);
    DescriptionsFile::startDocument(doc, dialogs, fuzzTempDir().path());
    GridModel &grid = doc.grid();

    // A palette of some colours, and perhaps tribe cells that hold other texts than bytes (typed or
    // replaced into), which the dialog reads as the nearest byte.
    std::uint32_t seed = input.byte() * 2654435761u + 1;
    for (int r = 1; r <= 256; ++r) {
        seed = seed * 1664525u + 1013904223u;
        Transaction(doc).writeColour(r - 1,
                                     {std::uint8_t(seed >> 24),
                                      std::uint8_t((seed >> 16) & 0xFF),
                                      std::uint8_t((seed >> 8) & 0xFF)});
    }
    for (int n = input.below(4); n > 0; --n) {
        const int row = kFirstTribeRow + input.below(32);
        grid.setTextMatrix(row, PaletteDocument::ColRed + input.below(3), input.text());
    }
    const Grid before = snapshot(grid);

    TribeEditor editor(doc, dialogs, picture());
    editor.Form_Load();
    checkBoxes(editor);
    for (int t = 0; t < TribeEditor::TribeCount; ++t) {
        const TribePreview::Strip shades = editor.TribeShades(t);
        for (int k = 0; k < TribeEditor::ShadeCount; ++k) {
            const int row = TribeEditor::Tribes[t].firstIndex + k + 1;
            auto cellByte = [&](int col) {
                return std::clamp<int>(NumberText::toInt16OrZero(grid.TextMatrix(row, col)), 0, 255);
            };
            FUZZ_CHECK(shades[k] == ColourValue::of(cellByte(3), cellByte(4), cellByte(5)));
        }
    }

    for (int step = 0; step < 64 && !input.atEnd(); ++step) {
        const Box box = kBoxes[input.below(3)];
        switch (input.below(6)) {
        case 0: { // text put into a box other than by typing
            // A box reports a change only when its text changes.
            const QString typed = input.text();
            if (typed == editor.boxText(box))
                break;
            editor.txtChange(box, typed);
            FUZZ_CHECK(editor.boxText(box) == expectedBox(typed),
                       quoted(typed) + QStringLiteral(" shows ") + quoted(editor.boxText(box)));
            FUZZ_CHECK(editor.ColourSource() == TribeEditor::OtherSource);
            break;
        }
        case 1: { // a key in a box: the window's filter, at most three characters
            const int low = input.byte();
            const int high = input.byte();
            const auto key = std::int16_t(low | (high << 8));
            const QString passed = TribeEditor::LimitTextInput(key);
            const bool passes = key == 8 || (key >= '0' && key <= '9');
            FUZZ_CHECK(passed == (passes ? QString::number(key) : QStringLiteral("0")));
            if (!passes)
                break;
            QString text = editor.boxText(box);
            if (key == 8)
                text.chop(1);
            else if (text.size() < 3)
                text += QChar(key);
            if (text != editor.boxText(box)) {
                editor.txtChange(box, text);
                FUZZ_CHECK(editor.boxText(box) == expectedBox(text));
            }
            break;
        }
        case 2: {
            const int before = editor.SelectedTribe();
            editor.cmdColour_Click();
            FUZZ_CHECK(editor.SelectedTribe() == (before + 1) % TribeEditor::TribeCount);
            FUZZ_CHECK(editor.chosenColour() == editor.TribeColour(editor.SelectedTribe()));
            break;
        }
        case 3: {
            const int n = input.below(4);
            editor.imgOriginalColour_Click(n, TribeEditor::Tribes[n].originalColour);
            FUZZ_CHECK(editor.ColourSource() == n);
            FUZZ_CHECK(editor.strip() == TribeEditor::StandardShadeTable[n]);
            break;
        }
        case 4: {
            const std::uint32_t colour = threeBytes(input);
            editor.imgBasicColour_Click(input.below(12), colour);
            FUZZ_CHECK(editor.chosenColour() == colour);
            break;
        }
        case 5: { // Custom Colours: a colour, or the picker cancelled
            const std::uint32_t old = editor.chosenColour();
            if (input.byte() & 1)
                dialogs.colourAnswers << threeBytes(input);
            const bool cancelled = dialogs.colourAnswers.isEmpty();
            editor.Command2_Click();
            if (cancelled)
                FUZZ_CHECK(editor.chosenColour() == old);
            dialogs.colourAnswers.clear();
            break;
        }
        }
        checkBoxes(editor);
        checkStrip(editor);
        // The big swatch shows the colour of the three boxes.
        FUZZ_CHECK(editor.chosenColour()
                   == ColourValue::of(boxNumber(editor, Box::Red),
                                      boxNumber(editor, Box::Green),
                                      boxNumber(editor, Box::Blue)));
        // Nothing reaches the palette before OK: Cancel would leave it as it was.
        FUZZ_CHECK(snapshot(grid) == before);
    }

    editor.OKButton_Click();
    const Grid after = snapshot(grid);
    for (int r = 0; r <= 256; ++r) {
        if (r < kFirstTribeRow || r > kLastTribeRow) {
            FUZZ_CHECK(after[r] == before[r], QStringLiteral("row %1 changed").arg(r));
            continue;
        }
        std::array<int, 3> rgb{};
        for (int c = 0; c < 3; ++c) {
            const QString &text = after[r][PaletteDocument::ColRed + c];
            rgb[c] = text.toInt();
            FUZZ_CHECK(text == QString::number(rgb[c]) && rgb[c] >= 0 && rgb[c] <= 255, quoted(text));
        }
        const Functions::ColourTriple hsl = Functions::RgbToHsl(std::int16_t(rgb[0]),
                                                                std::int16_t(rgb[1]),
                                                                std::int16_t(rgb[2]));
        for (int c = 0; c < 3; ++c)
            FUZZ_CHECK(after[r][PaletteDocument::ColHue + c] == QString::number(hsl[c]));
        FUZZ_CHECK(grid.cellBackColor(r, PaletteDocument::ColSwatch)
                   == ColourValue::swatch(ColourValue::of(rgb[0], rgb[1], rgb[2])));
    }
    for (int t = 0; t < TribeEditor::TribeCount; ++t) {
        const TribePreview::Strip shades = editor.TribeShades(t);
        for (int k = 0; k < TribeEditor::ShadeCount; ++k) {
            const int row = TribeEditor::Tribes[t].firstIndex + k + 1;
            FUZZ_CHECK(
                shades[k]
                == ColourValue::of(after[row][3].toInt(), after[row][4].toInt(), after[row][5].toInt()));
        }
    }
    FUZZ_CHECK(grid.Row() == kLastTribeRow && grid.Col() == PaletteDocument::ColSwatch);
    return 0;
}
