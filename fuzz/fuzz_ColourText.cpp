// Clipboard text as Edit, Entries, Paste reads it, whatever another program put there: a text read
// holds as many colours as it says, reads back the same through Copy as Text, and gives the same
// colours with a line of separators alone put between two of its lines and with other line ends.
#include "FuzzSupport.h"
#include "editors/ColourText.h"

#include <QRegularExpression>

namespace {

bool isWholePalette(const QString &text)
{
    const QString start = text.trimmed();
    return start.startsWith(QLatin1String("GIMP Palette")) || start.startsWith(QLatin1String("JASC-PAL"));
}

void checkResult(const QString &text, const ColourText::ReadResult &read)
{
    FUZZ_CHECK(read.ok() == read.error.isEmpty());
    if (!read.ok()) {
        FUZZ_CHECK(read.colours.isEmpty() || read.count == 0, quoted(text));
        return;
    }
    FUZZ_CHECK(read.count >= 1, quoted(text));
    FUZZ_CHECK(read.colours.size() == std::min<qsizetype>(read.count, 256), quoted(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int where = input.byte();
    const QByteArray separatorKinds = input.field('\n'); // which separators make the inserted line
    const QString text = QString::fromUtf8(input.rest());

    const ColourText::ReadResult read = ColourText::read(text);
    checkResult(text, read);

    if (read.ok()) {
        // What Copy as Text writes of them reads back as the same colours.
        const ColourText::ReadResult again = ColourText::read(ColourText::hexLines(read.colours));
        FUZZ_CHECK(again.ok() && again.colours == read.colours, quoted(text));
    }

    if (isWholePalette(text))
        return 0; // a palette file's own reader decides what its lines may hold

    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    const ColourText::ReadResult withLineFeeds = ColourText::read(lines.join(u'\n'));
    FUZZ_CHECK(withLineFeeds.ok() == read.ok() && withLineFeeds.colours == read.colours
                   && withLineFeeds.count == read.count,
               quoted(text));

    QString separators;
    for (const char c : separatorKinds.left(16)) {
        static const char kinds[] = {',', ';', ' ', '\t'};
        separators += QLatin1Char(kinds[std::uint8_t(c) % 4]);
    }
    if (separators.trimmed().isEmpty())
        separators += u','; // a blank line is passed over anyway; the fault was in one of commas
    lines.insert(where % (lines.size() + 1), separators);
    const ColourText::ReadResult withSeparators = ColourText::read(lines.join(u'\n'));
    checkResult(text, withSeparators);
    FUZZ_CHECK(withSeparators.ok() == read.ok() && withSeparators.colours == read.colours
                   && withSeparators.count == read.count,
               quoted(text) + QStringLiteral(" with the line ") + quoted(separators));
    return 0;
}
