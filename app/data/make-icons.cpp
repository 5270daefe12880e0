// Writes the program's icon as PNG files in the hicolor theme layout: <out>/<size>x<size>/apps/<name>.png
#include "AppIcon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

// Draws the icon afresh at each listed size and saves it as a PNG; the first failure ends the run
// with status 1 and leaves earlier sizes on disk.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-icons OUTPUT_FOLDER ICON_NAME\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Both %2 markers take the same number, so 16 gives 16x16/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !AppIcon::image(size).save(dir + u'/' + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
