#pragma once

#include "tintbox_export.h"

#include <QtGlobal>

/**
 * @file
 * The identity of the Tintbox library as hosts record it in their stored layouts: the registered
 * names, the fixed identifiers, and the member ids and descriptions of the ControlColour class.
 */

namespace Tintbox {

/// The type library's registered name and description, as stored layouts record them.
inline constexpr const char *LibraryName = "Swatchkit";
inline constexpr const char *LibraryDescription = "Swatchkit";
/// The type library's version.
inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;
/// The program id by which a host creates a ControlColour from a stored layout.
inline constexpr const char *ProgramId = "Swatchkit.ControlColour";

/// Fixed identifiers, as a host records them in its stored layouts. A control may also be created
/// by ClassId in place of ProgramId.
inline constexpr const char *LibraryId = "{ccbc0dc2-f148-43c6-867f-a0bf511e0ece}";
inline constexpr const char *ClassId = "{f847f602-213e-4621-8cd4-2b658864df94}";
inline constexpr const char *DefaultInterfaceId = "{a246a2dc-aaac-4949-8996-5371080c361f}";
inline constexpr const char *EventInterfaceId = "{c7e47a80-737f-4a2c-8e4e-82c75a2b7af0}";
inline constexpr const char *ClassName = "ControlColour";
inline constexpr const char *DefaultInterfaceName = "_ControlColour";
inline constexpr const char *EventInterfaceName = "__ControlColour";

/// Member id of the colour property.
inline constexpr quint32 ColourMemberId = 0x68030000;
/// Member id of the Enabled property.
inline constexpr quint32 EnabledMemberId = 0x68030001;
/// Member ids of the events, in the order of the event interface.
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

/// One member of the control as a host sees it.
struct MemberInfo
{
    quint32 id;            ///< the member id
    const char *name;      ///< for a property the Qt property name, for an event the signal name
    const char *signature; ///< for an event the normalised signal signature, for QMetaObject::indexOfSignal()
    const char *description; ///< the description string a host's object browser shows
};

/// The properties of the default interface, in order.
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

/// The events of the event interface, in order; every argument is passed by reference.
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

/// The property with the given member id, or nullptr when there is none.
TINTBOX_EXPORT const MemberInfo *findProperty(quint32 memberId);
/// The event with the given member id, or nullptr when there is none.
TINTBOX_EXPORT const MemberInfo *findEvent(quint32 memberId);

} // namespace Tintbox
