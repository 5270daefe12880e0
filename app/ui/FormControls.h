#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QAbstractButton;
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

// A check or option button that shows only its mark: its caption is not meant to be seen.
void showMarkOnly(QAbstractButton *button);

// The places in twips are right for the font the window was drawn in. Where a text needs more room
// in the window's font, its control grows to fit, the controls right of it and below it move on by
// as much, and the frames around it and the window grow to hold them. Where every text fits, nothing
// moves. Called once the window's controls are made.
void fitTexts(QWidget *window);

} // namespace FormControls
