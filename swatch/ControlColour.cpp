#include "ControlColour.h"

#include "EventCodes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUuid>

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

namespace {

std::atomic<int> s_liveObjects{0};

const QColor OuterLineColour(88, 88, 90);
const QColor InnerLineColour(255, 255, 255);

// The Resize rule: the outer frame fills the control, the inner one sits one pixel inside it.
QRect outerFrame(const QSize &size)
{
    return QRect(0, 0, size.width(), size.height());
}

QRect innerFrame(const QSize &size)
{
    return QRect(1, 1, std::max(0, size.width() - 2), std::max(0, size.height() - 2));
}

QColor displayColour(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// A one-pixel unfilled rectangle covering exactly the pixels of r's edge. Filled strips, not a
// pen, so the result does not depend on the painter's stroking rules.
void drawOutline(QPainter &painter, const QRect &r, const QColor &colour)
{
    if (r.isEmpty())
        return;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

bool isTextType(int typeId)
{
    return typeId == QMetaType::QString || typeId == QMetaType::QByteArray;
}

std::optional<bool> toBoolean(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool)
        return value.toBool();
    if (isIntegerType(type))
        return type == QMetaType::ULongLong ? value.toULongLong() != 0 : value.toLongLong() != 0;
    if (isFloatType(type)) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return d != 0.0;
    }
    if (isTextType(type)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d))
            return d != 0.0;
    }
    return std::nullopt;
}

// Colours are 32-bit: the unsigned range and, as hosts that store signed 32-bit numbers write
// them, the negative range, which maps to the same bits.
std::optional<quint32> fromWideInteger(qint64 n)
{
    if (n < std::numeric_limits<qint32>::min() || n > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return quint32(n & 0xFFFFFFFF);
}

std::optional<quint32> fromDouble(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    // To the nearest integer, a half to the even one, as every number rule of the system.
    const double rounded = std::nearbyint(d);
    if (rounded < double(std::numeric_limits<qint32>::min())
        || rounded > double(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return fromWideInteger(qint64(rounded));
}

std::optional<quint32> toColourValue(const QVariant &value)
{
    const int type = value.typeId();
    if (isIntegerType(type)) {
        if (type == QMetaType::ULongLong || type == QMetaType::ULong) {
            const qulonglong n = value.toULongLong();
            if (n > std::numeric_limits<quint32>::max())
                return std::nullopt;
            return quint32(n);
        }
        return fromWideInteger(value.toLongLong());
    }
    if (isFloatType(type))
        return fromDouble(value.toDouble());
    if (isTextType(type)) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok, 10);
        if (ok)
            return fromWideInteger(n);
        const double d = text.toDouble(&ok);
        if (ok)
            return fromDouble(d);
    }
    return std::nullopt;
}

QString describe(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("an empty value");
    if (isTextType(value.typeId()))
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    QString text = value.toString();
    if (!text.isEmpty())
        return text;
    return QStringLiteral("a value of type %1").arg(QLatin1String(value.typeName()));
}

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

QString unreadableSaved(const char *key, const char *type, const QVariant &value)
{
    return QStringLiteral("The saved value of \"%1\" cannot be read as %2: %3.")
        .arg(QLatin1String(key), QLatin1String(type), describe(value));
}

// Keys match without regard to case; an exact match wins over other spellings.
const QVariant *findKey(const QVariantMap &properties, const QString &key)
{
    const auto exact = properties.constFind(key);
    if (exact != properties.constEnd())
        return &exact.value();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return &it.value();
    }
    return nullptr;
}

short toShort(int value)
{
    return static_cast<short>(value);
}

// How assistive technology reads a colour value.
QString spokenColour(quint32 value)
{
    const QColor c = displayColour(value);
    return QCoreApplication::translate("ControlColour", "Red %1, green %2, blue %3")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue());
}

