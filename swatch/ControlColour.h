#pragma once

#include "tintbox_export.h"

#include <QRect>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>

// A flat colour swatch with a thin two-tone frame: a one-pixel dark grey outline at the edge
// (Shape1), a one-pixel white outline just inside it (Shape2), and the colour everywhere else.
// It has no behaviour of its own: every mouse and keyboard event it receives is passed on to its
// host as a signal of its own, with arguments by reference so a host may change them.
//
// Argument values: KeyCode is the virtual-key code (Delete 46, Enter 13, A 65), Shift the mask
// 1 Shift, 2 Ctrl, 4 Alt, Button the mask 1 left, 2 right, 4 middle, KeyAscii the character code,
// X and Y in the swatch's own pixels.
class TINTBOX_EXPORT ControlColour : public QWidget
{
    Q_OBJECT
    // A 32-bit colour value: red + 256 * green + 65536 * blue.
    Q_PROPERTY(quint32 colour READ colour WRITE setColour NOTIFY colourChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledState NOTIFY EnabledChanged)

public:
    static constexpr quint32 DefaultColour = 49344; // red 192, green 192, blue 0
    static constexpr int DesignSize = 17;           // pixels, 255 twips

    explicit ControlColour(QWidget *parent = nullptr);
    ~ControlColour() override;

    quint32 colour() const;
    void setColour(quint32 colour);

    bool Enabled() const;
    void setEnabledState(bool enabled);

    // The frame rectangles as they stand after the last resize.
    QRect shape1() const;
    QRect shape2() const;

    // The saved property set: keys "Colour" and "Enabled", matched without regard to case; values
    // equal to their defaults are left out on writing and assumed when absent on reading. A value
    // that cannot be read fails the call with a message in *error; the steps before it stay done.
    QVariantMap writeProperties() const;
    bool readProperties(const QVariantMap &properties, QString *error = nullptr);

    QSize sizeHint() const override;

signals:
    void colourChanged(quint32 colour);
    void EnabledChanged(bool enabled);
    // "Colour" or "Enabled": the saved set is out of date.
    void propertyChanged(const QString &name);

