/*
 * Runs the program's questions as modal Qt dialogs and hands back plain values: a path, a packed
 * colour, an answer or a flag. A cancelled file or folder dialog gives an empty result and a
 * cancelled colour dialog gives nullopt. Each dialog lives on the stack for one call, while the
 * help window is modeless and is kept between calls. The name filter used last is remembered for
 * the caller to ask about after pickFile.
 */
#include "QtDialogs.h"

#include "base/ColourValue.h"
#include "frmHelp.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <limits>

// Looked up anew for each dialog, so one opened from within another modal dialog belongs to that
// one. Once the parent widget is destroyed, m_parent reads as null and the dialog has no owner.
QWidget *QtDialogs::owner() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_parent;
}

QString QtDialogs::pickFile(FileMode mode,
                            const QString &startDir,
                            const QString &nameFilter,
                            const QString &fileName)
{
    QFileDialog dialog(owner());
    dialog.setAcceptMode(mode == FileMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(mode == FileMode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The game's files are named in capitals, copies on Linux often in lower case: match both.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // A file that is there is replaced only after the dialog's own question, unless the caller asks
    // one of its own instead: one question, never two.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, mode == FileMode::SaveUnasked);
    if (!nameFilter.isEmpty())
        dialog.setNameFilter(nameFilter);
    dialog.setDirectory(startDir);
    // The folder of a proposed file replaces startDir: "/a/b.pal" opens in /a with b.pal filled
    // in.
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // Cleared before the dialog runs, so that after a cancel chosenNameFilter() is empty instead
    // of repeating an earlier choice. pickFiles leaves it alone.
    m_chosenNameFilter.clear();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    m_chosenNameFilter = dialog.selectedNameFilter();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QStringList QtDialogs::pickFiles(const QString &startDir, const QString &nameFilter)
{
    QFileDialog dialog(owner());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!nameFilter.isEmpty())
        dialog.setNameFilter(nameFilter);
    dialog.setDirectory(startDir);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString QtDialogs::pickFolder(const QString &startDir)
{
    QFileDialog dialog(owner());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setDirectory(startDir);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList folders = dialog.selectedFiles();
    return folders.isEmpty() ? QString() : folders.first();
}

std::optional<std::uint32_t> QtDialogs::pickColour(const QString &title)
{
    return pickColourFrom(title, ColourValue::of(255, 255, 255));
}

// The colour is split into channels for Qt and packed again afterwards; alpha plays no part. The
// optional keeps a cancel apart from whatever colour could be chosen.
std::optional<std::uint32_t> QtDialogs::pickColourFrom(const QString &title, std::uint32_t initial)
{
    QColorDialog dialog(owner());
    const ColourValue::Rgb rgb = ColourValue::split(initial);
    dialog.setCurrentColor(QColor(rgb.red, rgb.green, rgb.blue));
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor c = dialog.selectedColor();
    return ColourValue::of(c.red(), c.green(), c.blue());
}

void QtDialogs::message(Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    title,
                    text,
                    QMessageBox::Ok,
                    owner());
    box.exec();
}

bool QtDialogs::ask(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

Dialogs::SaveAnswer QtDialogs::askSave(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning,
                    title,
                    text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    owner());
    box.setDefaultButton(QMessageBox::Save);
    // Escape and closing the window count as Cancel, so leaving the question unanswered neither
    // saves nor discards.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

bool QtDialogs::confirm(const QString &title, const QString &text, const QString &goAhead)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Cancel, owner());
    QPushButton *accept = box.addButton(goAhead, QMessageBox::AcceptRole);
    // Cancel is the safe default: Enter keeps the other program's file.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // The added button has no standard code to compare with the result of exec(), so the clicked
    // button itself is compared. Closing the box in another way gives false.
    return box.clickedButton() == accept;
}

bool QtDialogs::waitFor(const QString &title,
                        const QString &text,
                        const std::function<bool()> &done,
                        const std::function<int()> &percent,
                        bool cancellable)
{
    // Work that is already finished needs neither a dialog nor an event loop.
    if (done())
        return true;
    QProgressDialog dialog(text, tr("Cancel"), 0, 0, owner());
    if (!cancellable)
        dialog.setCancelButton(nullptr);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Without these two, reaching 100 percent would reset and hide the dialog although done() may
    // still be false.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    // Shown only for work past a moment: a short wait would only flash a window.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    // The wait runs a local event loop, so the program keeps handling events, and the callbacks
    // run on this thread every 20 ms or so. They should return quickly.
    QEventLoop loop;
    bool finished = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Asked before the cancel, so work that finishes in the same tick as a cancel still counts
        // as finished.
        if (done()) {
            finished = true;
            loop.quit();
            return;
        }
        if (cancellable && dialog.wasCanceled()) {
            loop.quit();
            return;
        }
        const int p = percent();
        // A negative percentage means the progress is unknown: a range of 0 to 0 makes Qt show a
        // busy bar. From 0 upward the range is 0 to 100.
        dialog.setMaximum(p < 0 ? 0 : 100);
        if (p >= 0)
            dialog.setValue(p);
        // The dialog's own timing is switched off above, so it is opened here after 300 ms. A
        // dialog that cannot be cancelled also comes back here on the next tick if it gets closed.
        if (!dialog.isVisible() && clock.elapsed() >= 300)
            dialog.show();
    });
    // Ends the wait at once on Cancel, leaving finished false, instead of at the next tick.
    if (cancellable)
        QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return finished;
}

void QtDialogs::showTextFile(const QString &path)
{
    // Help shows in a window of our own on every desktop: no external viewer to be missing. One
    // help window at a time, brought to the front again on the next request.
    if (!m_help) {
        m_help = new frmHelp(*this, m_parent);
        // Closing the window destroys it, which sets the QPointer to null, so the next request
        // makes a new one.
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!m_help->load(path)) {
        // A window that failed to load is dropped, even if it was showing another text before;
        // m_help becomes null and a later call starts afresh.
        delete m_help;
        message(Icon::Warning,
                tr("Terravane Palette Editor"),
                tr("The help file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