// To assistive technology a swatch is a button: pressing it raises Click, as a mouse click does.
// A host names it by its place; without a name it is read by its colour.
class AccessibleSwatch : public QAccessibleWidget
{
public:
    explicit AccessibleSwatch(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {}

    QString text(QAccessible::Text t) const override
    {
        const auto *swatch = static_cast<const ControlColour *>(widget());
        switch (t) {
        case QAccessible::Name:
            return swatch->accessibleName().isEmpty() ? spokenColour(swatch->colour())
                                                      : swatch->accessibleName();
        case QAccessible::Description:
            return swatch->accessibleDescription().isEmpty() ? spokenColour(swatch->colour())
                                                             : swatch->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &actionName) override
    {
        auto *swatch = static_cast<ControlColour *>(widget());
        if (actionName == pressAction() && swatch->isEnabled())
            emit swatch->Click();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *swatchAccessibility(const QString &className, QObject *object)
{
    if (className == QLatin1String("ControlColour") && object && object->isWidgetType())
        return new AccessibleSwatch(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

class ControlColourPrivate
{
public:
    explicit ControlColourPrivate(ControlColour *control)
        : q(control)
    {}

    // Reports a change of the enabled state set on the swatch, once.
    void reportEnabledState();

    ControlColour *const q;
    quint32 colour = ControlColour::DefaultColour;
    // The state last reported through EnabledChanged: set here, not inherited from a parent.
    bool enabled = true;
    // Inside setEnabledState(), which tells the host once at its end.
    bool inPut = false;
    // Buttons pressed on this control and not yet released; a Click needs all of them up.
    Qt::MouseButtons pressedButtons;
    // The press of a double click comes as DblClick alone; its release raises MouseUp, not Click.
    bool inDoubleClick = false;
    // Space went down on this swatch and the host left it alone: letting it go clicks.
    bool spaceDown = false;
};

void ControlColourPrivate::reportEnabledState()
{
    const bool now = q->Enabled();
    if (now == enabled)
        return;
    enabled = now;
    emit q->EnabledChanged(enabled);
    if (!inPut)
        emit q->propertyChanged(QStringLiteral("Enabled"));
}

ControlColour::ControlColour(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ControlColourPrivate>(this))
{
    ++s_liveObjects;
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(swatchAccessibility);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // MouseMove is raised whenever the pointer moves over the swatch, not only while dragging.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(DesignSize, DesignSize);
}

ControlColour::~ControlColour()
{
    --s_liveObjects;
}

quint32 ControlColour::colour() const
{
    return d->colour;
}

void ControlColour::setColour(quint32 colour)
{
    if (colour != d->colour) {
        const QColor before = color();
        d->colour = colour;
        update();
        if (QAccessible::isActive()) {
            QAccessibleEvent described(this, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&described);
            if (accessibleName().isEmpty()) {
                QAccessibleEvent named(this, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&named);
            }
        }
        emit colourChanged(d->colour);
        if (color() != before)
            emit colorChanged(color());
    }
    // Every put tells the host that its saved set is out of date, also one that keeps the value.
    emit propertyChanged(QStringLiteral("Colour"));
}

QColor ControlColour::color() const
{
    return displayColour(d->colour);
}

void ControlColour::setColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    setColour(quint32(rgb.red()) + 256u * quint32(rgb.green()) + 65536u * quint32(rgb.blue()));
}

bool ControlColour::Enabled() const
{
    // The state set on this control: a disabled parent leaves it alone.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void ControlColour::setEnabledState(bool enabled)
{
    d->inPut = true;
    setEnabled(enabled);
    // Under a disabled parent Qt sends no change event, yet the state set here did change.
    d->reportEnabledState();
    d->inPut = false;
    // Every put tells the host that its saved set is out of date, also one that keeps the value.
    emit propertyChanged(QStringLiteral("Enabled"));
}

QRect ControlColour::shape1() const
{
    // The Resize rule, from the size itself: the outer frame fills the control.
    return outerFrame(size());
}

QRect ControlColour::shape2() const
{
    return innerFrame(size());
}

QVariantMap ControlColour::writeProperties() const
{
    QVariantMap properties;
    if (!Enabled())
        properties.insert(QStringLiteral("Enabled"), false);
    if (d->colour != DefaultColour)
        properties.insert(QStringLiteral("Colour"), d->colour);
    return properties;
}

bool ControlColour::readProperties(const QVariantMap &properties, QString *error)
{
    bool enabled = true;
    if (const QVariant *value = findKey(properties, QStringLiteral("Enabled"))) {
        const std::optional<bool> b = toBoolean(*value);
        if (!b) {
            setError(error, unreadableSaved("Enabled", "a Boolean", *value));
            return false;
        }
        enabled = *b;
    }
    setEnabledState(enabled);

    quint32 colour = DefaultColour;
    if (const QVariant *value = findKey(properties, QStringLiteral("Colour"))) {
        const std::optional<quint32> c = toColourValue(*value);
        if (!c) {
            setError(error, unreadableSaved("Colour", "a 32-bit integer", *value));
            return false;
        }
        colour = *c;
    }
    setColour(colour);
    return true;
}

QSize ControlColour::sizeHint() const
{
    return QSize(DesignSize, DesignSize);
}

void ControlColour::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), displayColour(d->colour));
    drawOutline(painter, shape1(), OuterLineColour);
    drawOutline(painter, shape2(), InnerLineColour);
    // Keyboard focus shows as a dotted ring of black on white inside the frame, readable on any
    // colour. Without it, or reached by the mouse, the swatch looks as it always does.
    const QRect ring = rect().adjusted(3, 3, -3, -3);
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange) && !ring.isEmpty()) {
        drawOutline(painter, ring, Qt::white);
        for (int x = ring.left(); x <= ring.right(); ++x)
            for (int y : {ring.top(), ring.bottom()})
                if ((x + y) % 2 == 0)
                    painter.fillRect(x, y, 1, 1, Qt::black);
        for (int y = ring.top() + 1; y < ring.bottom(); ++y)
            for (int x : {ring.left(), ring.right()})
                if ((x + y) % 2 == 0)
                    painter.fillRect(x, y, 1, 1, Qt::black);
    }
}

void ControlColour::mousePressEvent(QMouseEvent *event)
{
    d->pressedButtons |= event->button();
    d->inDoubleClick = false;
    short button = toShort(Tintbox::buttonMask(event->button()));
    short shift = toShort(Tintbox::shiftMask(event->modifiers()));
    float x = float(event->position().x());
    float y = float(event->position().y());
    emit MouseDown(button, shift, x, y);
    event->accept();
}

void ControlColour::mouseMoveEvent(QMouseEvent *event)
{
    short button = toShort(Tintbox::buttonMask(event->buttons()));
    short shift = toShort(Tintbox::shiftMask(event->modifiers()));
    float x = float(event->position().x());
    float y = float(event->position().y());
    emit MouseMove(button, shift, x, y);
    event->accept();
}

void ControlColour::mouseReleaseEvent(QMouseEvent *event)
{
    const bool pressedHere = d->pressedButtons.testFlag(event->button());
    d->pressedButtons &= ~Qt::MouseButtons(event->button());
    // Only the last button of a press on this swatch, let go over it, makes a click.
    const bool click = pressedHere && d->pressedButtons == Qt::NoButton && !d->inDoubleClick
                       && rect().contains(event->position().toPoint());
    if (d->pressedButtons == Qt::NoButton)
        d->inDoubleClick = false;

    short button = toShort(Tintbox::buttonMask(event->button()));
    short shift = toShort(Tintbox::shiftMask(event->modifiers()));
    float x = float(event->position().x());
    float y = float(event->position().y());
    emit MouseUp(button, shift, x, y);
    event->accept();
    if (click)
        emit Click();
}

void ControlColour::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double click as this event alone; its release follows.
    d->pressedButtons |= event->button();
    d->inDoubleClick = true;
    emit DblClick();
    event->accept();
}

