/*
 * Remaps pictures into the colours of one palette and writes each as an indexed PNG or BMP. The
 * command line is checked first and turned into one set of remap options, then the palette is
 * read, and the arguments are expanded into a list of input and output pairs. A batch runner works
 * through those pairs with a job that reserves memory, reads, remaps, saves and, if asked,
 * measures the difference. The jobs share the options and the palette by reference, so both must
 * be complete before the batch starts. Trouble with one picture is reported and counted while the
 * others go on.
 */
#include "CommandLine.h"
#include "Commands.h"
#include "FileBatch.h"
#include "FileFormats.h"
#include "base/PictureFile.h"
#include "editors/Remap.h"
#include "palette/EntryRange.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <new>

namespace Commands {
namespace {

// The filter FileBatch::expand() is given for pictures. It goes by the suffix alone, in lower
// case, so SKY.PNG counts as png; a name without a suffix gives an empty one and is not taken. The
// content is first looked at in the job.
bool isPictureName(const QString &path)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(QFileInfo(path).suffix().toLower().toLatin1());
}

// Swaps the last suffix and keeps the folders: a/sky.old.jpg with png becomes a/sky.old.png,
// because completeBaseName() cuts only at the last dot. For a bare name path() is ".", which is
// left out so that sky.jpg gives sky.png and not ./sky.png.
QString withExtension(const QString &relative, const QString &extension)
{
    const QFileInfo info(relative);
    const QString name = info.completeBaseName() + u'.' + extension;
    return info.path() == QLatin1String(".") ? name : info.path() + u'/' + name;
}

} // namespace

