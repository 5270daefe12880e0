#pragma once

#include "colour/Functions.h"
#include "document/PaletteDocument.h"
#include "editors/TribePreview.h"
#include "palette/GameTribes.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

class Dialogs;

// The state and handlers of the Edit Tribe Colours dialog, without its widgets: the four tribes'
// eight-shade ramps copied out of the palette, the colour chosen for each, the three number boxes'
// texts, the shade strip, the sample picture's preview and writing the ramps back on OK.
//
// The window shows what the signals report and routes its events to the handlers. Writing a number
// box from here emits boxWritten, for the window to show the text without raising its own change
// event, and then runs the box's change event, txtChange, inside the writing handler, as the
// toolkit does. UpdatingBoxes and SwitchingTribe keep those nested calls from recomputing the ramp.
class TribeEditor : public QObject
{
    Q_OBJECT

public:
    enum class Box { Red, Green, Blue };

    static constexpr int TribeCount = TribePreview::TribeCount;
    static constexpr int ShadeCount = TribePreview::ShadeCount;
    // ColourSource after a choice other than a click on an original tribe swatch.
    static constexpr std::int16_t OtherSource = 4;
    static constexpr int SampleWidth = 176;
    static constexpr int SampleHeight = 120;

    struct Tribe
    {
        const char *caption;          // of cmdColour
        int firstIndex;               // palette index of shade 0; shade k is firstIndex + k
        std::uint32_t originalColour; // of imgOriginalColour(tribe)
    };
    // Blue, Red, Yellow, Green: the order of the tribe cycle and of writing the ramps back.
    static constexpr std::array<Tribe, TribeCount> Tribes = {{
        {QT_TRANSLATE_NOOP("TribeEditor", "Blue"), GameTribes::firstIndex(GameTribes::Blue), 13319987},
        {QT_TRANSLATE_NOOP("TribeEditor", "Red"), GameTribes::firstIndex(GameTribes::Red), 5027},
        {QT_TRANSLATE_NOOP("TribeEditor", "Yellow"), GameTribes::firstIndex(GameTribes::Yellow), 1275811},
        {QT_TRANSLATE_NOOP("TribeEditor", "Green"), GameTribes::firstIndex(GameTribes::Green), 6531887},
    }};
    // The shade whose palette colour is a tribe's colour when the dialog opens.
    static constexpr int BaseShade = GameTribes::BaseShade;

    // The game's own tribe ramps, [tribe][shade], as colour values. (57, 0, 0) stands twice.
    static const TribePreview::ShadeTable StandardShadeTable;

    // The sample picture shipped with the program (176 x 120, 24-bit).
    static QImage samplePicture();

    // The eight shades the dialog makes of a colour: its hue and saturation at the luminances of the
    // ramp that its own luminance picks, and those as red, green and blue.
    struct Shades
    {
        std::array<Functions::ColourTriple, ShadeCount> hsl{};
        std::array<Functions::ColourTriple, ShadeCount> rgb{};
    };
    static Shades shadesOf(std::int16_t red, std::int16_t green, std::int16_t blue);
    // One tribe's eight shades and the palette index of the first.
    struct TribeRamp
    {
        int firstIndex = 0;
        std::array<PaletteEntry, 8> shades{};
    };
    // A tribe's ramp of a chosen colour, as OK writes it.
    static TribeRamp tribeRamp(int tribe, std::uint32_t colour);
    // OK's writes: each ramp's shades as whole colours, one step of the history, the current cell
    // left on the swatch of the highest index written.
    static void applyRamps(PaletteDocument &document, const QList<TribeRamp> &ramps);

    // Pressing a key in a number box: the decimal text of the key code for Backspace (8) and the
    // digits, "0" for any other key, which the box then swallows.
    static QString LimitTextInput(std::int16_t keyAscii);

    // dialogs: where the Custom Colours picker shows.
    TribeEditor(PaletteDocument &document, Dialogs &dialogs, const QImage &picture, QObject *parent = nullptr);
    ~TribeEditor() override;

    // Handlers, named after the dialog's controls and events.
    void Form_Load();
    void cmdColour_Click();
    // The change event of a number box: text is the box's text as it now stands.
    void txtChange(Box box, const QString &text);
    void imgOriginalColour_Click(int n, std::uint32_t swatchColour);
    void imgBasicColour_Click(int n, std::uint32_t swatchColour);
    void Command2_Click();
    // Writes the four ramps into palette indices 216..247; the window then closes.
    void OKButton_Click();

    // The selected tribe's ramp from the number boxes, shown on the strip and in the preview.
    void Calculate_Shade();
    void RecolourPreview();

    // State, as the window shows it.
    int SelectedTribe() const { return m_selectedTribe; }
    std::int16_t ColourSource() const { return m_colourSource; }
    bool UpdatingBoxes() const { return m_updatingBoxes; }
    bool SwitchingTribe() const { return m_switchingTribe; }
    std::uint32_t TribeColour(int tribe) const { return m_tribeColour.at(tribe); }
    // The stored ramp of a tribe as colour values, shade 0 first.
    TribePreview::Strip TribeShades(int tribe) const;
    const std::array<Functions::ColourTriple, ShadeCount> &ShadeHsl() const { return m_shadeHsl; }
    const std::array<Functions::ColourTriple, ShadeCount> &ShadeRgb() const { return m_shadeRgb; }

    QString caption() const { return m_caption; }
    QString boxText(Box box) const { return m_boxText[int(box)]; }
    // The colour of imgColour.
    std::uint32_t chosenColour() const { return m_chosenColour; }
    // The colours of shpShade(0)..(7).
    const TribePreview::Strip &strip() const { return m_strip; }
    const TribePreview &preview() const { return m_preview; }

signals:
    // A handler wrote a number box; the window puts the text into it.
    void boxWritten(TribeEditor::Box box, const QString &text);
    void captionChanged(const QString &caption);
    void chosenColourChanged(std::uint32_t colour);
    void stripChanged();
    // The preview was repainted: once per pass.
    void previewChanged();

private:
    void writeBox(Box box, const QString &text);
    // Blue, then green, then red from imgColour's colour.
    void takeColourIntoBoxes();
    void setChosenColour(std::uint32_t colour);
    void setCaption(const QString &caption);
    void showStoredRamp();
    void takeSwatchColour(std::uint32_t colour, std::int16_t source);
    std::int16_t boxValue(Box box) const;

    PaletteDocument &m_document;
    Dialogs &m_dialogs;
    TribePreview m_preview;

    int m_selectedTribe = 0;
    // [tribe][shade]
    std::array<std::array<PaletteEntry, ShadeCount>, TribeCount> m_tribeShades{};
    std::array<std::uint32_t, TribeCount> m_tribeColour{};
    std::array<Functions::ColourTriple, ShadeCount> m_shadeHsl{};
    std::array<Functions::ColourTriple, ShadeCount> m_shadeRgb{};
    std::int16_t m_colourSource = 0;
    bool m_updatingBoxes = false;
    bool m_switchingTribe = false;

    QString m_caption;
    std::array<QString, 3> m_boxText;
    std::uint32_t m_chosenColour = 0;
    TribePreview::Strip m_strip{};
};