void ControlColour::keyPressEvent(QKeyEvent *event)
{
    // A host that sets KeyCode or KeyAscii to 0 has dealt with the key; otherwise it goes on to
    // the parent, so a dialog's Enter and Escape still work while a swatch has the focus.
    bool handled = false;
    const int code = Tintbox::virtualKeyCode(event);
    if (code != 0) {
        short keyCode = toShort(code);
        short shift = toShort(Tintbox::shiftMask(event->modifiers()));
        emit KeyDown(keyCode, shift);
        handled = keyCode == 0;
    }
    if (const int ascii = Tintbox::characterCode(event)) {
        short keyAscii = toShort(ascii);
        emit KeyPress(keyAscii);
        handled = handled || keyAscii == 0;
    }
    // Space left to the swatch presses it, as it presses a focused button; the click comes on
    // release, so a held key clicks once and moving away before letting go clicks nothing.
    if (event->key() == Qt::Key_Space && !handled) {
        if (!event->isAutoRepeat())
            d->spaceDown = true;
        handled = true;
    }
    event->setAccepted(handled);
}

void ControlColour::keyReleaseEvent(QKeyEvent *event)
{
    // A held key repeats KeyDown and KeyPress; KeyUp comes once, when it is let go.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    bool handled = false;
    const int code = Tintbox::virtualKeyCode(event);
    if (code != 0) {
        short keyCode = toShort(code);
        short shift = toShort(Tintbox::shiftMask(event->modifiers()));
        emit KeyUp(keyCode, shift);
        handled = keyCode == 0;
    }
    if (event->key() == Qt::Key_Space && d->spaceDown) {
        d->spaceDown = false;
        if (!handled)
            emit Click();
        handled = true;
    }
    event->setAccepted(handled);
}

