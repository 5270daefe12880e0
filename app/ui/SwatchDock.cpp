#include "SwatchDock.h"

#include "SwatchBoard.h"
#include "document/EntrySelection.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace {

const QString kShownKey = QStringLiteral("view/swatches");

} // namespace

SwatchDock::SwatchDock(PaletteDocument &document,
                       EntrySelection &selection,
                       QSettings &settings,
                       const std::function<QMenu *()> &entriesMenu,
                       const std::function<bool()> &remembering,
                       QWidget *parent)
    : QDockWidget(tr("Swatches"), parent)
    , m_board(new SwatchBoard(document, selection))
{
    setObjectName(QStringLiteral("swatchDock"));
    setWidget(m_board);
    // The window keeps its width: the board stands beside it as a window of its own, not inside it.
    setAllowedAreas(Qt::NoDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    setFloating(true);
    // It shows after the window does and must not take the keyboard from it (or from a window
    // opened meanwhile).
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(m_board->sizeHint() + QSize(8, 24));
    m_board->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_board,
            &QWidget::customContextMenuRequested,
            this,
            [this, &selection, entriesMenu](const QPoint &pos) {
                const int index = m_board->entryAt(pos);
                // A right click outside the selection selects the entry under it first.
                if (index >= 0 && !selection.contains(index))
                    selection.select(index);
                entriesMenu()->popup(m_board->mapToGlobal(pos));
            });

    // View, Swatches (the menu table puts it there).
    QAction *toggle = toggleViewAction();
    m_wanted = settings.value(kShownKey, true).toBool();
    setVisible(false);
    connect(toggle, &QAction::toggled, this, [&settings, remembering](bool on) {
        // Remembered for what the user chose while the window shows, not for the window's own closing.
        if (remembering())
            settings.setValue(kShownKey, on);
    });
    // Kept beside the window: a double click on its title would otherwise try to dock it.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (!floating)
            setFloating(true);
    });
    toggle->setChecked(false);
}
