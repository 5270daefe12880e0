/*
 * Fills chosen palette entries with colours found in a picture. apply() checks the range, the
 * palette and the path, then starts the search through m_work with copies of these inputs, and a
 * timer polls its progress meanwhile. The search returns a function that either shows an error and
 * leaves the dialog open, or fills the document and closes it. OK therefore only starts the work,
 * and the outcome arrives through applied().
 */
#include "frmColoursFromPicture.h"

#include "WorkProgress.h"

#include "base/Dialogs.h"
#include "editors/ColoursFromPicture.h"
#include "editors/Remap.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

frmColoursFromPicture::frmColoursFromPicture(PaletteDocument &document,
                                             Dialogs &dialogs,
                                             const QString &range,
                                             QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmColoursFromPicture"));
    setWindowTitle(tr("Colours from Picture"));

    m_picture = new QLineEdit(this);
    m_picture->setObjectName(QStringLiteral("txtPicture"));
    auto *browse = new QPushButton(tr("&Browse..."), this);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    browse->setAccessibleName(tr("Browse for the picture"));
    connect(browse, &QPushButton::clicked, this, &frmColoursFromPicture::browse);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(m_picture, 1);
    pictureRow->addWidget(browse);

    m_range = new QLineEdit(range, this);
    m_range->setObjectName(QStringLiteral("txtRange"));
    m_range->setPlaceholderText(QStringLiteral("0..215, 248..255"));
    m_rangeLine = new QLabel(this);
    m_rangeLine->setObjectName(QStringLiteral("lblRange"));
    m_rangeLine->setWordWrap(true);
    connect(m_range, &QLineEdit::textChanged, this, &frmColoursFromPicture::rangeEdited);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgColours"));
    m_progress->setAccessibleName(tr("Progress"));
    m_progress->setVisible(false);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &frmColoursFromPicture::updateProgress);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() and reject() are virtual, so these connections reach the overrides below: OK starts
    // the work instead of closing the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    auto *pictureLabel = new QLabel(tr("&Picture:"), this);
    pictureLabel->setBuddy(m_picture);
    form->addRow(pictureLabel, pictureRow);
    auto *rangeLabel = new QLabel(tr("&Entries to fill:"), this);
    rangeLabel->setBuddy(m_range);
    form->addRow(rangeLabel, m_range);
    form->addRow(QString(), m_rangeLine);
    form->addRow(statusRow);
    form->addRow(buttons);
    // The range was put in by the line edit's constructor, before textChanged was connected, so
    // the line below it has to be filled by hand once. The height is taken after that.
    rangeEdited();
    resize(520, sizeHint().height());
}

// Starts in the folder of the picture already named, or in the home folder when the field is
// empty. A cancelled choice leaves the field as it was.
void frmColoursFromPicture::browse()
{
    const QString filter = tr("Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.tga *.webp)") + QStringLiteral(";;")
                           + tr("All files (*)");
    const QString current = m_picture->text();
    const QString start = !current.isEmpty() ? QFileInfo(current).absolutePath() : QDir::homePath();
    const QString path = m_dialogs.pickFile(Dialogs::FileMode::Open, start, filter, {});
    if (!path.isEmpty())
        m_picture->setText(path);
}

// Tells on each keystroke how the range is understood. It only informs: OK stays enabled, and
// apply() parses the text again and refuses a bad range itself.
void frmColoursFromPicture::rangeEdited()
{
    if (m_range->text().trimmed().isEmpty()) {
        m_rangeLine->setText(tr("Give the entries to fill, such as 128..191 or 0..215, 248..255."));
        return;
    }
    const EntryRange::Parse range = EntryRange::parse(m_range->text());
    if (!range.ok()) {
        m_rangeLine->setText(tr("This cannot be taken: %1").arg(range.error));
        return;
    }
    const int count = int(range.entries.count());
    m_rangeLine->setText(count == 1 ? tr("1 entry: %1").arg(EntryRange::text(range.entries))
                                    : tr("%1 entries: %2").arg(count).arg(EntryRange::text(range.entries)));
}

