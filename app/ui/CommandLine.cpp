#include "CommandLine.h"

#include "base/PosixName.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>

CommandLine::Result CommandLine::parse(const QStringList &arguments, const QString &workingDir)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "Edits the colour palettes of the game Terravane."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QCoreApplication::translate("CommandLine", "FILE"),
                                 QCoreApplication::translate("CommandLine", "A palette file to open."),
                                 QCoreApplication::translate("CommandLine", "[FILE]"));

    Result result;
    const auto fail = [&](const QString &error) {
        result.exit = true;
        result.exitCode = 1;
        result.err = error + u'\n' + parser.helpText();
        return result;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        result.exit = true;
        result.out = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exit = true;
        result.out = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion()
                     + u'\n';
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(QCoreApplication::translate("CommandLine", "Only one file can be opened."));
    if (files.isEmpty())
        return result;

    QString file = files.first();
    if (file.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(file);
        if (url.isLocalFile())
            file = PosixName::localFile(url);
    }
    // The title shows the full path, as after the Open dialog. Only "." and doubled slashes are
    // dropped: ".." after a symlink leads where the link's target's parent is, as the shell would
    // open it, so it stays for the system to resolve.
    const QStringList parts = QDir(workingDir).absoluteFilePath(file).split(u'/');
    QStringList kept;
    for (const QString &part : parts)
        if (part != QLatin1String(".") && !part.isEmpty())
            kept << part;
    result.file = u'/' + kept.join(u'/');
    return result;
}

CommandLine::Result CommandLine::parse(int argc, char *argv[])
{
    // Not QCoreApplication::arguments(): it takes them as UTF-8 and loses a file name that is not.
    const QString program = argc > 0 ? PosixName::decoded(argv[0]) : QString();
    return parse(QStringList{program} + PosixName::arguments(argc, argv), PosixName::currentFolder());
}
