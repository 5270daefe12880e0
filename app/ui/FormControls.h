#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The controls the fixed-layout windows (Replace, Edit Tribe Colours, About) place at positions
// given in twips, made the same way in each.
namespace FormControls {

// A frame with its caption on its top line, so controls placed at the frame's top lie inside it.
QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry);

// A label of fixed place; text aligned to the top.
QLabel *label(QWidget *parent,
              const QString &text,
              const QRect &geometry,
              Qt::Alignment alignment = Qt::AlignLeft,
              const QString &name = QString());

// A push button that Return presses only when it is made the window's default button itself.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry);

// Gives the widget a text colour of its own; its other colours still follow its parent.
void setTextColour(QWidget *widget, const QColor &colour);

} // namespace FormControls
