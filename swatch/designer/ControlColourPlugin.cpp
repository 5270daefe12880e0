/*
 * Describes the swatch to Qt Designer and creates instances of it. Designer reads the texts, the
 * icon and the form snippet to fill its widget box, then calls the factory method for each swatch
 * it needs. The class name appears in both the name and the snippet, and the two have to agree.
 */
#include "ControlColourPlugin.h"

#include "ControlColour.h"

#include <QPainter>
#include <QPixmap>

ControlColourPlugin::ControlColourPlugin(QObject *parent)
    : QObject(parent)
{}

QString ControlColourPlugin::name() const
{
    return QStringLiteral("ControlColour");
}

QString ControlColourPlugin::group() const
{
    return QStringLiteral("Tintbox");
}

QString ControlColourPlugin::toolTip() const
{
    return QStringLiteral("Colour swatch");
}

QString ControlColourPlugin::whatsThis() const
{
    return QStringLiteral(
        "A flat colour swatch with a thin two-tone frame. Set its colour as red + 256 x green "
        "+ 65536 x blue; it passes its mouse and keyboard events on as signals.");
}

// Goes into the include directive of code generated from a form, so it must resolve on the include
// path of the projects using the swatch.
QString ControlColourPlugin::includeFile() const
{
    return QStringLiteral("ControlColour.h");
}

QIcon ControlColourPlugin::icon() const
{
    return QIcon(toolboxPicture());
}

bool ControlColourPlugin::isContainer() const
{
    return false;
}

QWidget *ControlColourPlugin::createWidget(QWidget *parent)
{
    return new ControlColour(parent);
}

bool ControlColourPlugin::isInitialized() const
{
    return m_initialized;
}

void ControlColourPlugin::initialize(QDesignerFormEditorInterface *)
{
    m_initialized = true;
}

// Both %1 markers are filled by the one arg() call, giving a 17 x 17 geometry.
QString ControlColourPlugin::domXml() const
{
    // A newly placed swatch takes the design size.
    return QStringLiteral(R"(<ui language="c++">
  <widget class="ControlColour" name="controlColour">
    <property name="geometry">
      <rect><x>0</x><y>0</y><width>%1</width><height>%1</height></rect>
    </property>
  </widget>
</ui>
)")
        .arg(ControlColour::DesignSize);
}

QPixmap ControlColourPlugin::toolboxPicture()
{
    // Opaque, like a 24-bit bitmap: the two-tone frame around three bands of colour.
    QPixmap picture(16, 15);
    // Fills the whole picture first; the later rectangles leave one pixel of it showing as the
    // outer frame. The bands cover rows 2 to 5, 6 to 8 and 9 to 12, inside a white line at rows 1
    // and 13.
    picture.fill(QColor(88, 88, 90));
    QPainter painter(&picture);
    painter.fillRect(QRect(1, 1, 14, 13), Qt::white);
    painter.fillRect(QRect(2, 2, 12, 4), QColor(192, 192, 0));
    painter.fillRect(QRect(2, 6, 12, 3), QColor(192, 32, 32));
    painter.fillRect(QRect(2, 9, 12, 4), QColor(32, 64, 192));
    return picture;
}
