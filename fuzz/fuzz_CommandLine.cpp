// The command line's own argument readers with whatever a user may type: "R,G,B" against a reading
// by hand, "-jN" taken apart without losing or adding a word, and -j through the real option parser,
// whose outcome must be the one number grammar's and the same for "-j N", "-jN" and "--jobs=N".
#include "CommandLine.h"
#include "FuzzSupport.h"
#include "palette/EntryRange.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_CommandLine";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

QString trimmedByHand(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

void checkTriple(const QString &text)
{
    const std::optional<std::array<QString, 3>> got = CommandLine::splitTriple(text);
    // By hand: exactly two commas, and something but blanks in each of the three parts.
    std::array<QString, 3> parts;
    int commas = 0;
    for (QChar c : text) {
        if (c == u',') {
            ++commas;
            continue;
        }
        if (commas < 3)
            parts[std::size_t(commas)] += c;
    }
    bool expected = commas == 2;
    for (QString &part : parts) {
        part = trimmedByHand(part);
        expected = expected && !part.isEmpty();
    }
    if (!isAscii(text)) {
        // Blanks of other scripts count as blanks to the program, not to this reading.
        if (got) {
            for (const QString &part : *got)
                FUZZ_CHECK(!part.isEmpty() && !part.contains(u',') && part == part.trimmed(), quoted(text));
        }
        return;
    }
    FUZZ_CHECK(got.has_value() == expected, quoted(text));
    if (got)
        FUZZ_CHECK(*got == parts, quoted(text));
}

bool looksGlued(const QString &word)
{
    return word.size() > 2 && word.startsWith(QLatin1String("-j")) && word.at(2) >= u'0'
           && word.at(2) <= u'9';
}

void checkJobsApart(const QStringList &args)
{
    const QStringList out = CommandLine::jobsApart(args);
    // Word by word: up to a "--", "-jN" becomes "-j" and "N"; every other word stays as it is.
    qsizetype k = 0;
    bool options = true;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--"))
            options = false;
        if (options && looksGlued(arg)) {
            FUZZ_CHECK(k + 1 < out.size() && out[k] == QLatin1String("-j") && out[k + 1] == arg.mid(2),
                       quoted(arg));
            k += 2;
        } else {
            FUZZ_CHECK(k < out.size() && out[k] == arg, quoted(arg));
            ++k;
        }
    }
    FUZZ_CHECK(k == out.size(), quoted(out.join(u'|')));
    // Nothing is left for Qt's parser to take as an option named "j4".
    for (const QString &word : out) {
        if (word == QLatin1String("--"))
            break;
        FUZZ_CHECK(!looksGlued(word), quoted(word));
    }
}

// The outcome of Options::parse for these arguments: the jobs, or nothing after a refusal.
std::optional<int> parsedJobs(const QStringList &args)
{
    // The parser prints its refusals; the fuzzer's own output stays readable without them.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    CommandLine::Options options(QStringLiteral("check"), CommandLine::Options::Jobs);
    const std::optional<int> status = options.parse(QStringLiteral("Fuzzing."), args);
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    ::close(devNull);
    if (status)
        return std::nullopt;
    return options.jobs();
}

void checkJobsOption(const QString &value)
{
    const std::optional<int> number = EntryRange::wholeNumber(value, 1, CommandLine::MaxJobs);
    const std::optional<int> apart = parsedJobs({QStringLiteral("-j"), value, QStringLiteral("PAL1.DAT")});
    if (apart)
        FUZZ_CHECK(number && *apart == *number, quoted(value));
    if (number && !value.startsWith(u'-'))
        FUZZ_CHECK(apart && *apart == *number, quoted(value));
    FUZZ_CHECK(parsedJobs({QStringLiteral("--jobs=") + value, QStringLiteral("PAL1.DAT")}) == apart,
               quoted(value));
    if (!value.isEmpty() && value.at(0) >= u'0' && value.at(0) <= u'9')
        FUZZ_CHECK(parsedJobs({QStringLiteral("-j") + value, QStringLiteral("PAL1.DAT")}) == apart,
                   quoted(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    application();
    FuzzInput input(data, size);
    const int what = input.below(3);
    if (what == 0) {
        checkTriple(input.text('\0'));
    } else if (what == 1) {
        QStringList args;
        while (!input.atEnd() && args.size() < 64)
            args << input.text('\0');
        checkJobsApart(args);
    } else {
        checkJobsOption(input.text('\0'));
    }
    return 0;
}
