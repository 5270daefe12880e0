#include "DocumentRun.h"
#include "storage/DescriptionsFile.h"

#include "CommandLine.h"
#include "base/ColourValue.h"
#include "editors/ReplaceAll.h"
#include "editors/TribeEditor.h"

#include <QImage>

class DocumentRun::Answers : public Dialogs
{
public:
    std::optional<std::uint32_t> colourAnswer;

    QString pickFile(FileMode, const QString &, const QString &, const QString &) override { return {}; }
    std::optional<std::uint32_t> pickColour(const QString &) override { return colourAnswer; }
    // What a command says is its own business; results come back as values, never as messages.
    void message(Icon, const QString &, const QString &) override {}
    void showTextFile(const QString &) override {}
};

DocumentRun::DocumentRun(const Palette &palette)
    : m_answers(std::make_unique<Answers>())
    , m_document(std::make_unique<PaletteDocument>(*m_answers))
{
    // The window's start-up, then what Open writes into each row and the snapshot it takes.
    DescriptionsFile::startDocument(*m_document, *m_answers, CommandLine::programDir());
    m_document->setPalette(palette);
    m_document->setCurrentEntry(0, PaletteDocument::ColRed);
    m_document->Set_UnDo();
}

DocumentRun::~DocumentRun() = default;

PaletteDocument &DocumentRun::document()
{
    return *m_document;
}

int DocumentRun::replaceAll(const ReplaceBoxes::State &boxes)
{
    return ReplaceAll::run(*m_document, *m_answers, boxes);
}

void DocumentRun::applyTribes(const std::array<std::optional<std::array<int, 3>>, 4> &colours)
{
    // The command line shows no preview, so the editor gets no picture to recolour.
    TribeEditor editor(*m_document, *m_answers, QImage());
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

FileResult DocumentRun::save(const QString &path, const FileFormats::Format &format, const Palette &namesFrom)
{
    // The game's format is what Save writes.
    if (format.id == PaletteFormat::Game)
        return m_document->writeFile(FileResult::Operation::Write, path, format.id);
    // Other formats take the colours Save would write, by its rules, and keep the names and title the
    // file had; a file without names gets the descriptions, as Export writes them.
    std::optional<Palette> palette = m_document->palette();
    if (!palette)
        return FileResult::failed(FileResult::Operation::Write, path, FileResult::Cause::NotANumber);
    if (!namesFrom.names.isEmpty())
        palette->names = namesFrom.names;
    palette->title = namesFrom.title;
    return FileFormats::write(path, *palette, format);
}