// Mistakes in the options, and a palette that cannot be read, end the command before a picture is
// opened. From there on problems belong to single pictures: they are collected and counted, and
// decide between ExitFailed and ExitOk at the end.
int remap(const QStringList &args)
{
    const QString command = QStringLiteral("remap");
    CommandLine::Options cli(command,
                             CommandLine::Options::Recursive | CommandLine::Options::Jobs
                                 | CommandLine::Options::DryRun);
    cli.recursiveFiles = QStringLiteral("pictures");
    QCommandLineParser &parser = cli.parser;
    const QCommandLineOption palette(QStringLiteral("palette"),
                                     QStringLiteral("The palette to remap into, of any supported format."),
                                     QStringLiteral("PAL"));
    const QCommandLineOption entries(QStringLiteral("entries"),
                                     QStringLiteral("The entries the pixels may take, as ranges such as "
                                                    "0..215,248..255 (default: all)."),
                                     QStringLiteral("RANGES"));
    const QCommandLineOption dither(QStringLiteral("dither"),
                                    QStringLiteral("fs (Floyd-Steinberg, the default), bayer "
                                                   "(ordered 8x8) or none."),
                                    QStringLiteral("KIND"));
    const QCommandLineOption strength(QStringLiteral("strength"),
                                      QStringLiteral("How strongly to dither, 0 to 100 (default 100)."),
                                      QStringLiteral("PERCENT"));
    const QCommandLineOption metric(QStringLiteral("metric"),
                                    QStringLiteral("The colour distance: oklab (the default), ciede2000 "
                                                   "(slower) or rgb."),
                                    QStringLiteral("METRIC"));
    const QCommandLineOption transparent(QStringLiteral("transparent"),
                                         QStringLiteral("The entry for pixels with alpha below 50%, "
                                                        "transparent in a PNG; BMP has none (default: "
                                                        "none, alpha is ignored)."),
                                         QStringLiteral("INDEX"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write the one picture to OUT (.png or .bmp)."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption dir(QStringList{QStringLiteral("d"), QStringLiteral("directory")},
                                 QStringLiteral("Write the pictures into DIR (made if missing), keeping the "
                                                "folders below a folder argument."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("With -d, write png (the default) or bmp."),
                                QStringLiteral("FORMAT"));
    const QCommandLineOption report(QStringLiteral("report"),
                                    QStringLiteral("Print each picture's CIEDE2000 from the original: the "
                                                   "mean and the 95th percentile."));
    parser.addOptions({palette, entries, dither, strength, metric, transparent, output, dir, to, report});
    parser.addPositionalArgument(QStringLiteral("PICTURE"),
                                 QStringLiteral("Pictures of any format Qt reads, or folders of them."),
                                 QStringLiteral("PICTURE..."));
    // A status from parse() ends the command with that exit code; an empty optional lets it go on.
    if (const auto status
        = cli.parse(QStringLiteral(
                        "Remaps pictures into a palette, as File, Remap Picture does: every pixel takes "
                        "the nearest allowed entry, and the picture is written as an 8-bit indexed PNG "
                        "or BMP whose colour table is the palette's 256 entries."),
                    args))
        return *status;
    if (parser.positionalArguments().isEmpty())
        return CommandLine::usageError(command, QStringLiteral("give the pictures to remap"));
    if (!parser.isSet(palette))
        return CommandLine::usageError(command, QStringLiteral("give --palette PAL"));
    // The two are equal when both are given or neither is, so this one test asks for exactly one
    // of them.
    if (parser.isSet(output) == parser.isSet(dir))
        return CommandLine::usageError(command, QStringLiteral("give either -o OUT or -d DIR"));
    // With -o the extension of OUT decides the format, so --to would have nothing to choose.
    if (parser.isSet(to) && !parser.isSet(dir))
        return CommandLine::usageError(command, QStringLiteral("--to goes with -d"));

    // An option that is not given leaves its field at the default set in Remap::Options; the
    // blocks below change only what was asked for.
    Remap::Options options;
    // Ctrl+C or a kill stops the picture in hand at its next row.
    options.cancel = FileBatch::stopFlag();
    if (parser.isSet(entries)) {
        const EntryRange::Parse parsed = EntryRange::parse(parser.value(entries));
        if (!parsed.ok())
            return CommandLine::usageError(command, QStringLiteral("--entries: ") + parsed.error);
        options.allowed = parsed.entries;
    }
    if (parser.isSet(dither)) {
        const std::optional<Remap::Dither> d = Remap::ditherNamed(parser.value(dither));
        if (!d)
            return CommandLine::usageError(command, QStringLiteral("--dither takes fs, bayer or none"));
        options.dither = *d;
    }
    if (parser.isSet(strength)) {
        const std::optional<int> percent = EntryRange::wholeNumber(parser.value(strength), 0, 100);
        if (!percent)
            return CommandLine::usageError(command, QStringLiteral("--strength takes 0 to 100"));
        // Percent becomes a fraction, 75 giving 0.75. The divisor is a double because 75 / 100 in
        // whole numbers would be 0.
        options.strength = *percent / 100.0;
    }
    if (parser.isSet(metric)) {
        const std::optional<Remap::Metric> m = Remap::metricNamed(parser.value(metric));
        if (!m)
            return CommandLine::usageError(command, QStringLiteral("--metric takes oklab, ciede2000 or rgb"));
        options.metric = *m;
    }
    if (parser.isSet(transparent)) {
        const std::optional<int> index = EntryRange::entry(parser.value(transparent));
        if (!index)
            return CommandLine::usageError(command, QStringLiteral("--transparent takes an entry, 0 to 255"));
        options.transparent = *index;
    }
    // Used only to build names under -d. It is put in lower case before the test, so --to PNG is
    // taken and writes .png.
    QString extension = QStringLiteral("png");
    if (parser.isSet(to)) {
        extension = parser.value(to).toLower();
        if (extension != QLatin1String("png") && extension != QLatin1String("bmp"))
            return CommandLine::usageError(command, QStringLiteral("--to takes png or bmp"));
    }
    // Tested here rather than at the save, so that a name with another extension is refused before
    // any picture is read and remapped.
    if (parser.isSet(output) && Remap::formatFor(parser.value(output)).isEmpty())
        return CommandLine::usageError(command,
                                       QStringLiteral("%1: a remapped picture is written as .png or .bmp")
                                           .arg(parser.value(output)));

    // Every picture needs the palette, so a failure here ends the whole command instead of
    // counting against one file.
    const FileFormats::ReadResult paletteFile = FileFormats::read(parser.value(palette));
    if (!paletteFile.read.ok()) {
        CommandLine::err(paletteFile.read.error);
        return CommandLine::ExitUsage;
    }
    // A reference into paletteFile, which must stay alive until FileBatch::run() has returned.
    const Palette &colours = paletteFile.read.palette;

    const FileBatch::Inputs inputs = FileBatch::expand(parser.positionalArguments(),
                                                       cli.recursive(),
                                                       &isPictureName,
                                                       QStringLiteral("pictures"));
    // Arguments that could not be expanded are reported now and do not stop the rest; they are
    // added to the failures at the end.
    for (const QString &error : inputs.errors)
        CommandLine::err(error);
    // One picture that is not there is that picture's failure, not a misuse of -o.
    const bool onePicture = parser.positionalArguments().size() == 1
                            && inputs.files.size() + inputs.errors.size() == 1;
    // A folder that expands to exactly one picture passes as well. Two arguments do not, even when
    // only one of them yields a file.
    if (parser.isSet(output) && !onePicture)
        return CommandLine::usageError(command, QStringLiteral("-o takes one picture; for many give -d"));

    QList<FileBatch::Job> jobs;
    QStringList clashes;
    for (const FileBatch::Input &input : inputs.files) {
        // Under -d the path relative to the argument is kept: sub/sky.jpg with -d out becomes
        // out/sub/sky.png.
        const QString out = parser.isSet(output)
                                ? parser.value(output)
                                : QDir(parser.value(dir)).filePath(withExtension(input.relative, extension));
        // A picture is never written over itself: remap has no --in-place.
        if (FileBatch::sameFile(input.path, out)) {
            clashes << out + QStringLiteral(": is the picture read; give another -o or -d");
            continue;
        }
        jobs << FileBatch::Job{input, out};
    }
    // Two inputs can lead to one output: sky.jpg and sky.bmp in the same folder both become
    // sky.png under -d. Only the jobs returned here are run, and the clashes are printed after
    // this call, not before it.
    const QList<FileBatch::Job> runnable = FileBatch::withoutClashes(jobs, clashes);
    for (const QString &error : clashes)
        CommandLine::err(error);

    const bool reporting = parser.isSet(report);
    const bool dryRun = cli.dryRun();
    // Pictures at once, each on its share of the cores: a lone picture takes them all, a folder's
    // many pictures one each rather than a crowd of threads apiece.
    const int atOnce = std::max(1, std::min(cli.jobs(), int(runnable.size())));
    // With 16 cores, 4 pictures at once get 4 threads each, and a lone picture gets 8, the upper
    // bound. With 8 cores and 12 at once the division gives 0, which the clamp raises to 1. atOnce
    // is at least 1 even with nothing to run, so the division cannot be by zero. This is the last
    // change to options before the jobs read it.
    options.threads = std::clamp(QThread::idealThreadCount() / atOnce, 1, 8);
    // Each job returns an outcome in one of three states: ok, stopped, or neither of them with the
    // reason in err. The lambda captures by reference and may run for several pictures at once, so
    // it must only read what it shares with the others.
    const FileBatch::Totals totals
        = FileBatch::run(runnable, cli.jobs(), QStringLiteral("remapping"), [&](const FileBatch::Job &job) {
              FileBatch::Outcome outcome;
              // What the job will hold, from the picture's header: the file, its pixels decoded and
              // converted, and the indices; the report's differences beside them.
              const PictureFile::Header header = PictureFile::header(job.input.path);
              // Widened to 64 bits before multiplying: 50000 by 50000 is 2,500,000,000 pixels,
              // more than a 32-bit int holds.
              const qint64 pixels = header.size.isValid() ? qint64(header.size.width()) * header.size.height()
                                                          : 0;
              // A picture of 1000 by 1000 asks for 9,000,000 bytes on top of its file size, or
              // 13,000,000 with the report.
              const qint64 need = header.fileBytes + pixels * (reporting ? 13 : 9);
              // A header with an error asks for nothing and leaves it to readPicture() to judge
              // the file. The hold is a local of the job, so it covers the remap, the save and the
              // report; in a narrower scope it would end while the pixels are still in use.
              const FileBatch::MemoryHold hold(header.error.isEmpty() ? need : 0);
              // Asked before held(), because the two end differently: a picture over the budget is
              // a failure with a message, while one that did not get its memory counts as stopped.
              if (hold.tooLarge()) {
                  outcome.err << FileBatch::overBudgetText(job.input.path, header.size, need);
                  return outcome;
              }
              if (!hold.held()) {
                  outcome.stopped = true;
                  return outcome;
              }
              const Remap::PictureRead picture = Remap::readPicture(job.input.path);
              if (!picture.ok()) {
                  outcome.err << picture.error;
                  return outcome;
              }
              const Remap::Result remapped = Remap::remap(picture.image, colours, options);
              // Both conditions are needed. A remap that finished before the signal came is still
              // written, and a failure without a signal is reported as an error below.
              if (FileBatch::stopSignal() != 0 && !remapped.ok()) {
                  // Stopped at a row: nothing is written, and the summary says so.
                  outcome.stopped = true;
                  return outcome;
              }
              if (!remapped.ok()) {
                  outcome.err << job.input.path + QStringLiteral(": ") + remapped.error;
                  return outcome;
              }
              // A dry run comes this far so that it also finds pictures that cannot be read or
              // remapped. It leaves before the folder is made, so nothing on disk changes, and it
              // gives no CIEDE2000 report.
              if (dryRun) {
                  outcome.out << job.input.path + QStringLiteral(": would write ") + job.output;
                  outcome.ok = true;
                  return outcome;
              }
              // The folder is made only once there is a result to put in it, so a picture that
              // fails earlier leaves no empty folder behind.
              if (const QString problem = FileBatch::makeFolderFor(job.output); !problem.isEmpty()) {
                  outcome.err << problem;
                  return outcome;
              }
              // An empty text means the save succeeded; otherwise it is the message for this
              // picture.
              const QString error = sentence(Remap::save(job.output, remapped.indices, colours));
              if (!error.isEmpty()) {
                  outcome.err << error;
                  return outcome;
              }
              // Written: whatever happens to the report, the file is not reported failed.
              outcome.ok = true;
              if (reporting) {
                  try {
                      // Takes the same transparent entry as the remap did, so that both treat
                      // those pixels by one setting. Running out of memory here is caught within
                      // the job and leaves ok set, as the picture is already on disk.
                      const Remap::Difference d = Remap::difference(picture.image,
                                                                    remapped.indices,
                                                                    colours,
                                                                    options.transparent);
                      outcome.out << QStringLiteral("%1: CIEDE2000 mean %2, 95th percentile %3")
                                         .arg(job.input.path)
                                         .arg(d.mean, 0, 'f', 3)
                                         .arg(d.percentile95, 0, 'f', 3);
                  } catch (const std::bad_alloc &) {
                      outcome.err << QStringLiteral(
                                         "%1: written to %2; no CIEDE2000 report: not enough memory")
                                         .arg(job.input.path, job.output);
                  }
              }
              return outcome;
          });

    // Failures come from three places: jobs that ran, outputs that clashed, and arguments that
    // could not be expanded.
    const int failed = totals.failed + int(clashes.size()) + int(inputs.errors.size());
    // Clashes are not in runnable, so they are not taken off here. With 10 jobs, of which 1
    // failed, 2 were not started and 1 was stopped, 6 succeeded.
    const int succeeded = int(runnable.size()) - totals.failed - totals.notStarted - totals.stopped;
    CommandLine::err(
        FileBatch::summary(succeeded, QStringLiteral("remapped"), failed, inputs, totals, dryRun));
    return failed > 0 ? CommandLine::ExitFailed : CommandLine::ExitOk;
}

} // namespace Commands
