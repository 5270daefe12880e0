// The floor the editor's start-up is held against: an application and a main window of the editor's
// size, shown, nothing else. Linked with Qt Widgets only, so it loads no more than any Qt program.
//   tpe_bare_window [--grid] [WIDTHxHEIGHT]
// --grid: the same window showing what the editor's first frame shows, done as plainly as Qt allows:
// a menu bar of four menus and a table of 256 rows of nine short texts. The editor's start-up beyond
// this is its own; up to this, any program that shows these pays it.
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>

#include <cstdio>
#include <cstring>

namespace {

void addGrid(QMainWindow &window)
{
    for (const char *title : {"&File", "&Edit", "&View", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("&Item"));
    auto *model = new QStandardItemModel(256, 9, &window);
    const char *headers[] = {"Index", "Description", "Red", "Green", "Blue", "Hue", "Sat", "Lum", "Colour"};
    for (int col = 0; col < 9; ++col)
        model->setHorizontalHeaderItem(col, new QStandardItem(QString::fromLatin1(headers[col])));
    for (int row = 0; row < 256; ++row) {
        model->setItem(row, 0, new QStandardItem(QString::number(row)));
        for (int col = 2; col < 8; ++col)
            model->setItem(row, col, new QStandardItem(QStringLiteral("0")));
    }
    auto *table = new QTableView(&window);
    table->setModel(model);
    table->verticalHeader()->hide();
    window.setCentralWidget(table);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    // The editor's size with its menu bar at the default font; a size given as WIDTHxHEIGHT wins.
    int width = 703, height = 519;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grid") == 0)
            addGrid(window);
        else
            std::sscanf(argv[i], "%dx%d", &width, &height);
    }
    window.resize(width, height);
    window.show();
    return QApplication::exec();
}
