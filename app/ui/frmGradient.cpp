/*
 * Lets the user choose the colour space of a gradient over the selected entries and emits the
 * resulting palette when the choice changes. The radio buttons hold the choice; space reads it,
 * and result computes a fresh palette from the copy taken at construction, so previews do not
 * build on one another. The dialog itself writes nothing to a document.
 */
#include "frmGradient.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

frmGradient::frmGradient(const Palette &palette, const QList<int> &indexes, QWidget *parent)
    : QDialog(parent)
    , m_palette(palette)
    , m_indexes(indexes)
{
    setObjectName(QStringLiteral("frmGradient"));
    setWindowTitle(tr("Gradient"));
    auto *layout = new QVBoxLayout(this);
    auto *what = new QLabel(tr("A gradient over %1, from the colour of the first to the colour of the last.")
                                .arg(EntryCommands::entriesText(indexes)),
                            this);
    what->setWordWrap(true);
    layout->addWidget(what);

    auto *box = new QGroupBox(tr("Mix the colours in"), this);
    auto *boxLayout = new QVBoxLayout(box);
    const char *captions[] = {QT_TR_NOOP("&RGB: each of red, green and blue evenly"),
                              QT_TR_NOOP("&HSL: hue, saturation and luminance as the grid shows them"),
                              QT_TR_NOOP("&OKLab: steps that look even")};
    const char *names[] = {"optRgb", "optHsl", "optOkLab"};
    auto *group = new QButtonGroup(this);
    // The loop index becomes both button id and Space value, so captions and names must follow the
    // enum's order.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QRadioButton(tr(captions[i]), box);
        m_buttons[i]->setObjectName(QLatin1String(names[i]));
        group->addButton(m_buttons[i], i);
        boxLayout->addWidget(m_buttons[i]);
    }
    m_buttons[int(EntryCommands::Space::OkLab)]->setChecked(true);
    layout->addWidget(box);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change toggles two buttons, one off and one on; reacting to the checked one gives one
        // preview per change.
        if (checked)
            update();
    });
}

EntryCommands::Space frmGradient::space() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_buttons[i]->isChecked())
            return EntryCommands::Space(i);
    }
    return EntryCommands::Space::OkLab;
}

// Checking another button emits a preview through idToggled; setting the space already chosen
// toggles nothing and emits nothing.
void frmGradient::setSpace(EntryCommands::Space space)
{
    m_buttons[int(space)]->setChecked(true);
}

Palette frmGradient::result() const
{
    return EntryCommands::applied(m_palette, EntryCommands::planGradient(m_palette, m_indexes, space()));
}

// Hides QWidget::update within this class: a call here emits the preview and does not ask for a
// repaint.
void frmGradient::update()
{
    emit previewed(result());
}
