/*
 * Turns palette entries into text and text back into entries. read() refuses overlong text, hands
 * a whole GIMP or JASC palette to its file reader by its opening words, and otherwise goes line by
 * line, where the first word decides between hex colours and three decimal channels. Colours
 * gather through add(), and the first bad line ends the reading through failed().
 */
#include "editors/ColourText.h"

#include "base/TextLines.h"
#include "palette/PaletteFormats.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace ColourText {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ColourText", text);
}

QString hexOf(const PaletteEntry &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red, 2, 16, QLatin1Char('0'))
        .arg(c.green, 2, 16, QLatin1Char('0'))
        .arg(c.blue, 2, 16, QLatin1Char('0'));
}

// "#" alone cannot mark a comment, since "#102030" is a colour: it counts only when it is the
// whole line or a blank follows. The line must already be trimmed.
bool isComment(const QString &line)
{
    return line.startsWith(QLatin1String("//")) || line.startsWith(u';') || line == QLatin1String("#")
           || line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("#\t"));
}

const QRegularExpression &separators()
{
    // A run of separators splits once, so "1, 2;3" gives three words.
    static const QRegularExpression re(QStringLiteral("[\\s,;]+"));
    return re;
}

bool isHexWord(const QString &word)
{
    // Exactly six digits: "255" is left to the decimal branch, while "102030" is taken as hex even
    // without "#".
    static const QRegularExpression re(QStringLiteral("^#?[0-9A-Fa-f]{6}$"));
    return re.match(word).hasMatch();
}

void add(ReadResult &result, const PaletteEntry &colour)
{
    // Colours past Palette::Size are counted but not stored, so a count above colours.size() shows
    // that the text held more.
    if (result.colours.size() < Palette::Size)
        result.colours << colour;
    ++result.count;
}

ReadResult failed(int line, const QString &problem)
{
    // Starts from an empty result, so the colours of the lines before the bad one are not
    // returned.
    ReadResult result;
    result.error = tr("Line %1 of the text: %2").arg(line).arg(problem);
    return result;
}

ReadResult fromFile(const PaletteReadResult &file)
{
    ReadResult result;
    if (!file.ok()) {
        result.error = file.error;
        return result;
    }
    // The file's count may exceed the palette, so the copy stops at Palette::Size while count
    // below keeps the full number.
    for (int i = 0; i < std::min(file.count, int(Palette::Size)); ++i)
        result.colours << file.palette.entries[std::size_t(i)];
    result.count = file.count;
    return result;
}

} // namespace

QString hexLines(const QList<PaletteEntry> &colours)
{
    QString text;
    // Eight characters a colour: "#", six digits and the line feed.
    text.reserve(colours.size() * 8);
    for (const PaletteEntry &c : colours)
        text += hexOf(c) + u'\n';
    return text;
}

QByteArray gimpPalette(const QList<PaletteEntry> &colours,
                       const QStringList &names,
                       int firstIndex,
                       const QString &title)
{
    QByteArray bytes = "GIMP Palette\n";
    // simplified() turns line breaks into blanks, so a title cannot spill into a second header
    // line.
    QString name = title.simplified();
    if (!name.isEmpty())
        bytes += "Name: " + name.toUtf8() + '\n';
    bytes += "Columns: 16\n#\n";
    for (qsizetype k = 0; k < colours.size(); ++k) {
        const PaletteEntry &e = colours[k];
        // The names may be fewer than the colours or blank; with firstIndex 16 the third colour is
        // then called "Index 18".
        QString label = k < names.size() ? names[k].simplified() : QString();
        if (label.isEmpty())
            label = QStringLiteral("Index %1").arg(firstIndex + k);
        // The label is filled in last, so a "%1" inside a name is written as it is and not
        // replaced by a number.
        bytes += QStringLiteral("%1 %2 %3\t%4\n")
                     .arg(e.red, 3)
                     .arg(e.green, 3)
                     .arg(e.blue, 3)
                     .arg(label)
                     .toUtf8();
    }
    return bytes;
}

ReadResult read(const QString &text)
{
    if (text.size() > MaxTextSize) {
        ReadResult result;
        result.error = tr("The text is too long to be a palette (more than %1 characters).").arg(MaxTextSize);
        return result;
    }
    const QString start = text.trimmed();
    const QString name = tr("The text");
    // Whole palette files go to their own readers, which know their headers.
    if (start.startsWith(QLatin1String("GIMP Palette")))
        return fromFile(readGpl(text.toUtf8(), name));
    if (start.startsWith(QLatin1String("JASC-PAL")))
        return fromFile(readJasc(text.toUtf8(), name));

    ReadResult result;
    StringLines lines(text);
    for (QStringView view; lines.next(view);) {
        const int n = lines.number() - 1;
        const QString line = view.trimmed().toString();
        if (line.isEmpty() || isComment(line))
            continue;
        const QStringList words = line.split(separators(), Qt::SkipEmptyParts);
        if (words.isEmpty()) // separators alone (",," between colours): a blank line
            continue;
        if (isHexWord(words.front())) {
            for (const QString &word : words) {
                if (!isHexWord(word))
                    return failed(int(n + 1),
                                  tr("\"%1\" is not a colour of six hex digits (#rrggbb)").arg(word.left(24)));
                const uint rgb = QStringView(word).mid(word.startsWith(u'#') ? 1 : 0).toUInt(nullptr, 16);
                // "#ff8000" is 0xFF8000: shifted by 16 it gives 255, by 8 and masked 128, and
                // masked alone 0.
                add(result,
                    {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8 & 0xFF), std::uint8_t(rgb & 0xFF)});
            }
            continue;
        }
        // "r g b", then perhaps a name.
        if (words.size() < 3)
            return failed(int(n + 1),
                          tr("\"%1\" is neither #rrggbb nor red, green and blue").arg(line.left(24)));
        std::array<std::uint8_t, 3> channels{};
        for (int c = 0; c < 3; ++c) {
            bool ok = false;
            const int value = words[c].toInt(&ok);
            // toInt() accepts a leading "+", which is refused here along with "-1" and "256".
            // Words after the third are not looked at, so "255 128 0 Orange" reads as a colour.
            if (!ok || value < 0 || value > 255 || words[c].startsWith(u'+'))
                return failed(int(n + 1), tr("\"%1\" is not a number from 0 to 255").arg(words[c].left(24)));
            channels[c] = std::uint8_t(value);
        }
        add(result, {channels[0], channels[1], channels[2]});
    }
    // Text of comments and blank lines alone gets this far without a bad line, and is still an
    // error.
    if (result.count == 0)
        result.error = tr("The text holds no colours.");
    return result;
}

} // namespace ColourText
