#include "CommandLine.h"
#include "DataFolder.h"
#include "SafeSave.h"
#include "Translations.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // A file-size limit then fails a save with a message instead of ending the program.
    SafeSave::ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Terravane Palette Editor"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TPE_APP_ID));
    // The desktop's language, for --help too.
    Translations::install(app, QLocale::system());

    const CommandLine::Result arguments = CommandLine::parse(QApplication::arguments(), QDir::currentPath());
    if (arguments.exit) {
        std::fputs(arguments.out.toLocal8Bit().constData(), stdout);
        std::fputs(arguments.err.toLocal8Bit().constData(), stderr);
        return arguments.exitCode;
    }

    frmMain window(DataFolder::path(QApplication::applicationDirPath()));
    window.Load();
    window.startUnsavedWork();
    window.showCentred();
    // Asked once the window is on screen, so the question has a window to sit over.
    QTimer::singleShot(0, &window, &frmMain::offerRecovery);
    // The file opens once the window stands, so its messages appear over it as after File, Open.
    if (!arguments.file.isEmpty())
        QTimer::singleShot(0, &window, [&window, file = arguments.file] { window.document().openFile(file); });
    return QApplication::exec();
}