// False means that a check failed, the user was told and nothing was started. True means only that
// the search has begun; the palette is still unchanged then.
bool frmColoursFromPicture::apply()
{
    const QString title = tr("Terravane Palette Editor");
    const EntryRange::Parse range = EntryRange::parse(m_range->text());
    if (!range.ok()) {
        m_dialogs.message(Dialogs::Icon::Warning,
                          title,
                          m_range->text().trimmed().isEmpty()
                              ? tr("Give the entries to fill, such as 128..191 or 0..215, 248..255.")
                              : tr("The entries to fill cannot be taken: %1").arg(range.error));
        return false;
    }
    const std::optional<Palette> palette = m_document.palette();
    if (!palette) {
        m_dialogs.message(Dialogs::Icon::Warning,
                          title,
                          tr("A palette entry holds a value that is not a number from 0 to 255."));
        return false;
    }
    const QString path = m_picture->text();
    if (path.trimmed().isEmpty()) {
        m_dialogs.message(Dialogs::Icon::Warning, title, tr("Choose the picture to take the colours from."));
        return false;
    }
    // The dialog can be destroyed before the result is delivered, so the function returned below
    // tests this pointer before it touches the dialog or the document.
    QPointer<frmColoursFromPicture> self(this);
    const EntryRange::Entries entries = range.entries;
    // The path, the entries and the colours are captured by value, so typing in the dialog during
    // the search does not change what it works on or which entries are filled.
    m_work.start([self, path, entries, colours = *palette](const std::atomic<bool> &cancel,
                                                           std::atomic<int> &progress)
                     -> BackgroundWork::Deliver {
        const Remap::PictureRead picture = Remap::readPicture(path);
        if (cancel.load())
            return {};
        ColoursFromPicture::Result found;
        if (picture.ok())
            found = ColoursFromPicture::quantize(picture.image, colours, entries, &cancel, &progress);
        else
            found.error = picture.error;
        // Tested again after the search, because a cancelled search may have stopped halfway, and
        // its colours must not reach the palette.
        if (cancel.load())
            return {};
        // This part uses widgets and the document, so it belongs on the GUI thread. The part above
        // it uses only its own copies and the two atomics.
        return [self, entries, found] {
            if (!self)
                return;
            self->updateProgress();
            // After an error the dialog stays open with its fields kept, so another picture or
            // range can be tried.
            if (!found.ok()) {
                self->m_dialogs.message(Dialogs::Icon::Warning, tr("Terravane Palette Editor"), found.error);
                emit self->applied(false);
                return;
            }
            ColoursFromPicture::fill(self->m_document, entries, found.colours);
            emit self->applied(true);
            // Named with its class on purpose: the dialog's own accept() would call apply() and
            // start the search again instead of closing.
            self->QDialog::accept();
        };
    });
    m_status->setText(tr("Finding the picture's colours..."));
    m_progressTimer->start();
    return true;
}

// Runs every 100 ms while work is under way, and once more on delivery. When m_work is no longer
// busy it stops its own timer and clears the status row, so apply() has to start the timer for
// each run.
void frmColoursFromPicture::updateProgress()
{
    if (!m_work.busy()) {
        m_progressTimer->stop();
        m_progress->setVisible(false);
        m_status->clear();
        return;
    }
    showWorkProgress(*m_progress, m_work);
}

void frmColoursFromPicture::accept()
{
    apply();
}

// Esc comes here as well as Cancel. The flag is tested after the picture is read and again after
// the search, which also receives it, so a picture being read is finished first and its result
// dropped.
void frmColoursFromPicture::reject()
{
    // Cancel stops the colours being found: nothing is written.
    m_work.cancel();
    QDialog::reject();
}