void ControlColour::focusOutEvent(QFocusEvent *event)
{
    // Space let go elsewhere is no click here; a context menu is not leaving.
    if (event->reason() != Qt::PopupFocusReason)
        d->spaceDown = false;
    QWidget::focusOutEvent(event);
}

void ControlColour::changeEvent(QEvent *event)
{
    // Also when a host calls QWidget::setEnabled() directly.
    if (event->type() == QEvent::EnabledChange)
        d->reportEnabledState();
    QWidget::changeEvent(event);
}

namespace Tintbox {

namespace {

bool isControlColourId(const QString &id)
{
    const QString trimmed = id.trimmed();
    if (trimmed.compare(QLatin1String(ProgramId), Qt::CaseInsensitive) == 0)
        return true;
    const QUuid uuid = QUuid::fromString(trimmed);
    return !uuid.isNull() && uuid == QUuid::fromString(QLatin1String(ClassId));
}

} // namespace

QWidget *createControl(const QString &programId, QWidget *parent, QString *error)
{
    if (!isControlColourId(programId)) {
        setError(error,
                 QStringLiteral("No control is registered as \"%1\": this library creates only \"%2\".")
                     .arg(programId, QLatin1String(ProgramId)));
        return nullptr;
    }
    return new ControlColour(parent);
}

QWidget *createControl(const QString &programId,
                       const QVariantMap &properties,
                       QWidget *parent,
                       QString *error)
{
    QWidget *widget = createControl(programId, parent, error);
    if (!widget)
        return nullptr;
    if (!static_cast<ControlColour *>(widget)->readProperties(properties, error)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

int liveObjectCount()
{
    return s_liveObjects.load();
}

bool canUnloadNow()
{
    return liveObjectCount() == 0;
}

const MemberInfo *findProperty(quint32 memberId)
{
    for (const MemberInfo &member : Properties) {
        if (member.id == memberId)
            return &member;
    }
    return nullptr;
}

const MemberInfo *findEvent(quint32 memberId)
{
    for (const MemberInfo &member : Events) {
        if (member.id == memberId)
            return &member;
    }
    return nullptr;
}

namespace {

QString noSuchProperty(quint32 memberId)
{
    return QStringLiteral("ControlColour has no property with member id 0x%1.")
        .arg(memberId, 8, 16, QLatin1Char('0'));
}

QString notAControl()
{
    return QStringLiteral("The object is not a ControlColour.");
}

} // namespace

QVariant readProperty(const QObject *control, quint32 memberId, QString *error)
{
    const auto *swatch = qobject_cast<const ControlColour *>(control);
    if (!swatch) {
        setError(error, notAControl());
        return {};
    }
    switch (memberId) {
    case ColourMemberId:
        return QVariant::fromValue(swatch->colour());
    case EnabledMemberId:
        return swatch->Enabled();
    default:
        setError(error, noSuchProperty(memberId));
        return {};
    }
}

bool writeProperty(QObject *control, quint32 memberId, const QVariant &value, QString *error)
{
    auto *swatch = qobject_cast<ControlColour *>(control);
    if (!swatch) {
        setError(error, notAControl());
        return false;
    }
    switch (memberId) {
    case ColourMemberId: {
        const std::optional<quint32> c = toColourValue(value);
        if (!c) {
            setError(error,
                     QStringLiteral("colour cannot be set to %1: it is not a 32-bit integer.")
                         .arg(describe(value)));
            return false;
        }
        swatch->setColour(*c);
        return true;
    }
    case EnabledMemberId: {
        const std::optional<bool> b = toBoolean(value);
        if (!b) {
            setError(error,
                     QStringLiteral("Enabled cannot be set to %1: it is not a Boolean.").arg(describe(value)));
            return false;
        }
        swatch->setEnabledState(*b);
        return true;
    }
    default:
        setError(error, noSuchProperty(memberId));
        return false;
    }
}

} // namespace Tintbox
