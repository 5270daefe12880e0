/*
 * Builds a dialog of five slider and number box pairs and turns their values into an adjusted copy
 * of a palette. The slider and the box of a row feed each other, and the box is the one that is
 * read: each change of a box recomputes result() and emits it through previewed(). The palette and
 * the indexes stay as given at construction, so every result starts from the same colours, and hue
 * moved to 10 and then to 20 gives 20, not 30.
 */
#include "frmAdjust.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

frmAdjust::frmAdjust(const Palette &palette, const QList<int> &indexes, QWidget *parent)
    : QDialog(parent)
    , m_palette(palette)
    , m_indexes(indexes)
{
    setObjectName(QStringLiteral("frmAdjust"));
    setWindowTitle(tr("Adjust"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Adjust %1.").arg(EntryCommands::entriesText(indexes)), this));

    // The rows stand in the order of the Control enum, because the row number becomes the index
    // into m_sliders and m_boxes that adjustment() reads by enum name.
    struct Row
    {
        const char *caption;
        const char *name;
        int low, high;
    };
    // Hue, saturation and lightness in steps of the grid's 0..239 scale.
    const Row rows[ControlCount] = {
        {QT_TR_NOOP("&Hue"), "Hue", -239, 239},
        {QT_TR_NOOP("&Saturation"), "Saturation", -239, 239},
        {QT_TR_NOOP("&Lightness"), "Lightness", -239, 239},
        {QT_TR_NOOP("&Brightness"), "Brightness", -255, 255},
        {QT_TR_NOOP("&Contrast (%)"), "Contrast", -100, 100},
    };
    auto *grid = new QGridLayout;
    for (int i = 0; i < ControlCount; ++i) {
        auto *label = new QLabel(tr(rows[i].caption), this);
        auto *slider = new QSlider(Qt::Horizontal, this);
        auto *box = new QSpinBox(this);
        slider->setObjectName(QStringLiteral("sld") + QLatin1String(rows[i].name));
        box->setObjectName(QStringLiteral("txt") + QLatin1String(rows[i].name));
        for (auto *w : {static_cast<QWidget *>(slider), static_cast<QWidget *>(box)})
            w->setAccessibleName(tr(rows[i].caption).remove(u'&'));
        slider->setRange(rows[i].low, rows[i].high);
        box->setRange(rows[i].low, rows[i].high);
        slider->setMinimumWidth(200);
        label->setBuddy(slider);
        // The two connections do not loop: setValue() with the value already held emits nothing. A
        // slider moved to 30 sets its box to 30, and the box then finds the slider there already.
        connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
        connect(box, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        connect(box, &QSpinBox::valueChanged, this, [this] { emit previewed(result()); });
        grid->addWidget(label, i, 0);
        grid->addWidget(slider, i, 1);
        grid->addWidget(box, i, 2);
        m_sliders[i] = slider;
        m_boxes[i] = box;
    }
    layout->addLayout(grid);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                             | QDialogButtonBox::Reset,
                                         this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, [this] {
        // Each box that is not at 0 emits its own change, so resetting three moved controls gives
        // three previews, the last one with all five at 0.
        for (QSpinBox *box : m_boxes)
            box->setValue(0);
    });
    layout->addWidget(buttons);
}

EntryCommands::Adjustment frmAdjust::adjustment() const
{
    // The values go in by position, so their order has to match the fields of Adjustment.
    return {m_boxes[Hue]->value(),
            m_boxes[Saturation]->value(),
            m_boxes[Lightness]->value(),
            m_boxes[Brightness]->value(),
            m_boxes[Contrast]->value()};
}

Palette frmAdjust::result() const
{
    return EntryCommands::applied(m_palette, EntryCommands::planAdjust(m_palette, m_indexes, adjustment()));
}
