#include "frmColoursFromPicture.h"

#include "editors/ColoursFromPicture.h"
#include "base/Dialogs.h"
#include "editors/Remap.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    m_range->setPlaceholderText(QStringLiteral("128..191"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    auto *pictureLabel = new QLabel(tr("&Picture:"), this);
    pictureLabel->setBuddy(m_picture);
    form->addRow(pictureLabel, pictureRow);
    form->addRow(tr("&Entries to fill:"), m_range);
    form->addRow(buttons);
    resize(520, sizeHint().height());
}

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

bool frmColoursFromPicture::apply()
{
    const QString title = tr("Terravane Palette Editor");
    const EntryRange::Parse range = EntryRange::parse(m_range->text());
    if (!range.ok() || EntryRange::text(range.entries).contains(u',')) {
        m_dialogs.message(Dialogs::Icon::Warning,
                          title,
                          range.ok() ? tr("Give one range of entries to fill, such as 128..191.")
                                     : range.error);
        return false;
    }
    int first = 0;
    while (!range.entries.test(std::size_t(first)))
        ++first;
    const int last = first + int(range.entries.count()) - 1;

    const std::optional<Palette> palette = m_document.palette();
    if (!palette) {
        m_dialogs.message(Dialogs::Icon::Warning,
                          title,
                          tr("A palette entry holds a value that is not a number from 0 to 255."));
        return false;
    }
    const Remap::PictureRead picture = Remap::readPicture(m_picture->text());
    if (!picture.ok()) {
        m_dialogs.message(Dialogs::Icon::Warning, title, picture.error);
        return false;
    }
    const ColoursFromPicture::Result found = ColoursFromPicture::quantize(picture.image,
                                                                          *palette,
                                                                          first,
                                                                          last);
    if (!found.ok()) {
        m_dialogs.message(Dialogs::Icon::Warning, title, found.error);
        return false;
    }
    ColoursFromPicture::fill(m_document, first, last, found.colours);
    return true;
}

void frmColoursFromPicture::accept()
{
    if (apply())
        QDialog::accept();
}
