#pragma once

#include "TintboxIdentity.h"
#include "tintbox_export.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class ControlColourPrivate;

/**
 * A flat colour swatch with a thin two-tone frame: a one-pixel dark grey outline at the edge
 * (Shape1), a one-pixel white outline just inside it (Shape2), and the colour everywhere else.
 *
 * It has no behaviour of its own: every mouse and keyboard event it receives is passed on to its
 * host as a signal of its own, with arguments by reference so a host may change them. KeyCode is
 * the virtual-key code (Delete 46, Enter 13, A 65), Shift the mask 1 Shift, 2 Ctrl, 4 Alt, Button
 * the mask 1 left, 2 right, 4 middle, KeyAscii the character code, X and Y in the swatch's own
 * pixels.
 *
 * A host that sets KeyCode or KeyAscii to 0 has dealt with the key; otherwise the key goes on to
 * the swatch's parent, so a dialog's Enter and Escape still work while a swatch has the focus.
 * Space is the exception: one the host leaves alone stops at the swatch and clicks it when let go,
 * as Space presses a focused button.
 *
 * Assistive technology sees a button named by accessibleName() (the colour as red, green and blue
 * where the host gave none) and described by its colour.
 */
class TINTBOX_EXPORT ControlColour : public QWidget
{
    Q_OBJECT
    /// The colour as a 32-bit colour value: red + 256 * green + 65536 * blue.
    Q_PROPERTY(quint32 colour READ colour WRITE setColour NOTIFY colourChanged)
    /// The same colour as a QColor, for Designer's colour picker and for Qt code.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
    /// Whether the swatch takes input; a disabled swatch looks the same and raises nothing.
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledState NOTIFY EnabledChanged)

public:
    /// The colour of a new swatch: red 192, green 192, blue 0.
    static constexpr quint32 DefaultColour = 49344;
    /// The width and height of a new swatch in pixels (255 twips at 96 dots per inch).
    static constexpr int DesignSize = 17;

    /// Creates a swatch of the design size in the default colour.
    explicit ControlColour(QWidget *parent = nullptr);
    ~ControlColour() override;

    /// The colour value, red + 256 * green + 65536 * blue.
    quint32 colour() const;
    /// Sets the colour value and tells the host through propertyChanged("Colour"), also when the
    /// value stays the same; colourChanged() and colorChanged() come only when it changes.
    void setColour(quint32 colour);

    /// The colour as a QColor: the red, green and blue bytes of the colour value, opaque.
    QColor color() const;
    /// Sets the colour from a QColor's red, green and blue; its alpha is not kept.
    void setColor(const QColor &color);

    /// The enabled state set on this swatch; a disabled parent leaves it alone.
    bool Enabled() const;
    /// Sets the enabled state and tells the host through propertyChanged("Enabled"), also when the
    /// state stays the same; EnabledChanged() comes only when it changes.
    void setEnabledState(bool enabled);

    /// The outer frame rectangle: the whole swatch.
    QRect shape1() const;
    /// The inner frame rectangle: one pixel inside the outer one.
    QRect shape2() const;

    /**
     * The saved property set: keys "Colour" and "Enabled". Values equal to their defaults are
     * left out.
     */
    QVariantMap writeProperties() const;
    /**
     * Reads a saved property set: "Enabled", then "Colour", matched without regard to case; an
     * absent key gives the default. A value that cannot be read fails the call with a message in
     * *error; the steps before it stay done.
     */
    bool readProperties(const QVariantMap &properties, QString *error = nullptr);

    QSize sizeHint() const override;

signals:
    /// The colour value changed.
    void colourChanged(quint32 colour);
    /// The colour changed, as a QColor.
    void colorChanged(const QColor &color);
    /// The enabled state set on this swatch changed.
    void EnabledChanged(bool enabled);
    /// A property was put: "Colour" or "Enabled". The host's saved set is out of date.
    void propertyChanged(const QString &name);

    /// A mouse button was pressed and released over the swatch, or Space was pressed and released
    /// while it had the focus (after its KeyUp), or an assistive tool pressed it.
    void Click();
    /// A mouse button was pressed and released twice over the swatch.
    void DblClick();
    /// A key was pressed while the swatch had the focus.
    void KeyDown(short &KeyCode, short &Shift);
    /// A key that types a character was pressed.
    void KeyPress(short &KeyAscii);
    /// A key was released while the swatch had the focus.
    void KeyUp(short &KeyCode, short &Shift);
    /// A mouse button was pressed over the swatch.
    void MouseDown(short &Button, short &Shift, float &X, float &Y);
    /// The mouse moved over the swatch.
    void MouseMove(short &Button, short &Shift, float &X, float &Y);
    /// A mouse button was released.
    void MouseUp(short &Button, short &Shift, float &X, float &Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class ControlColourPrivate;
    std::unique_ptr<ControlColourPrivate> const d;
};

/// Creation and late-bound access, for hosts that create swatches by name from a stored layout.
namespace Tintbox {

/// Creates a control by program id or class id; nullptr and a message in *error for an unknown id.
TINTBOX_EXPORT QWidget *createControl(const QString &programId, QWidget *parent, QString *error = nullptr);
/// Creates a control by program id or class id and reads its saved property set; nullptr and a
/// message in *error when the id is unknown or the set cannot be read.
TINTBOX_EXPORT QWidget *createControl(const QString &programId,
                                      const QVariantMap &properties,
                                      QWidget *parent,
                                      QString *error = nullptr);
/// How many objects of the library are alive.
TINTBOX_EXPORT int liveObjectCount();
/// Whether the library may be unloaded: no object of it is alive.
TINTBOX_EXPORT bool canUnloadNow();

/// Reads a property by member id from a host that holds the control only as a QObject. Fails,
/// with a message in *error, for an unknown id or an object that is no ControlColour.
TINTBOX_EXPORT QVariant readProperty(const QObject *control, quint32 memberId, QString *error = nullptr);
/// Writes a property by member id. Fails as readProperty() does, and for a value that cannot be
/// read as the property's type.
TINTBOX_EXPORT bool writeProperty(QObject *control,
                                  quint32 memberId,
                                  const QVariant &value,
                                  QString *error = nullptr);

} // namespace Tintbox