    void Click();
    void DblClick();
    void KeyDown(short &KeyCode, short &Shift);
    void KeyPress(short &KeyAscii);
    void KeyUp(short &KeyCode, short &Shift);
    void MouseDown(short &Button, short &Shift, float &X, float &Y);
    void MouseMove(short &Button, short &Shift, float &X, float &Y);
    void MouseUp(short &Button, short &Shift, float &X, float &Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void reportEnabledState();

    quint32 m_colour = DefaultColour;
    QRect m_shape1;
    QRect m_shape2;
    // The state last reported through EnabledChanged: set here, not inherited from a parent.
    bool m_enabled = true;
    // Inside setEnabledState(), which notifies the host once at its end.
    bool m_inPut = false;
    // Buttons pressed on this control and not yet released; a Click needs all of them up.
    Qt::MouseButtons m_pressedButtons;
    // The press of a double click comes as DblClick alone; its release raises MouseUp, not Click.
    bool m_inDoubleClick = false;
};

// Identity and creation, for hosts that create swatches by name from a stored layout.
namespace Tintbox {

inline constexpr const char *LibraryName = "Swatchkit";
inline constexpr const char *LibraryDescription = "Swatchkit";
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;
inline constexpr const char *ProgramId = "Swatchkit.ControlColour";

// Creates a control by program id; nullptr and a message in *error for an unknown id.
TINTBOX_EXPORT QWidget *createControl(const QString &programId, QWidget *parent, QString *error = nullptr);
// Creates a control by program id and reads its saved property set; nullptr and a message in
// *error when the id is unknown or the set cannot be read.
TINTBOX_EXPORT QWidget *createControl(const QString &programId,
                                      const QVariantMap &properties,
                                      QWidget *parent,
                                      QString *error = nullptr);
// How many objects of the library are alive; the library may be unloaded when none is.
TINTBOX_EXPORT int liveObjectCount();
TINTBOX_EXPORT bool canUnloadNow();

// Fixed identifiers, as a host records them in its stored layouts. A control may also be created
// by ClassId in place of ProgramId.
inline constexpr const char *LibraryId = "{ccbc0dc2-f148-43c6-867f-a0bf511e0ece}";
inline constexpr const char *ClassId = "{f847f602-213e-4621-8cd4-2b658864df94}";
inline constexpr const char *DefaultInterfaceId = "{a246a2dc-aaac-4949-8996-5371080c361f}";
inline constexpr const char *EventInterfaceId = "{c7e47a80-737f-4a2c-8e4e-82c75a2b7af0}";
inline constexpr const char *ClassName = "ControlColour";
inline constexpr const char *DefaultInterfaceName = "_ControlColour";
inline constexpr const char *EventInterfaceName = "__ControlColour";

// Member ids of the properties and events.
inline constexpr quint32 ColourMemberId = 0x68030000;
inline constexpr quint32 EnabledMemberId = 0x68030001;
enum EventId : quint32 {
    ClickEventId = 1,
    DblClickEventId = 2,
    KeyDownEventId = 3,
    KeyPressEventId = 4,
    KeyUpEventId = 5,
    MouseDownEventId = 6,
    MouseMoveEventId = 7,
    MouseUpEventId = 8,
};

// One member of the control as a host sees it. For a property, name is the Qt property name; for
// an event, signature is the normalised signal signature, ready for QMetaObject::indexOfSignal().
struct MemberInfo
{
    quint32 id;
    const char *name;
    const char *signature;
    const char *description;
};

// The properties of the default interface, in order.
inline constexpr MemberInfo Properties[] = {
    {EnabledMemberId,
     "Enabled",
     "Enabled",
     "Returns/sets a value that determines whether an object can respond to user-generated events."},
    {ColourMemberId,
     "colour",
     "colour",
     "Returns/sets the background color used to display text and graphics in an object."},
};

// The events of the event interface, in order; every argument is passed by reference.
inline constexpr MemberInfo Events[] = {
    {ClickEventId,
     "Click",
     "Click()",
     "Occurs when the user presses and then releases a mouse button over an object."},
    {DblClickEventId,
     "DblClick",
     "DblClick()",
     "Occurs when the user presses and releases a mouse button and then presses and releases it again over "
     "an object."},
    {KeyDownEventId,
     "KeyDown",
     "KeyDown(short&,short&)",
     "Occurs when the user presses a key while an object has the focus."},
    {KeyPressEventId, "KeyPress", "KeyPress(short&)", "Occurs when the user presses and releases an ANSI key."},
    {KeyUpEventId,
     "KeyUp",
     "KeyUp(short&,short&)",
     "Occurs when the user releases a key while an object has the focus."},
    {MouseDownEventId,
     "MouseDown",
     "MouseDown(short&,short&,float&,float&)",
     "Occurs when the user presses the mouse button while an object has the focus."},
    {MouseMoveEventId,
     "MouseMove",
     "MouseMove(short&,short&,float&,float&)",
     "Occurs when the user moves the mouse."},
    {MouseUpEventId,
     "MouseUp",
     "MouseUp(short&,short&,float&,float&)",
     "Occurs when the user releases the mouse button while an object has the focus."},
};

// The property or event with the given member id, nullptr when there is none.
TINTBOX_EXPORT const MemberInfo *findProperty(quint32 memberId);
TINTBOX_EXPORT const MemberInfo *findEvent(quint32 memberId);

// Late-bound property access by member id, for hosts that hold a control only as a QWidget.
// Reading fails for an unknown id or an object that is no ControlColour; writing fails as well for
// a value that cannot be read as the property's type. The message goes to *error.
TINTBOX_EXPORT QVariant readProperty(const QObject *control, quint32 memberId, QString *error = nullptr);
TINTBOX_EXPORT bool writeProperty(QObject *control,
                                  quint32 memberId,
                                  const QVariant &value,
                                  QString *error = nullptr);

} // namespace Tintbox
