/*
 * Holds the working copy of four tribe ramps and turns each colour choice into eight shades.
 * Opening copies the ramps out of the palette; a choice then sets the chosen colour, fills the
 * number boxes and recalculates, which updates the strip, the preview and the selected tribe's
 * stored ramp. The document is written only when the ramps are applied, so Form_Load has to run
 * before OKButton_Click or the stored ramps are not the palette's. Two flags mark box writes made
 * by the code itself, and every handler that fills the boxes holds one of them meanwhile.
 */
#include "editors/TribeEditor.h"

#include "base/ColourValue.h"
#include "base/Dialogs.h"
#include "base/NumberText.h"
#include "document/GridModel.h"
#include "document/PaletteDocument.h"
#include "document/Transaction.h"

#include <algorithm>
#include <QCoreApplication>

namespace {

constexpr std::uint32_t rgb(int red, int green, int blue)
{
    return ColourValue::of(red, green, blue);
}

// Sets a flag for the length of one handler, and clears it however the handler ends.
class FlagScope
{
public:
    explicit FlagScope(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // The flag is cleared, not put back to its earlier value, so scopes on the same flag must not
    // nest: the inner one would end the outer one's protection. txtChange tests both flags before
    // it opens its own scope.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

// Luminance of shades 0..7 by the luminance of the chosen colour.
constexpr std::array<std::int16_t, 8> kBlackRamp = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::int16_t, 8> kDarkRamp = {0, 20, 40, 60, 80, 100, 120, 140};
constexpr std::array<std::int16_t, 8> kMiddleRamp = {20, 40, 60, 80, 100, 120, 140, 170};
constexpr std::array<std::int16_t, 8> kLightRamp = {100, 120, 140, 160, 180, 200, 220, 239};

// The limits belong to the upper ramp: 79 takes the dark ramp, 80 the middle one and 160 the light
// one. Only 0 or less gives eight blacks; a luminance of 1 already climbs to 140.
const std::array<std::int16_t, 8> &rampFor(std::int16_t luminance)
{
    if (luminance <= 0)
        return kBlackRamp;
    if (luminance < 80)
        return kDarkRamp;
    if (luminance < 160)
        return kMiddleRamp;
    return kLightRamp;
}

// Signs and points are dropped rather than read, so "-12.5" becomes "125". Digits of other scripts
// are dropped too.
QString onlyDigits(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

constexpr std::int16_t kKeyBackspace = 8;

// A shade as a palette entry; the conversions give red, green and blue in 0..255.
PaletteEntry entryOf(const Functions::ColourTriple &rgb)
{
    return {std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2])};
}

} // namespace

// The rows follow the order of Tribes, because m_colourSource picks a row by tribe number.
const TribePreview::ShadeTable TribeEditor::StandardShadeTable = {{
    {rgb(16, 33, 66),
     rgb(23, 35, 67),
     rgb(33, 49, 107),
     rgb(41, 57, 156),
     rgb(49, 57, 206),
     rgb(74, 82, 214),
     rgb(99, 107, 222),
     rgb(132, 140, 239)},
    {rgb(24, 16, 8),
     rgb(57, 0, 0),
     rgb(90, 0, 0),
     rgb(123, 0, 0),
     rgb(165, 16, 0),
     rgb(181, 57, 24),
     rgb(198, 115, 74),
     rgb(239, 173, 123)},
    {rgb(57, 0, 0),
     rgb(74, 33, 24),
     rgb(107, 49, 42),
     rgb(132, 82, 24),
     rgb(165, 115, 16),
     rgb(189, 148, 33),
     rgb(222, 181, 57),
     rgb(255, 214, 90)},
    {rgb(0, 33, 16),
     rgb(16, 99, 57),
     rgb(23, 103, 63),
     rgb(33, 140, 74),
     rgb(41, 173, 99),
     rgb(57, 206, 115),
     rgb(99, 222, 156),
     rgb(148, 247, 206)},
}};

QImage TribeEditor::samplePicture()
{
    return QImage(QStringLiteral(":/tribes/TribeSample.bmp"));
}

// The result is the key's code, not its character: the key 5 gives "53".
QString TribeEditor::LimitTextInput(std::int16_t keyAscii)
{
    if (keyAscii == kKeyBackspace || (keyAscii >= '0' && keyAscii <= '9'))
        return NumberText::text(keyAscii);
    return QStringLiteral("0");
}

TribeEditor::TribeEditor(PaletteDocument &document, Dialogs &dialogs, const QImage &picture, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_preview(picture, StandardShadeTable)
    , m_caption(QString::fromLatin1(Tribes[0].caption))
    , m_chosenColour(49344) // the swatch's own default until the opening sets it
{
    // Filled directly, so nothing is emitted. A channel that is 255 at opening also emits no
    // boxWritten, since writeBox finds the text already there.
    m_boxText.fill(NumberText::text(Functions::MaxRgb));
}

TribeEditor::~TribeEditor() = default;

// A tribe outside 0..3 throws std::out_of_range from at().
TribePreview::Strip TribeEditor::TribeShades(int tribe) const
{
    TribePreview::Strip ramp{};
    const auto &shades = m_tribeShades.at(tribe);
    for (int k = 0; k < ShadeCount; ++k)
        ramp[k] = ColourValue::of(shades[k].red, shades[k].green, shades[k].blue);
    return ramp;
}

void TribeEditor::Form_Load()
{
    // A tribe cell that does not hold a byte (the rows may have been typed or replaced into) counts
    // as the nearest byte, and a text that is no number as 0, so the dialog always opens.
    auto cellByte = [&](int index, int col) {
        return std::uint8_t(
            std::clamp<int>(NumberText::toInt16OrZero(m_document.text(index, col)), 0, Functions::MaxRgb));
    };
    for (int tribe = 0; tribe < TribeCount; ++tribe) {
        for (int k = 0; k < ShadeCount; ++k) {
            const int index = Tribes[tribe].firstIndex + k;
            auto &shade = m_tribeShades[tribe][k];
            shade = {cellByte(index, PaletteDocument::ColRed),
                     cellByte(index, PaletteDocument::ColGreen),
                     cellByte(index, PaletteDocument::ColBlue)};
            if (k == BaseShade)
                m_tribeColour[tribe] = ColourValue::of(shade.red, shade.green, shade.blue);
        }
    }

    m_selectedTribe = 0;
    m_colourSource = 0;
    setCaption(QString::fromLatin1(Tribes[0].caption));
    showStoredRamp();
    setChosenColour(m_tribeColour[m_selectedTribe]);
    {
        // Without the flag, filling the boxes would run Calculate_Shade and replace the shades
        // just read from the palette with computed ones.
        FlagScope switching(m_switchingTribe);
        takeColourIntoBoxes();
    }
    RecolourPreview();
}

// Nothing needs saving for the tribe being left, as Calculate_Shade stores every change at once.
// The current tribe is found by its caption, and the last one wraps round to the first.
void TribeEditor::cmdColour_Click()
{
    int current = 0;
    for (int t = 0; t < TribeCount; ++t)
        if (m_caption == QLatin1String(Tribes[t].caption))
            current = t;
    m_selectedTribe = (current + 1) % TribeCount;
    setCaption(QString::fromLatin1(Tribes[m_selectedTribe].caption));

    showStoredRamp();
    setChosenColour(m_tribeColour[m_selectedTribe]);
    {
        // Keeps the newly shown tribe's stored ramp from being recomputed just because it is
        // shown.
        FlagScope switching(m_switchingTribe);
        takeColourIntoBoxes();
    }
    RecolourPreview();
}

// Runs both for the user's edits and, nested, for each writeBox call. The text is stored in either
// case; only an outer call goes on to correct it and recompute. "12a" ends as "12", an empty text
// as "0" and "300" as "255".
void TribeEditor::txtChange(Box box, const QString &text)
{
    m_boxText[int(box)] = text;
    if (m_switchingTribe || m_updatingBoxes)
        return;
    FlagScope updating(m_updatingBoxes);

    // Only digits reach a box from the keyboard; pasted text keeps its digits only.
    const QString digits = onlyDigits(text);
    writeBox(box, digits);
    if (digits.isEmpty())
        writeBox(box, QStringLiteral("0"));
    // The box holds digits only here: one that reads as no number is too long for a double, so it is
    // above 255 as well.
    const std::optional<double> typed = NumberText::value(boxText(box));
    if (!typed || *typed > Functions::MaxRgb)
        writeBox(box, NumberText::text(Functions::MaxRgb));
    // Writing the number back drops leading zeros, so "007" becomes "7".
    writeBox(box, NumberText::text(boxValue(box)));

    // Must precede Calculate_Shade, which stores the chosen colour as the tribe's colour.
    setChosenColour(ColourValue::of(boxValue(Box::Red), boxValue(Box::Green), boxValue(Box::Blue)));
    m_colourSource = OtherSource;
    Calculate_Shade();
}

// Here n is the tribe whose standard ramp the strip will show, whichever tribe is selected.
void TribeEditor::imgOriginalColour_Click(int n, std::uint32_t swatchColour)
{
    takeSwatchColour(swatchColour, std::int16_t(n));
}

void TribeEditor::imgBasicColour_Click(int /*n*/, std::uint32_t swatchColour)
{
    takeSwatchColour(swatchColour, OtherSource);
}

// The boxes are filled before Calculate_Shade because it reads its colour from them. Without the
// flag, the first box written would trigger a recalculation from one new channel and two old ones.
void TribeEditor::takeSwatchColour(std::uint32_t colour, std::int16_t source)
{
    FlagScope updating(m_updatingBoxes);
    setChosenColour(colour);
    takeColourIntoBoxes();
    m_colourSource = source;
    Calculate_Shade();
}

void TribeEditor::Command2_Click()
{
    // Stays set while the picker is open; the scope clears it on the cancelled path too.
    FlagScope updating(m_updatingBoxes);
    const std::optional<std::uint32_t> colour = m_dialogs.pickColour(tr("Custom Color"));
    // A cancelled picker leaves the chosen colour as it was.
    if (!colour)
        return;
    setChosenColour(*colour);
    takeColourIntoBoxes();
    m_colourSource = OtherSource;
    Calculate_Shade();
}

void TribeEditor::OKButton_Click()
{
    QList<TribeRamp> ramps;
    // Every tribe is written, edited or not; an untouched one gets back the bytes Form_Load read.
    for (int tribe = 0; tribe < TribeCount; ++tribe) {
        TribeRamp ramp;
        ramp.firstIndex = Tribes[tribe].firstIndex;
        ramp.shades = m_tribeShades[tribe];
        ramps << ramp;
    }
    applyRamps(m_document, ramps);
}

void TribeEditor::applyRamps(PaletteDocument &document, const QList<TribeRamp> &ramps)
{
    if (ramps.isEmpty())
        return;
    Transaction step(document);
    GridModel::Batch batch(document.grid());
    int lastIndex = 0;
    for (const TribeRamp &ramp : ramps) {
        for (int k = 0; k < int(ramp.shades.size()); ++k) {
            const int index = ramp.firstIndex + k;
            if (index < 0 || index >= PaletteDocument::PaletteRows)
                continue;
            step.writeColour(index, ramp.shades[k]);
            // Ramps may come in any order, so the highest index is tracked rather than the last
            // one written.
            lastIndex = std::max(lastIndex, index);
        }
    }
    document.setCurrentEntry(lastIndex, PaletteDocument::ColSwatch);
    step.commit(QCoreApplication::translate("PaletteDocument", "Tribe colours"));
}

// Hue and saturation are kept while the luminance is replaced, so the colour itself need not be
// among its shades: a luminance of 90 takes the middle ramp, whose nearest steps are 80 and 100.
TribeEditor::Shades TribeEditor::shadesOf(std::int16_t red, std::int16_t green, std::int16_t blue)
{
    Shades shades;
    const Functions::ColourTriple hsl = Functions::RgbToHsl(red, green, blue);
    const std::array<std::int16_t, 8> &luminance = rampFor(hsl[2]);
    for (int k = 0; k < ShadeCount; ++k) {
        shades.hsl[k] = {hsl[0], hsl[1], luminance[k]};
        shades.rgb[k] = Functions::HslToRgb(shades.hsl[k][0], shades.hsl[k][1], shades.hsl[k][2]);
    }
    return shades;
}

// Gives the same shades Calculate_Shade stores for that colour, without needing an open dialog.
TribeEditor::TribeRamp TribeEditor::tribeRamp(int tribe, std::uint32_t colour)
{
    const ColourValue::Rgb c = ColourValue::split(colour);
    const Shades shades = shadesOf(std::int16_t(c.red), std::int16_t(c.green), std::int16_t(c.blue));
    TribeRamp ramp;
    ramp.firstIndex = Tribes.at(tribe).firstIndex;
    for (int k = 0; k < ShadeCount; ++k)
        ramp.shades[k] = entryOf(shades.rgb[k]);
    return ramp;
}

// The shades come from the boxes but the tribe's colour from m_chosenColour, so callers must bring
// the two into line first.
void TribeEditor::Calculate_Shade()
{
    const Shades shades = shadesOf(boxValue(Box::Red), boxValue(Box::Green), boxValue(Box::Blue));
    m_shadeHsl = shades.hsl;
    m_shadeRgb = shades.rgb;
    for (int k = 0; k < ShadeCount; ++k) {
        // Sources 0..3 show that tribe's standard ramp on the strip and in the preview; the shades
        // stored below are the computed ones for every source.
        if (m_colourSource >= 0 && m_colourSource < TribeCount)
            m_strip[k] = StandardShadeTable[m_colourSource][k];
        else
            m_strip[k] = ColourValue::of(m_shadeRgb[k][0], m_shadeRgb[k][1], m_shadeRgb[k][2]);
    }
    emit stripChanged();
    RecolourPreview();
    // Stored after the signals, so a slot called directly by them still reads the tribe's previous
    // colour and ramp.
    m_tribeColour[m_selectedTribe] = m_chosenColour;
    for (int k = 0; k < ShadeCount; ++k)
        m_tribeShades[m_selectedTribe][k] = entryOf(m_shadeRgb[k]);
}

// Paints from m_strip, so the strip has to be updated before this is called.
void TribeEditor::RecolourPreview()
{
    m_preview.recolour(m_strip);
    emit previewChanged();
}

void TribeEditor::writeBox(Box box, const QString &text)
{
    // An unchanged text ends here, with no signal and no nested change event.
    if (m_boxText[int(box)] == text)
        return;
    m_boxText[int(box)] = text;
    emit boxWritten(box, text);
    // A box's change event follows every write, as the toolkit raises it; the flags of the writing
    // handler keep it from recomputing the ramp.
    txtChange(box, text);
}

// Callers hold one of the two flags, since each write runs txtChange.
void TribeEditor::takeColourIntoBoxes()
{
    const ColourValue::Rgb c = ColourValue::split(m_chosenColour);
    writeBox(Box::Blue, NumberText::text(c.blue));
    writeBox(Box::Green, NumberText::text(c.green));
    writeBox(Box::Red, NumberText::text(c.red));
}

// Leaves the tribe's stored colour alone, which lets a tribe be shown without being changed.
void TribeEditor::setChosenColour(std::uint32_t colour)
{
    m_chosenColour = colour;
    emit chosenColourChanged(colour);
}

void TribeEditor::setCaption(const QString &caption)
{
    m_caption = caption;
    emit captionChanged(caption);
}

// Updates the strip only; both callers finish with RecolourPreview to bring the picture into line.
void TribeEditor::showStoredRamp()
{
    m_strip = TribeShades(m_selectedTribe);
    emit stripChanged();
}

// A text that is no number counts as 0.
std::int16_t TribeEditor::boxValue(Box box) const
{
    return NumberText::toInt16OrZero(m_boxText[int(box)]);
}
