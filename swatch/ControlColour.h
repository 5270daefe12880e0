#pragma once

#include "tintbox_export.h"

#include <QRect>
#include <QString>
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

private:
    quint32 m_colour = DefaultColour;
    QRect m_shape1;
    QRect m_shape2;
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
TINTBOX_EXPORT QWidget *createControl(const QString &programId, const QVariantMap &properties, QWidget *parent,
                                      QString *error = nullptr);
// How many objects of the library are alive; the library may be unloaded when none is.
TINTBOX_EXPORT int liveObjectCount();
TINTBOX_EXPORT bool canUnloadNow();

} // namespace Tintbox
