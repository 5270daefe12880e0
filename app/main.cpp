#include "SafeSave.h"
#include "frmMain.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    // A file-size limit then fails a save with a message instead of ending the program.
    SafeSave::ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Terravane Palette Editor"));
    QApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.TerravanePaletteEditor"));

    frmMain window(QApplication::applicationDirPath());
    window.Load();
    window.startUnsavedWork();
    window.showCentred();
    // Asked once the window is on screen, so the question has a window to sit over.
    QTimer::singleShot(0, &window, &frmMain::offerRecovery);
    return QApplication::exec();
}
