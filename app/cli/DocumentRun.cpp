#include "DocumentRun.h"

#include "ColourValue.h"
#include "CommandLine.h"
#include "NumberText.h"
#include "ReplaceAll.h"
#include "TribeEditor.h"

#include <QImage>

class DocumentRun::Answers : public Dialogs
{
public:
    QString fileAnswer;
    std::optional<std::uint32_t> colourAnswer;
    bool warned = false;
    QString lastMessage;

    QString pickFile(FileMode, const QString &, const QString &, const QString &) override
    {
        return fileAnswer;
    }
    std::optional<std::uint32_t> pickColour(const QString &) override { return colourAnswer; }
    void message(Icon icon, const QString &, const QString &text) override
    {
        warned = warned || icon == Icon::Warning;
        lastMessage = text;
    }
    void showTextFile(const QString &) override {}
};

DocumentRun::DocumentRun(const Palette &palette)
    : m_answers(std::make_unique<Answers>())
    , m_document(std::make_unique<PaletteDocument>(*m_answers))
{
    // The window's start-up, then what Open writes into each row and the snapshot it takes.
    m_document->Load(CommandLine::programDir());
    GridModel &grid = m_document->grid();
    grid.beginBatch();
    for (int i = 0; i < Palette::Size; ++i) {
        const PaletteEntry &e = palette.entries[i];
        m_document->writeColour(i + 1, e.red, e.green, e.blue);
    }
    grid.endBatch();
    grid.setCurrentCell(1, PaletteDocument::ColRed);
    m_document->Set_UnDo();
    m_answers->warned = false;
}

DocumentRun::~DocumentRun() = default;

PaletteDocument &DocumentRun::document()
{
    return *m_document;
}

int DocumentRun::replaceAll(const ReplaceBoxes::State &boxes)
{
    return ReplaceAll::run(*m_document, boxes);
}

void DocumentRun::applyTribes(const std::array<std::optional<std::array<int, 3>>, 4> &colours)
{
    // The command line shows no preview, so the editor gets no picture to recolour.
    TribeEditor editor(*m_document, QImage());
    editor.Form_Load();
    for (int tribe = 0; tribe < TribeEditor::TribeCount; ++tribe) {
        if (!colours[tribe])
            continue;
        while (editor.SelectedTribe() != tribe)
            editor.cmdColour_Click();
        const std::array<int, 3> &c = *colours[tribe];
        // Define Custom Colours, answered with the colour given.
        m_answers->colourAnswer = ColourValue::of(c[0], c[1], c[2]);
        editor.Command2_Click();
    }
    editor.OKButton_Click();
}

QString DocumentRun::save(const QString &path, const FileFormats::Format &format, const Palette &namesFrom)
{
    if (&format == &FileFormats::game()) {
        m_answers->warned = false;
        m_answers->fileAnswer = path;
        m_document->Saveas_Click();
        if (m_answers->warned)
            return QStringLiteral("Error saving ") + path
                   + QStringLiteral(": the file or its folder is read-only or missing, or the disk is full");
        return {};
    }
    // Other formats take the colours Save would write, by its rules.
    const GridModel &grid = m_document->grid();
    Palette palette = namesFrom;
    for (int i = 0; i < Palette::Size; ++i) {
        std::array<std::uint8_t, 3> rgb{};
        for (int c = 0; c < 3; ++c) {
            const std::optional<std::int16_t> v = NumberText::toInt16(
                grid.TextMatrix(i + 1, PaletteDocument::ColRed + c));
            if (!v || *v < 0 || *v > 255)
                return QStringLiteral("Error saving ") + path + QStringLiteral(": entry ")
                       + NumberText::text(i) + QStringLiteral(" holds no colour value");
            rgb[c] = std::uint8_t(*v);
        }
        palette.entries[i] = {rgb[0], rgb[1], rgb[2]};
    }
    if (palette.names.isEmpty()) {
        for (int i = 0; i < Palette::Size; ++i)
            palette.names << grid.TextMatrix(i + 1, PaletteDocument::ColDescription);
    }
    return FileFormats::write(path, palette, format);
}
