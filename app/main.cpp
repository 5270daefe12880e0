#include "CommandLine.h"
#include "DeferredIcons.h"
#include "Translations.h"
#include "base/SafeSave.h"
#include "frmMain.h"
#include "storage/DataFolder.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <optional>

namespace {

void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Terravane Palette Editor"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
}

int print(const CommandLine::Result &result)
{
    std::fputs(result.out.toLocal8Bit().constData(), stdout);
    std::fputs(result.err.toLocal8Bit().constData(), stderr);
    return result.exitCode;
}

// --help and --version answer without a window system (ssh, packaging, man page tools), so they are
// parsed under a plain core application before QApplication connects to a display. Anything else,
// a bad option too, waits for QApplication, which first takes out the toolkit's own options.
std::optional<int> answerWithoutDisplay(int argc, char *argv[])
{
    bool anyOption = false;
    for (int i = 1; i < argc && !anyOption; ++i)
        anyOption = argv[i][0] == '-';
    if (!anyOption)
        return std::nullopt;
    QCoreApplication core(argc, argv);
    setIdentity();
    Translations::install(core, QLocale::system());
    const CommandLine::Result arguments = CommandLine::parse(argc, argv);
    if (arguments.exit && arguments.exitCode == 0)
        return print(arguments);
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    // A file-size limit then fails a save with a message instead of ending the program.
    SafeSave::ignoreFileSizeLimitSignal();
    if (const std::optional<int> answered = answerWithoutDisplay(argc, argv))
        return *answered;

    QApplication app(argc, argv);
    // The style the toolkit chose (-style and QT_STYLE_OVERRIDE included), reading less as it starts.
    QApplication::setStyle(new DeferredIconsStyle(QApplication::style()));
    setIdentity();
    QApplication::setDesktopFileName(QStringLiteral(TPE_APP_ID));
    // The desktop's language, for --help too.
    Translations::install(app, QLocale::system());

    const CommandLine::Result arguments = CommandLine::parse(argc, argv);
    if (arguments.exit)
        return print(arguments);

    frmMain window(DataFolder::path(QApplication::applicationDirPath()));
    window.Load();
    // The file opens once the window stands, so its messages appear over it as after File, Open.
    window.showAtStart([&window, file = arguments.file] {
        if (!file.isEmpty())
            window.document().openFile(file);
    });
    return QApplication::exec();
}
