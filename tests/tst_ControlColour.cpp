/*
 * Checks a colour swatch widget from outside: its saved property set, frames and pixels, input
 * events, accessibility, and the Tintbox functions that create it by id and reach its properties
 * by member id. Tests with many cases take rows from a slot of the same name ending in _data,
 * fetched by column name. Input tests attach an EventLog, drive the swatch with QTest calls or
 * hand-built events, and compare the recorded lines in order. A KeyCatcher as parent shows which
 * keys the swatch let through. The process-wide count of live swatches is shared by the tests, so
 * one that outlives its test would upset liveObjectCount.
 */
#include "ControlColour.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Red sits in the low byte and green in the next one: 192 + 256 * 192 = 49344.
constexpr quint32 DefaultColourValue = 49344; // red 192, green 192, blue 0
// The two one-pixel frames expected around the fill. qRgb sets the alpha byte to 255, so pixels
// compared with these must have their alpha forced to 255 too.
const QRgb Outer = qRgb(88, 88, 90);
const QRgb Inner = qRgb(255, 255, 255);

// Unpacks a colour from low byte to high as red, green, blue, the reverse of QRgb's order:
// 0xFF0000 becomes pure blue. Bits above the lowest 24 are dropped.
QRgb fillOf(quint32 colour)
{
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

QString number(float value)
{
    return QString::number(double(value));
}

// Records the swatch's events as the host receives them, one line each.
class EventLog : public QObject
{
public:
    // The log is the context object of every connection, so they end when it is destroyed. Qt runs
    // slots in the order they were connected: a log built after a host's slots records the
    // arguments as those slots left them.
    explicit EventLog(ControlColour *swatch)
    {
        connect(swatch, &ControlColour::Click, this, [this] { lines << QStringLiteral("Click"); });
        connect(swatch, &ControlColour::DblClick, this, [this] { lines << QStringLiteral("DblClick"); });
        connect(swatch, &ControlColour::KeyDown, this, [this](short &keyCode, short &shift) {
            lines << QStringLiteral("KeyDown %1 %2").arg(keyCode).arg(shift);
        });
        connect(swatch, &ControlColour::KeyPress, this, [this](short &keyAscii) {
            lines << QStringLiteral("KeyPress %1").arg(keyAscii);
        });
        connect(swatch, &ControlColour::KeyUp, this, [this](short &keyCode, short &shift) {
            lines << QStringLiteral("KeyUp %1 %2").arg(keyCode).arg(shift);
        });
        connect(swatch, &ControlColour::MouseDown, this, [this](short &b, short &s, float &x, float &y) {
            // The last call fills %3 and %4 in one pass.
            lines << QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(number(x), number(y));
        });
        connect(swatch, &ControlColour::MouseMove, this, [this](short &b, short &s, float &x, float &y) {
            lines << QStringLiteral("MouseMove %1 %2 %3 %4").arg(b).arg(s).arg(number(x), number(y));
        });
        connect(swatch, &ControlColour::MouseUp, this, [this](short &b, short &s, float &x, float &y) {
            lines << QStringLiteral("MouseUp %1 %2 %3 %4").arg(b).arg(s).arg(number(x), number(y));
        });
    }

    QStringList lines;
};

// A parent that notes the keys its child swatch passed on.
class KeyCatcher : public QWidget
{
public:
    // Qt key codes, not the codes the swatch reports: Enter is Qt::Key_Return here but 13 in
    // KeyDown. Presses alone are noted; releases leave no trace.
    QList<int> pressed;

protected:
    // Qt offers a key event to the parent when the child leaves it ignored, so an entry here means
    // the swatch did not consume the press. Accepting it stops it from travelling further up.
    void keyPressEvent(QKeyEvent *event) override
    {
        pressed << event->key();
        event->accept();
    }
};

// Delivers one event straight to the widget and returns once it is handled. "button" is the one
// that caused the event, none for a move; "buttons" are those down after it, so a release leaves
// out its own button but names others still held.
void sendMouse(QWidget *w,
               QEvent::Type type,
               Qt::MouseButton button,
               Qt::MouseButtons buttons,
               QPointF pos,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and builds a new row set from the
// matching _data slot first. A test must destroy its swatches before it returns, which is why they
// live on the stack, in a smart pointer, or under a parent that does.
class tst_ControlColour : public QObject
{
    Q_OBJECT

private slots:
    void newSwatchHasDefaults();
    void everyPutNotifiesTheHost_data();
    void everyPutNotifiesTheHost();
    void qtSettersNotifyOnChange();
    void colorProperty_data();
    void colorProperty();
    void stateIsBehindOnePointer();
    void enabledIsTheStateSetOnTheSwatch();

    void writeProperties_data();
    void writeProperties();
    void readProperties_data();
    void readProperties();
    void savedSetSurvivesJson();

    void resizeRule_data();
    void resizeRule();
    void renderedPixels_data();
    void renderedPixels();
    void disabledLooksTheSame();
    void keyboardFocusShowsARing();

    void mouseEvents_data();
    void mouseEvents();
    void doubleClickSequence();
    void moveReportsButtonsHeld();
    void keyEvents_data();
    void keyEvents();
    void heldKeyRaisesKeyUpOnce();
    void argumentsPassByReference();
    void hostZeroingAKeyConsumesIt();
    void disabledSwatchRaisesNothing();
    void spaceClicksOnRelease_data();
    void spaceClicksOnRelease();
    void spaceStopsAtTheSwatch();
    void assistiveTechnologySeesAButton();

    void identifiersAreFixedAndDistinct();
    void factoryByProgramId_data();
    void factoryByProgramId();
    void factoryReadsSavedSet();
    void liveObjectCount();
    void memberTablesMatchTheClass_data();
    void memberTablesMatchTheClass();
    void unknownMemberIds();
    void lateBoundAccessByMemberId();
};

// The inner frame lies one pixel inside the outer one on each side, so a width of 17 gives 17 - 2
// = 15. An untouched swatch has nothing to save. The last two checks read the same values by
// property name through the meta-object.
void tst_ControlColour::newSwatchHasDefaults()
{
    ControlColour swatch;
    QCOMPARE(swatch.colour(), quint32(49344));
    QVERIFY(swatch.Enabled());
    QCOMPARE(swatch.size(), QSize(17, 17));
    QCOMPARE(swatch.sizeHint(), QSize(17, 17));
    QCOMPARE(swatch.shape1(), QRect(0, 0, 17, 17));
    QCOMPARE(swatch.shape2(), QRect(1, 1, 15, 15));
    QVERIFY(swatch.writeProperties().isEmpty());
    QCOMPARE(swatch.property("colour").value<quint32>(), quint32(49344));
    QCOMPARE(swatch.property("Enabled").toBool(), true);
}

void tst_ControlColour::everyPutNotifiesTheHost_data()
{
    QTest::addColumn<QString>("property"); // the saved-set key the host hears
    // "value" must differ from the swatch's default and "other" from "value", or the first and
    // third puts would not count as changes.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("other");
    // clang-format off
    QTest::newRow("colour") << "Colour" << QVariant::fromValue(quint32(255)) << QVariant::fromValue(quint32(0));
    QTest::newRow("Enabled") << "Enabled" << QVariant(false) << QVariant(true);
    // clang-format on
}

// A put sets the value and then tells the host that the saved set is out of date, also when the
// value stays the same; the Qt change signals come only when the value changes.
void tst_ControlColour::everyPutNotifiesTheHost()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QVariant, other);
    // The key picks the member id here and the change spy below, so a new row for another property
    // needs both choices widened.
    const quint32 memberId = property == "Colour" ? Tintbox::ColourMemberId : Tintbox::EnabledMemberId;

    ControlColour swatch;
    QSignalSpy colourSpy(&swatch, &ControlColour::colourChanged);
    QSignalSpy enabledSpy(&swatch, &ControlColour::EnabledChanged);
    QSignalSpy propertySpy(&swatch, &ControlColour::propertyChanged);
    // The spy for the property under test. Both stay connected, so a signal from the wrong
    // property shows up in the sum at the end.
    QSignalSpy &changeSpy = property == "Colour" ? colourSpy : enabledSpy;

    QVERIFY(Tintbox::writeProperty(&swatch, memberId, value));
    QCOMPARE(Tintbox::readProperty(&swatch, memberId), value);
    QCOMPARE(propertySpy.count(), 1);
    // The notification carries the saved-set key, "Colour" with a capital, not the Qt property's
    // name "colour".
    QCOMPARE(propertySpy.at(0).at(0).toString(), property);
    QCOMPARE(changeSpy.count(), 1);

    // The same value again: the host hears of it, the value does not change.
    QVERIFY(Tintbox::writeProperty(&swatch, memberId, value));
    QCOMPARE(propertySpy.count(), 2);
    QCOMPARE(propertySpy.at(1).at(0).toString(), property);
    QCOMPARE(changeSpy.count(), 1);

    QVERIFY(Tintbox::writeProperty(&swatch, memberId, other));
    // Three puts give three notifications, but just the first and third changed the value, hence
    // two change signals.
    QCOMPARE(propertySpy.count(), 3);
    QCOMPARE(changeSpy.count(), 2);
    QCOMPARE(colourSpy.count() + enabledSpy.count(), 2); // the other property was left alone
}

void tst_ControlColour::qtSettersNotifyOnChange()
{
    ControlColour swatch;
    QSignalSpy colourSpy(&swatch, &ControlColour::colourChanged);
    QSignalSpy enabledSpy(&swatch, &ControlColour::EnabledChanged);
    QSignalSpy propertySpy(&swatch, &ControlColour::propertyChanged);

    // Through the Qt property, as Designer and uic-generated code set it.
    QVERIFY(swatch.setProperty("colour", 0));
    QCOMPARE(swatch.colour(), quint32(0));
    QCOMPARE(colourSpy.count(), 1);
    QCOMPARE(colourSpy.at(0).at(0).value<quint32>(), quint32(0));

    // QWidget's own setter, which uic calls for the "Enabled" property, notifies as well.
    swatch.setEnabled(false);
    QVERIFY(!swatch.Enabled());
    QCOMPARE(enabledSpy.count(), 1);
    QCOMPARE(enabledSpy.at(0).at(0).toBool(), false);
    // One notification came from the colour and one from setEnabled, so the "Enabled" one is at
    // index 1.
    QCOMPARE(propertySpy.count(), 2);
    QCOMPARE(propertySpy.at(1).at(0).toString(), QStringLiteral("Enabled"));
}

void tst_ControlColour::colorProperty_data()
{
    QTest::addColumn<QColor>("color");
    // For 18,52,86 the terms are 18, 52 * 256 = 13312 and 86 * 65536 = 5636096. No row packs to
    // the default 49344, because each test expects one change signal.
    QTest::addColumn<quint32>("colour"); // red + 256 * green + 65536 * blue, worked by hand
    // clang-format off
    QTest::newRow("18,52,86") << QColor(18, 52, 86) << quint32(18 + 13312 + 5636096);
    QTest::newRow("pure red") << QColor(255, 0, 0) << quint32(255);
    QTest::newRow("white") << QColor(255, 255, 255) << quint32(16777215);
    QTest::newRow("alpha is not kept") << QColor(1, 2, 3, 4) << quint32(1 + 512 + 196608);
    // clang-format on
}

// The QColor property "color" is the user property, so Designer edits the swatch with its colour
// picker; it reads and writes the same colour as "colour".
void tst_ControlColour::colorProperty()
{
    QFETCH(QColor, color);
    QFETCH(quint32, colour);

    // Looks the property up by its USER flag rather than by name, the way editors and item
    // delegates find it; the checks after it pin down its name, type and notify signal.
    const QMetaProperty user = ControlColour::staticMetaObject.userProperty();
    QCOMPARE(QByteArray(user.name()), QByteArray("color"));
    QCOMPARE(user.metaType(), QMetaType::fromType<QColor>());
    QVERIFY(user.hasNotifySignal());

    ControlColour swatch;
    QSignalSpy colorSpy(&swatch, &ControlColour::colorChanged);
    QSignalSpy colourSpy(&swatch, &ControlColour::colourChanged);
    QSignalSpy propertySpy(&swatch, &ControlColour::propertyChanged);
    QVERIFY(user.write(&swatch, color));
    QCOMPARE(swatch.colour(), colour);
    // Three components give an alpha of 255, and comparing QColor values includes alpha. The row
    // with alpha 4 therefore fails if the swatch keeps the alpha it was given.
    const QColor opaque(color.red(), color.green(), color.blue());
    QCOMPARE(swatch.color(), opaque);
    QCOMPARE(colorSpy.count(), 1);
    QCOMPARE(colorSpy.at(0).at(0).value<QColor>(), opaque);
    QCOMPARE(colourSpy.count(), 1);
    QCOMPARE(propertySpy.count(), 1);
    QCOMPARE(propertySpy.at(0).at(0).toString(), QStringLiteral("Colour"));

    // Set through the packed value, read back as a QColor.
    swatch.setColour(DefaultColourValue);
    // 49344 unpacks to 192,192,0. The count of two shows that the packed setter raises
    // colorChanged as well as the QColor one does.
    QCOMPARE(swatch.color(), QColor(192, 192, 0));
    QCOMPARE(colorSpy.count(), 2);
}

// A data member added to the public class changes its size, and with it the layout that code built
// against the header relies on, so such a member makes this fail.
void tst_ControlColour::stateIsBehindOnePointer()
{
    // Members live in the private part: the public class is QWidget and one pointer, whatever
    // state the swatch keeps.
    QCOMPARE(sizeof(ControlColour), sizeof(QWidget) + sizeof(void *));
}

// Two states differ here: isEnabled() is the effective one and turns false with a disabled parent,
// while Enabled() is what was set on the swatch itself. The second is what is reported, signalled
// and saved.
void tst_ControlColour::enabledIsTheStateSetOnTheSwatch()
{
    QWidget parent;
    auto *swatch = new ControlColour(&parent);
    QSignalSpy enabledSpy(swatch, &ControlColour::EnabledChanged);

    parent.setEnabled(false);
    QVERIFY(!swatch->isEnabled());
    QVERIFY(swatch->Enabled());
    QCOMPARE(enabledSpy.count(), 0);
    // A swatch that is disabled just through its parent saves nothing, so restoring the set later
    // does not leave it disabled on its own account.
    QVERIFY(swatch->writeProperties().isEmpty());

    // Under a disabled parent Qt sends no change event, yet the swatch's own state changed.
    swatch->setEnabledState(false);
    QVERIFY(!swatch->Enabled());
    QCOMPARE(enabledSpy.count(), 1);

    // Qt re-enables children along with the parent except those disabled explicitly, so the swatch
    // stays disabled. Its own state did not move, hence no second signal.
    parent.setEnabled(true);
    QVERIFY(!swatch->isEnabled());
    QCOMPARE(enabledSpy.count(), 1);
}

void tst_ControlColour::writeProperties_data()
{
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<bool>("enabled");
    // The exact set expected. A value equal to its default must be absent, not written out.
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("defaults are left out") << quint32(49344) << true << QVariantMap();
    QTest::newRow("red") << quint32(255) << true << QVariantMap{{"Colour", 255}};
    // Zero must be compared with the default 49344 and not be treated as "unset"; otherwise a
    // black swatch would come back in the default colour.
    QTest::newRow("black is not the default") << quint32(0) << true << QVariantMap{{"Colour", 0}};
    QTest::newRow("disabled") << quint32(49344) << false << QVariantMap{{"Enabled", false}};
    QTest::newRow("both") << quint32(0xFF0000) << false
                          << QVariantMap{{"Colour", 0xFF0000}, {"Enabled", false}};
}

void tst_ControlColour::writeProperties()
{
    QFETCH(quint32, colour);
    QFETCH(bool, enabled);
    QFETCH(QVariantMap, expected);

    ControlColour swatch;
    swatch.setColour(0x123456); // so that writing the default is a change back
    swatch.setColour(colour);
    swatch.setEnabledState(enabled);
    const QVariantMap written = swatch.writeProperties();
    // QVariantMap keeps its keys sorted, so comparing the key lists catches both a missing and an
    // extra entry, whatever order they were written in. The loop then needs to look only at the
    // expected keys.
    QCOMPARE(written.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QCOMPARE(written.value(it.key()), it.value());
}

void tst_ControlColour::readProperties_data()
{
    QTest::addColumn<QVariantMap>("set");
    QTest::addColumn<QString>("failingKey"); // empty when the set reads
    // The colour and the enabled state after the read, also for the rows that fail.
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<bool>("enabled");

    // Every row starts from a swatch coloured 255 and disabled, so absent keys show their defaults.
    QTest::newRow("empty set gives the defaults") << QVariantMap() << QString() << quint32(49344) << true;
    QTest::newRow("colour") << QVariantMap{{"Colour", 255}} << QString() << quint32(255) << true;
    // 65280 is 256 * 255, pure green. Neither key matches the written spelling, so both are found
    // by ignoring case.
    QTest::newRow("keys in any case")
        << QVariantMap{{"colour", 65280}, {"ENABLED", false}} << QString() << quint32(65280) << false;
    // The map sorts "COLOUR" before "Colour", so taking the first match that ignores case would
    // give 1. The result 2 shows that an exact match is preferred.
    QTest::newRow("the exact key wins")
        << QVariantMap{{"COLOUR", 1}, {"Colour", 2}} << QString() << quint32(2) << true;
    // Text is accepted for a Boolean, and a number in the next row. A set that went through a text
    // format therefore still reads.
    QTest::newRow("Boolean as text") << QVariantMap{{"Enabled", "False"}} << QString() << quint32(49344)
                                     << false;
    QTest::newRow("Boolean as a number")
        << QVariantMap{{"Enabled", 0}} << QString() << quint32(49344) << false;
    // Spaces around the digits are ignored.
    QTest::newRow("colour as text") << QVariantMap{{"Colour", " 255 "}} << QString() << quint32(255) << true;
    QTest::newRow("colour as JSON number")
        << QVariantMap{{"Colour", 16711680.0}} << QString() << quint32(0xFF0000) << true;
    // 2.5 lies midway between 2 and 3 and goes to the even one, 2; rounding halves up would give
    // 3.
    QTest::newRow("half rounds to even") << QVariantMap{{"Colour", 2.5}} << QString() << quint32(2) << true;
    // A negative value stands for the same 32 bits read as signed: -2147483643 + 4294967296 =
    // 2147483653, which is 0x80000005.
    QTest::newRow("signed 32-bit form")
        << QVariantMap{{"Colour", -2147483643}} << QString() << quint32(0x80000005) << true;
    // The top of the accepted range, 2^32 - 1. The row with 4294967296 is one step past it, and
    // -2147483649 is one step below the smallest signed value.
    QTest::newRow("largest unsigned")
        << QVariantMap{{"Colour", 4294967295LL}} << QString() << quint32(0xFFFFFFFF) << true;

    // Failures: the steps before the failing one stay done, nothing after it happens.
    QTest::newRow("unreadable Enabled changes nothing")
        << QVariantMap{{"Enabled", "maybe"}, {"Colour", 0}} << QString("Enabled") << quint32(255) << false;
    // Enabled is applied before Colour. Here it has already become true when "red" fails, while
    // the colour is still the starting 255; in the row before, the failure came first and nothing
    // moved.
    QTest::newRow("unreadable colour keeps Enabled")
        << QVariantMap{{"Enabled", true}, {"Colour", "red"}} << QString("Colour") << quint32(255) << true;
    // These sets have no Enabled key, so Enabled has gone to its default, true, by the time the
    // colour fails. That is why the last column is true although the swatch started disabled.
    QTest::newRow("colour beyond 32 bits")
        << QVariantMap{{"Colour", 4294967296LL}} << QString("Colour") << quint32(255) << true;
    QTest::newRow("colour below 32 bits")
        << QVariantMap{{"Colour", -2147483649LL}} << QString("Colour") << quint32(255) << true;
    // QVariant would convert true to 1 by itself, so the reader has to check the type to refuse
    // it.
    QTest::newRow("colour as Boolean")
        << QVariantMap{{"Colour", true}} << QString("Colour") << quint32(255) << true;
    // The key is there but holds an invalid QVariant. That is an unreadable value, not an absent
    // key, so it fails instead of giving the default.
    QTest::newRow("colour empty") << QVariantMap{{"Colour", QVariant()}} << QString("Colour") << quint32(255)
                                  << true;
    // NaN arrives as a genuine double, so checking the type is not enough to turn it away.
    QTest::newRow("colour not a number")
        << QVariantMap{{"Colour", qQNaN()}} << QString("Colour") << quint32(255) << true;
}

void tst_ControlColour::readProperties()
{
    QFETCH(QVariantMap, set);
    QFETCH(QString, failingKey);
    QFETCH(quint32, colour);
    QFETCH(bool, enabled);

    // Both values start away from their defaults, so a key that is skipped cannot be mistaken for
    // one that was reset.
    ControlColour swatch;
    swatch.setColour(255);
    swatch.setEnabledState(false);
    QString error;
    // The result is true exactly when the row names no failing key. After a failure the error text
    // must hold that key in double quotes; after success it must stay empty.
    QCOMPARE(swatch.readProperties(set, &error), failingKey.isEmpty());
    QCOMPARE(swatch.colour(), colour);
    QCOMPARE(swatch.Enabled(), enabled);
    if (failingKey.isEmpty())
        QVERIFY(error.isEmpty());
    else
        QVERIFY2(error.contains('"' + failingKey + '"'), qPrintable(error));
}

void tst_ControlColour::savedSetSurvivesJson()
{
    // A host keeps the set in its own layout file, JSON here.
    ControlColour original;
    // This value does not fit a signed 32-bit int. JSON numbers pass through a double, which holds
    // 32-bit integers exactly, so neither the signed nor the unsigned form loses a bit.
    original.setColour(0x80000005);
    original.setEnabledState(false);
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(original.writeProperties())).toJson();

    ControlColour restored;
    QString error;
    QVERIFY2(restored.readProperties(QJsonDocument::fromJson(json).object().toVariantMap(), &error),
             qPrintable(error));
    QCOMPARE(restored.colour(), quint32(0x80000005));
    QVERIFY(!restored.Enabled());
}

// The outer frame fills the widget; the inner one starts at 1,1 and is two smaller each way, never
// below zero. For 1x3 that is 1 - 2 = -1, clamped to 0, by 3 - 2 = 1.
void tst_ControlColour::resizeRule_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("inner");

    QTest::newRow("40x20") << QSize(40, 20) << QRect(0, 0, 40, 20) << QRect(1, 1, 38, 18);
    QTest::newRow("design size") << QSize(17, 17) << QRect(0, 0, 17, 17) << QRect(1, 1, 15, 15);
    QTest::newRow("2x2 has an empty inner frame") << QSize(2, 2) << QRect(0, 0, 2, 2) << QRect(1, 1, 0, 0);
    QTest::newRow("1x3 clamps the inner frame") << QSize(1, 3) << QRect(0, 0, 1, 3) << QRect(1, 1, 0, 1);
}

void tst_ControlColour::resizeRule()
{
    QFETCH(QSize, size);
    QFETCH(QRect, outer);
    QFETCH(QRect, inner);

    ControlColour swatch;
    // Qt holds back the resize event of a hidden widget until it is shown. The frames are
    // therefore checked before showing, when that event may not have come, and again once the
    // window is exposed.
    swatch.resize(size);
    QCOMPARE(swatch.shape1(), outer);
    QCOMPARE(swatch.shape2(), inner);
    swatch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&swatch));
    QCOMPARE(swatch.shape1(), outer);
    QCOMPARE(swatch.shape2(), inner);
}

void tst_ControlColour::renderedPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<quint32>("colour");

    QTest::newRow("default 17x17") << QSize(17, 17) << quint32(49344);
    QTest::newRow("red 40x20") << QSize(40, 20) << quint32(255);
    // The frames use up the whole height here: rows 0 and 3 are outer, rows 1 and 2 inner. No fill
    // pixel is left, so this row tests the frames in a very small widget.
    QTest::newRow("blue 5x4") << QSize(5, 4) << quint32(0xFF0000);
    // The fill equals the inner frame's colour, so the two merge and the outer frame alone stands
    // out.
    QTest::newRow("white") << QSize(17, 17) << quint32(0xFFFFFF);
    QTest::newRow("black") << QSize(17, 17) << quint32(0);
}

void tst_ControlColour::renderedPixels()
{
    QFETCH(QSize, size);
    QFETCH(quint32, colour);

    ControlColour swatch;
    swatch.setColour(colour);
    swatch.resize(size);
    // grab() paints the widget into a pixmap without showing it. The pixmap is measured in device
    // pixels, so the size and pixel checks assume a device pixel ratio of 1.
    const QImage image = swatch.grab().toImage();
    QCOMPARE(image.size(), size);

    const int w = size.width();
    const int h = size.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QRgb expected = fillOf(colour);
            // The outer test must come first, since frame lines cross: pixel 1,0 also has x == 1
            // but belongs to the outer frame. At 17x17 the outer frame lies at 0 and 16, the inner
            // at 1 and 15, and the fill from 2 to 14.
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                expected = Outer;
            else if (x == 1 || y == 1 || x == w - 2 || y == h - 2)
                expected = Inner;
            // Forces alpha to 255, so that just red, green and blue are compared.
            const QRgb actual = image.pixel(x, y) | 0xFF000000;
            QVERIFY2(actual == expected,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(actual, 8, 16)
                                    .arg(expected, 8, 16)));
        }
    }
}

// Compares whole images, so greying, fading or a different frame in the disabled state makes it
// fail. Both have the same size and default colour, leaving the state as the sole difference.
void tst_ControlColour::disabledLooksTheSame()
{
    ControlColour enabled;
    ControlColour disabled;
    disabled.setEnabledState(false);
    enabled.resize(30, 20);
    disabled.resize(30, 20);
    QCOMPARE(disabled.grab().toImage(), enabled.grab().toImage());
}

void tst_ControlColour::keyboardFocusShowsARing()
{
    // 17 x 17 pixels: frames at 0 and 1, the colour from 2 to 14, a ring from 3 to 13 while the
    // swatch has the focus from the keyboard: black where x + y is even, white elsewhere.
    const quint32 blue = 65536u * 255u;
    auto ringPixel = [](int x, int y) { return (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); };
    QWidget window;
    auto *swatch = new ControlColour(&window);
    swatch->setColour(blue);
    // A second widget that takes the focus, needed so that the focus can leave the swatch and come
    // back by Tab. It lies to the right of the 17-pixel swatch.
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(20, 0, 10, 10);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Focus from the mouse must not draw the ring, so the first ring pixel still shows the fill.
    swatch->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(swatch->hasFocus());
    QImage image = swatch->grab().toImage();
    QCOMPARE(image.pixel(3, 3) | 0xFF000000, fillOf(blue));

    // The focus has to leave first: the ring depends on how the focus arrived, and a swatch that
    // already has it gets no new focus event. Tab then goes from this widget round to the swatch,
    // the one other widget that takes focus.
    other->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(other->hasFocus());
    QTest::keyClick(other, Qt::Key_Tab);
    QTRY_VERIFY(swatch->hasFocus());
    image = swatch->grab().toImage();
    // Corners and points on all four sides, in both colours. 3 + 3 = 6 is even, so black; 4 + 3 =
    // 7 is odd, so white.
    const QList<QPoint> ring{{3, 3}, {4, 3}, {13, 3}, {3, 8}, {13, 9}, {8, 13}, {13, 13}};
    for (const QPoint &p : ring)
        QCOMPARE(image.pixel(p) | 0xFF000000, ringPixel(p.x(), p.y()));
    // Points just outside the ring, at 2 and 14, just inside it, at 4 and 12, and the centre. They
    // keep the fill, so the ring is one pixel wide and nothing is drawn within it.
    for (const QPoint &p : QList<QPoint>{{2, 2}, {14, 8}, {8, 8}, {4, 4}, {12, 12}})
        QCOMPARE(image.pixel(p) | 0xFF000000, fillOf(blue));
    QCOMPARE(image.pixel(0, 0) | 0xFF000000, Outer);
    QCOMPARE(image.pixel(1, 1) | 0xFF000000, Inner);

    // Losing the focus must repaint the fill where the ring was.
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!swatch->hasFocus());
    QCOMPARE(swatch->grab().toImage().pixel(3, 3) | 0xFF000000, fillOf(blue));
}

void tst_ControlColour::mouseEvents_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The press is always at 5,6 in a 20x20 swatch, so a release at 30,6 lies outside it.
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("left click") << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(5, 6)
                                << QStringList{"MouseDown 1 0 5 6", "MouseUp 1 0 5 6", "Click"};
    // Expected lines give button, modifiers, x, y. The buttons are 1 left, 2 right and 4 middle;
    // Shift counts 1, Ctrl 2 and Alt 4, so Shift with Ctrl gives 3. Each of the three buttons
    // raises Click, after its MouseUp.
    QTest::newRow("right click with shift and ctrl")
        << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << QPoint(5, 6)
        << QStringList{"MouseDown 2 3 5 6", "MouseUp 2 3 5 6", "Click"};
    QTest::newRow("middle click with alt")
        << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::AltModifier) << QPoint(5, 6)
        << QStringList{"MouseDown 4 4 5 6", "MouseUp 4 4 5 6", "Click"};
    QTest::newRow("released outside is no click")
        << Qt::LeftButton << Qt::KeyboardModifiers() << QPoint(30, 6)
        << QStringList{"MouseDown 1 0 5 6", "MouseUp 1 0 30 6"};
}

void tst_ControlColour::mouseEvents()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, releaseAt);
    QFETCH(QStringList, expected);

    ControlColour swatch;
    swatch.resize(20, 20);
    EventLog log(&swatch);
    QTest::mousePress(&swatch, button, modifiers, QPoint(5, 6));
    QTest::mouseRelease(&swatch, button, modifiers, releaseAt);
    QCOMPARE(log.lines.join(", "), expected.join(", "));
}

void tst_ControlColour::doubleClickSequence()
{
    ControlColour swatch;
    EventLog log(&swatch);
    // As Qt delivers a double click: the second press comes as the double-click event alone.
    QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(3, 4));
    QTest::mouseRelease(&swatch, Qt::LeftButton, {}, QPoint(3, 4));
    // This sends the double-click event by itself, without a press before it. It raises DblClick
    // in place of MouseDown, and the release after it raises MouseUp but no second Click.
    QTest::mouseDClick(&swatch, Qt::LeftButton, {}, QPoint(3, 4));
    QTest::mouseRelease(&swatch, Qt::LeftButton, {}, QPoint(3, 4));
    QCOMPARE(log.lines,
             QStringList({"MouseDown 1 0 3 4", "MouseUp 1 0 3 4", "Click", "DblClick", "MouseUp 1 0 3 4"}));

    // The next press starts afresh.
    log.lines.clear();
    // The delay of 1000 ms sets this press well apart in time from the double click, so it counts
    // as a new single click.
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(3, 4), 1000);
    QCOMPARE(log.lines, QStringList({"MouseDown 1 0 3 4", "MouseUp 1 0 3 4", "Click"}));
}

void tst_ControlColour::moveReportsButtonsHeld()
{
    ControlColour swatch;
    EventLog log(&swatch);
    // A move reports the buttons held as a sum, unlike a press or release, which reports the one
    // that changed: none gives 0, left and right give 1 + 2 = 3. The x of 2.5 shows that fractions
    // of a pixel survive.
    sendMouse(&swatch, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(2.5, 7));
    sendMouse(&swatch,
              QEvent::MouseMove,
              Qt::NoButton,
              Qt::LeftButton | Qt::RightButton,
              QPointF(8, 9),
              Qt::ShiftModifier);
    QCOMPARE(log.lines, QStringList({"MouseMove 0 0 2.5 7", "MouseMove 3 1 8 9"}));

    // With two buttons down, the click comes when the last of them is let go.
    log.lines.clear();
    sendMouse(&swatch, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPointF(4, 4));
    sendMouse(&swatch,
              QEvent::MouseButtonPress,
              Qt::RightButton,
              Qt::LeftButton | Qt::RightButton,
              QPointF(4, 4));
    // The left button is still down, so this release raises MouseUp 2 without a Click. The next
    // one leaves no button down and raises the Click after its MouseUp.
    sendMouse(&swatch, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, QPointF(4, 4));
    sendMouse(&swatch, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(4, 4));
    QCOMPARE(log.lines,
             QStringList(
                 {"MouseDown 1 0 4 4", "MouseDown 2 0 4 4", "MouseUp 2 0 4 4", "MouseUp 1 0 4 4", "Click"}));
}

void tst_ControlColour::keyEvents_data()
{
    QTest::addColumn<int>("key");
    // The text the Qt event carries. It does not settle KeyPress by itself: Ctrl+Backspace carries
    // "\b" yet must give 127, and Delete carries "\x7f" yet must give no KeyPress.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("expected");

    // KeyDown and KeyUp give the key's code and the modifiers, KeyPress the character. The key is
    // 65 with or without Shift, while the character is 97 for "a" and 65 for "A".
    QTest::newRow("a") << int(Qt::Key_A) << "a" << Qt::KeyboardModifiers()
                       << QStringList{"KeyDown 65 0", "KeyPress 97", "KeyUp 65 0"};
    // The modifier keys are keys of their own.
    QTest::newRow("shift A") << int(Qt::Key_A) << "A" << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << QStringList{"KeyDown 16 1",
                                            "KeyDown 65 1",
                                            "KeyPress 65",
                                            "KeyUp 65 1",
                                            "KeyUp 16 0"};
    // Ctrl with a letter types the control characters 1 to 26, with Backspace 127 and with Enter 10.
    // clang-format off
    QTest::newRow("ctrl A types 1") << int(Qt::Key_A) << "\x01" << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringList{"KeyDown 17 2", "KeyDown 65 2", "KeyPress 1", "KeyUp 65 2", "KeyUp 17 0"};
    QTest::newRow("ctrl Z types 26") << int(Qt::Key_Z) << "\x1a" << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringList{"KeyDown 17 2", "KeyDown 90 2", "KeyPress 26", "KeyUp 90 2", "KeyUp 17 0"};
    // A modifier counts as down in its own KeyDown and as up in its own KeyUp. So Shift gives 16
    // 1, Ctrl adds 2 for 17 3, and on the way back Ctrl leaves 17 1 and Shift 16 0. M is the 13th
    // letter, hence the 13.
    QTest::newRow("ctrl shift M types 13") << int(Qt::Key_M) << "\r" << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << QStringList{"KeyDown 16 1", "KeyDown 17 3", "KeyDown 77 3", "KeyPress 13", "KeyUp 77 3", "KeyUp 17 1", "KeyUp 16 0"};
    QTest::newRow("ctrl backspace types 127") << int(Qt::Key_Backspace) << "\b" << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringList{"KeyDown 17 2", "KeyDown 8 2", "KeyPress 127", "KeyUp 8 2", "KeyUp 17 0"};
    QTest::newRow("ctrl enter types 10") << int(Qt::Key_Return) << "\r" << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringList{"KeyDown 17 2", "KeyDown 13 2", "KeyPress 10", "KeyUp 13 2", "KeyUp 17 0"};
    // The keypad key has a Qt code of its own but reports 13 like Return. The keypad modifier adds
    // nothing to the shift argument.
    QTest::newRow("ctrl keypad enter types 10") << int(Qt::Key_Enter) << "\r" << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier) << QStringList{"KeyDown 17 2", "KeyDown 13 2", "KeyPress 10", "KeyUp 13 2", "KeyUp 17 0"};
    QTest::newRow("ctrl alt A types nothing") << int(Qt::Key_A) << "" << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << QStringList{"KeyDown 17 2", "KeyDown 18 6", "KeyDown 65 6", "KeyUp 65 6", "KeyUp 18 2", "KeyUp 17 0"};
    // clang-format on
    QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << Qt::KeyboardModifiers()
                            << QStringList{"KeyDown 46 0", "KeyUp 46 0"};
    // Without Ctrl, Enter types 13 rather than 10.
    QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << Qt::KeyboardModifiers()
                           << QStringList{"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"};
    // A key that types no character raises KeyDown and KeyUp with no KeyPress between them.
    QTest::newRow("alt F4") << int(Qt::Key_F4) << "" << Qt::KeyboardModifiers(Qt::AltModifier)
                            << QStringList{"KeyDown 18 4", "KeyDown 115 4", "KeyUp 115 4", "KeyUp 18 0"};
}

void tst_ControlColour::keyEvents()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, expected);

    ControlColour swatch;
    EventLog log(&swatch);
    // Sends a press and a release, with the modifier keys pressed before and released after in
    // reverse order. That is where the extra KeyDown and KeyUp lines in the rows come from.
    QTest::sendKeyEvent(QTest::Click, &swatch, Qt::Key(key), text, modifiers);
    QCOMPARE(log.lines.join(", "), expected.join(", "));
}

void tst_ControlColour::heldKeyRaisesKeyUpOnce()
{
    ControlColour swatch;
    EventLog log(&swatch);
    // The first round is the real press, the second an automatic repeat with its own release. Each
    // press raises KeyDown and KeyPress again, but a release marked as a repeat raises nothing.
    for (int i = 0; i < 2; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), i > 0);
        QCoreApplication::sendEvent(&swatch, &press);
        if (i == 0)
            continue;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"), true);
        QCoreApplication::sendEvent(&swatch, &release);
    }
    // Not marked as a repeat, so this is the key really coming up and the one release that raises
    // KeyUp.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QCoreApplication::sendEvent(&swatch, &release);
    QCOMPARE(log.lines,
             QStringList({"KeyDown 66 0", "KeyPress 98", "KeyDown 66 0", "KeyPress 98", "KeyUp 66 0"}));
}

void tst_ControlColour::argumentsPassByReference()
{
    ControlColour swatch;
    // The first host slot changes every argument; what comes after it sees the changed values.
    connect(&swatch, &ControlColour::MouseDown, &swatch, [](short &b, short &s, float &x, float &y) {
        b = 7;
        s = 6;
        x = 99.5f;
        y = -1;
    });
    connect(&swatch, &ControlColour::KeyPress, &swatch, [](short &keyAscii) { keyAscii = 'Z'; });
    connect(&swatch, &ControlColour::KeyDown, &swatch, [](short &keyCode, short &shift) {
        keyCode = 40;
        shift = 2;
    });
    // Must be built after the host's slots are connected. Connected first, it would record the
    // untouched "MouseDown 1 0 3 4" and "KeyDown 65 0".
    EventLog log(&swatch);

    QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(3, 4));
    QTest::keyPress(&swatch, Qt::Key_A);
    // "Z" is character 90. The mouse and the key are pressed but not released, so no MouseUp,
    // Click or KeyUp follows.
    QCOMPARE(log.lines, QStringList({"MouseDown 7 6 99.5 -1", "KeyDown 40 2", "KeyPress 90"}));
}

void tst_ControlColour::hostZeroingAKeyConsumesIt()
{
    // A key the host leaves alone goes on to the parent, as a dialog's Enter must; one whose
    // KeyCode or KeyAscii the host sets to 0 stops at the swatch.
    KeyCatcher parent;
    auto *swatch = new ControlColour(&parent);
    // Both are captured by reference, so a later assignment changes what the connected slots do.
    // At 0 they alter nothing, because the one value they match is already 0.
    short zeroCodeFor = 0;
    short zeroAsciiFor = 0;
    connect(swatch, &ControlColour::KeyDown, swatch, [&](short &keyCode, short &) {
        if (keyCode == zeroCodeFor)
            keyCode = 0;
    });
    connect(swatch, &ControlColour::KeyPress, swatch, [&](short &keyAscii) {
        if (keyAscii == zeroAsciiFor)
            keyAscii = 0;
    });

    QTest::keyClick(swatch, Qt::Key_Return);
    QCOMPARE(parent.pressed, QList<int>{Qt::Key_Return});

    // KeyDown reports Enter as 13. With that code set to 0 the press stops at the swatch and the
    // parent's list does not grow.
    zeroCodeFor = 13;
    QTest::keyClick(swatch, Qt::Key_Return);
    QCOMPARE(parent.pressed, QList<int>{Qt::Key_Return});

    zeroCodeFor = 0;
    // This is compared with the character typed, so it is the lower-case "x" that an unshifted X
    // key gives. Y goes through afterwards, which shows that one key was consumed and not all of
    // them.
    zeroAsciiFor = 'x';
    QTest::keyClick(swatch, Qt::Key_X);
    QTest::keyClick(swatch, Qt::Key_Y);
    QCOMPARE(parent.pressed, QList<int>({Qt::Key_Return, Qt::Key_Y}));
}

void tst_ControlColour::disabledSwatchRaisesNothing()
{
    QWidget parent;
    auto *own = new ControlColour(&parent);
    // This one is disabled later through the parent alone, so both ways of being disabled are
    // covered.
    auto *inherited = new ControlColour(&parent);
    EventLog ownLog(own);
    EventLog inheritedLog(inherited);
    own->setEnabledState(false);

    // A warning must be announced before the call that causes it, and the test fails if it does
    // not come. These lines therefore also check that the disabled swatch left the event
    // unaccepted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Mouse event .* not accepted"));
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::ignoreMessage(QtWarningMsg, "Keyboard event not accepted by receiving widget");
    QTest::keyClick(own, Qt::Key_A);
    // Sent directly rather than through QTest's mouse functions, so there is no warning to
    // announce.
    sendMouse(own, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(2, 2));
    QCOMPARE(ownLog.lines, QStringList());

    parent.setEnabled(false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Mouse event .* not accepted"));
    QTest::mouseClick(inherited, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::ignoreMessage(QtWarningMsg, "Keyboard event not accepted by receiving widget");
    QTest::keyClick(inherited, Qt::Key_A);
    QCOMPARE(inheritedLog.lines, QStringList());

    // Enabled again, the same input is passed on.
    parent.setEnabled(true);
    // This swatch needs both steps, its own state and its parent's, before it receives input
    // again.
    own->setEnabledState(true);
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(3, 3), 1000);
    QCOMPARE(ownLog.lines, QStringList({"MouseDown 1 0 3 3", "MouseUp 1 0 3 3", "Click"}));
}

void tst_ControlColour::spaceClicksOnRelease_data()
{
    // Steps: press and release Space, "repeat" a held key's repeated press and release, "leave" the
    // focus, "menu" a context menu taking the focus, "swallow" the host setting KeyCode to 0.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // clang-format off
    QTest::newRow("press and release") << QStringList{"press", "release"} << QStringList{"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0", "Click"};
    // Each repeat raises KeyDown and KeyPress once more, but its release raises neither KeyUp nor
    // Click, so three KeyDowns end in one Click.
    QTest::newRow("held key clicks once") << QStringList{"press", "repeat", "repeat", "release"} << QStringList{"KeyDown 32 0", "KeyPress 32", "KeyDown 32 0", "KeyPress 32", "KeyDown 32 0", "KeyPress 32", "KeyUp 32 0", "Click"};
    // KeyUp is still reported, but without a press before it there is nothing to complete into a
    // Click.
    QTest::newRow("release without press") << QStringList{"release"} << QStringList{"KeyUp 32 0"};
    // Losing the focus drops the pending press; the later release raises just KeyUp.
    QTest::newRow("focus left before release") << QStringList{"press", "leave", "release"} << QStringList{"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0"};
    QTest::newRow("context menu is no leaving") << QStringList{"press", "menu", "release"} << QStringList{"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0", "Click"};
    // The first release uses up the press, so the second cannot click again.
    QTest::newRow("one click per press") << QStringList{"press", "release", "release"} << QStringList{"KeyDown 32 0", "KeyPress 32", "KeyUp 32 0", "Click", "KeyUp 32 0"};
    // "swallow" has to come before "press", since the flag is read while KeyDown is being raised.
    // Setting KeyCode to 0 prevents the Click but neither KeyPress nor KeyUp.
    QTest::newRow("host deals with the key") << QStringList{"swallow", "press", "release"} << QStringList{"KeyDown 0 0", "KeyPress 32", "KeyUp 32 0"};
    // clang-format on
}

void tst_ControlColour::spaceClicksOnRelease()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    ControlColour swatch;
    bool swallow = false;
    // Connected before the log is built, so a swallowed key is logged as "KeyDown 0 0".
    connect(&swatch, &ControlColour::KeyDown, &swatch, [&swallow](short &keyCode, short &) {
        if (swallow)
            keyCode = 0;
    });
    EventLog log(&swatch);
    auto send = [&swatch](QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QCoreApplication::sendEvent(&swatch, &event);
    };
    for (const QString &step : steps) {
        if (step == QLatin1String("press")) {
            send(QEvent::KeyPress, false);
        } else if (step == QLatin1String("repeat")) {
            // A repeat is a release followed by a press, both marked as automatic, so the key
            // counts as held after the step.
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        } else if (step == QLatin1String("release")) {
            send(QEvent::KeyRelease, false);
        } else if (step == QLatin1String("leave") || step == QLatin1String("menu")) {
            // The event alone is sent and no real focus moves, so no window or menu has to be
            // open. The reason is what separates the two steps: a popup reason keeps the pending
            // press, a Tab reason drops it.
            QFocusEvent out(QEvent::FocusOut,
                            step == QLatin1String("menu") ? Qt::PopupFocusReason : Qt::TabFocusReason);
            QCoreApplication::sendEvent(&swatch, &out);
        } else if (step == QLatin1String("swallow")) {
            swallow = true;
        }
    }
    QCOMPARE(log.lines.join(", "), expected.join(", "));
}

void tst_ControlColour::spaceStopsAtTheSwatch()
{
    // A Space that clicks the swatch is not also a key for the window; Enter still goes on.
    KeyCatcher parent;
    auto *swatch = new ControlColour(&parent);
    QSignalSpy clicks(swatch, &ControlColour::Click);
    // The swatch consumes the Space press itself, without a host setting the code to 0. Enter,
    // which does not click, reaches the parent.
    QTest::keyClick(swatch, Qt::Key_Space);
    QTest::keyClick(swatch, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(parent.pressed, QList<int>{Qt::Key_Return});
}

void tst_ControlColour::assistiveTechnologySeesAButton()
{
    QWidget parent;
    auto *swatch = new ControlColour(&parent);
    // Qt's accessibility cache owns the interface, so it is not deleted here. The same pointer
    // serves through the changes below, because name, description and state are worked out at each
    // query.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(swatch);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    // Unnamed, a swatch is read by its colour; a host's name comes first, the colour stays as the
    // description.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Red 192, green 192, blue 0"));
    // 255 + 256 * 128 = 33023, read back as red 255, green 128, blue 0.
    swatch->setColour(255 + 256 * 128);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Red 255, green 128, blue 0"));
    swatch->setAccessibleName(QStringLiteral("Tribe colour"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Tribe colour"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Red 255, green 128, blue 0"));

    // Pressing it through its action is a Click; a disabled swatch offers no press.
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QSignalSpy clicks(swatch, &ControlColour::Click);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 1);
    swatch->setEnabledState(false);
    // The list of actions follows the current state, so the press goes away as soon as the swatch
    // is disabled. Asking for it anyway must do nothing: the count stays at 1.
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 1);
    QVERIFY(iface->state().disabled);
}

void tst_ControlColour::identifiersAreFixedAndDistinct()
{
    const QList<const char *> ids{Tintbox::LibraryId,
                                  Tintbox::ClassId,
                                  Tintbox::DefaultInterfaceId,
                                  Tintbox::EventInterfaceId};
    // Collects the parsed ids. A set keeps equal values once, so a size of four proves that all
    // four differ, and a malformed id is caught earlier because it parses to a null QUuid.
    QSet<QUuid> seen;
    for (const char *id : ids) {
        const QUuid uuid = QUuid::fromString(QLatin1String(id));
        QVERIFY2(!uuid.isNull(), id);
        seen.insert(uuid);
    }
    QCOMPARE(seen.size(), 4);
    // Hosts store these names and numbers in their own files, so they are written out here instead
    // of being compared with the constants.
    QCOMPARE(QString::fromLatin1(Tintbox::ProgramId), QStringLiteral("Swatchkit.ControlColour"));
    QCOMPARE(QString::fromLatin1(Tintbox::LibraryName), QStringLiteral("Swatchkit"));
    QCOMPARE(Tintbox::VersionMajor, 1);
    QCOMPARE(Tintbox::VersionMinor, 0);
}

void tst_ControlColour::factoryByProgramId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("created");

    QTest::newRow("program id") << "Swatchkit.ControlColour" << true;
    QTest::newRow("program id in other case") << "swatchkit.controlcolour" << true;
    QTest::newRow("class id") << QString::fromLatin1(Tintbox::ClassId) << true;
    // Cuts the 36 characters out from between the braces and puts them in upper case, so both the
    // braces and the case are shown not to matter.
    QTest::newRow("class id without braces")
        << QString::fromLatin1(Tintbox::ClassId).mid(1, 36).toUpper() << true;
    // One letter short of the real id: a near match is not enough.
    QTest::newRow("unknown id") << "Swatchkit.ControlColor" << false;
    QTest::newRow("library id is no class") << QString::fromLatin1(Tintbox::LibraryId) << false;
    QTest::newRow("empty id") << QString() << false;
}

void tst_ControlColour::factoryByProgramId()
{
    QFETCH(QString, id);
    QFETCH(bool, created);

    QWidget parent;
    QString error;
    // The count is compared with this starting point, so the test does not depend on how many
    // swatches exist when it begins.
    const int before = Tintbox::liveObjectCount();
    QWidget *widget = Tintbox::createControl(id, &parent, &error);
    if (created) {
        QVERIFY(qobject_cast<ControlColour *>(widget));
        // The new control belongs to the parent passed in and is destroyed with it at the end of
        // the test.
        QCOMPARE(widget->parentWidget(), &parent);
        QVERIFY(error.isEmpty());
        QCOMPARE(Tintbox::liveObjectCount(), before + 1);
    } else {
        QCOMPARE(widget, nullptr);
        // The error quotes the id as it was given. For the empty id that means a pair of quotes
        // with nothing between them.
        QVERIFY2(error.contains('"' + id + '"'), qPrintable(error));
        QCOMPARE(Tintbox::liveObjectCount(), before);
    }
    // Without an error string to fill, an unknown id still just fails.
    if (!created)
        QCOMPARE(Tintbox::createControl(id, &parent), nullptr);
}

void tst_ControlColour::factoryReadsSavedSet()
{
    QWidget parent;
    QString error;
    auto *swatch = qobject_cast<ControlColour *>(
        Tintbox::createControl(Tintbox::ProgramId, QVariantMap{{"colour", 255}}, &parent, &error));
    QVERIFY2(swatch, qPrintable(error));
    QCOMPARE(swatch->colour(), quint32(255));
    QVERIFY(swatch->Enabled());

    // A set that cannot be read gives no control and leaves none behind.
    const int before = Tintbox::liveObjectCount();
    QCOMPARE(Tintbox::createControl(Tintbox::ProgramId, QVariantMap{{"Enabled", "sometimes"}}, &parent, &error),
             nullptr);
    QVERIFY2(error.contains("\"Enabled\""), qPrintable(error));
    QCOMPARE(Tintbox::liveObjectCount(), before);
    QCOMPARE(parent.findChildren<ControlColour *>().size(), 1);
}

void tst_ControlColour::liveObjectCount()
{
    // The count covers the whole process, so a swatch left over from an earlier test would make
    // this fail.
    QCOMPARE(Tintbox::liveObjectCount(), 0);
    QVERIFY(Tintbox::canUnloadNow());
    {
        auto first = std::make_unique<ControlColour>();
        // With no parent the caller owns the control, so it goes into a smart pointer. It is
        // counted in the same way as the swatch constructed directly.
        std::unique_ptr<QWidget> second(Tintbox::createControl(Tintbox::ProgramId, nullptr));
        QCOMPARE(Tintbox::liveObjectCount(), 2);
        QVERIFY(!Tintbox::canUnloadNow());
        first.reset();
        QCOMPARE(Tintbox::liveObjectCount(), 1);
        QVERIFY(!Tintbox::canUnloadNow());
    }
    // The second swatch went at the end of the block. Unloading is allowed again only now that
    // none is left.
    QCOMPARE(Tintbox::liveObjectCount(), 0);
    QVERIFY(Tintbox::canUnloadNow());
}

void tst_ControlColour::memberTablesMatchTheClass_data()
{
    QTest::addColumn<bool>("isEvent");
    // Order in the table is not order by id: Enabled comes first with 0x68030001 and colour second
    // with 0x68030000. For events the id is the position plus one.
    QTest::addColumn<int>("position"); // in its table
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QByteArray>("name");
    // Events are written as Qt normalises a signal signature, without spaces or argument names,
    // because the test looks the signal up by this text. For a property it is just the name.
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QString>("description");
    // The members of the default interface and of the event interface, in their order, with the
    // description strings a host's object browser shows.
    // clang-format off
    QTest::newRow("Enabled") << false << 0 << quint32(0x68030001) << QByteArray("Enabled") << QByteArray("Enabled") << "Returns/sets a value that determines whether an object can respond to user-generated events.";
    QTest::newRow("colour") << false << 1 << quint32(0x68030000) << QByteArray("colour") << QByteArray("colour") << "Returns/sets the background color used to display text and graphics in an object.";
    QTest::newRow("Click") << true << 0 << quint32(1) << QByteArray("Click") << QByteArray("Click()") << "Occurs when the user presses and then releases a mouse button over an object.";
    QTest::newRow("DblClick") << true << 1 << quint32(2) << QByteArray("DblClick") << QByteArray("DblClick()") << "Occurs when the user presses and releases a mouse button and then presses and releases it again over an object.";
    QTest::newRow("KeyDown") << true << 2 << quint32(3) << QByteArray("KeyDown") << QByteArray("KeyDown(short&,short&)") << "Occurs when the user presses a key while an object has the focus.";
    QTest::newRow("KeyPress") << true << 3 << quint32(4) << QByteArray("KeyPress") << QByteArray("KeyPress(short&)") << "Occurs when the user presses and releases an ANSI key.";
    QTest::newRow("KeyUp") << true << 4 << quint32(5) << QByteArray("KeyUp") << QByteArray("KeyUp(short&,short&)") << "Occurs when the user releases a key while an object has the focus.";
    QTest::newRow("MouseDown") << true << 5 << quint32(6) << QByteArray("MouseDown") << QByteArray("MouseDown(short&,short&,float&,float&)") << "Occurs when the user presses the mouse button while an object has the focus.";
    QTest::newRow("MouseMove") << true << 6 << quint32(7) << QByteArray("MouseMove") << QByteArray("MouseMove(short&,short&,float&,float&)") << "Occurs when the user moves the mouse.";
    QTest::newRow("MouseUp") << true << 7 << quint32(8) << QByteArray("MouseUp") << QByteArray("MouseUp(short&,short&,float&,float&)") << "Occurs when the user releases the mouse button while an object has the focus.";
    // clang-format on
}

void tst_ControlColour::memberTablesMatchTheClass()
{
    QFETCH(bool, isEvent);
    QFETCH(int, position);
    QFETCH(quint32, id);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, signature);
    QFETCH(QString, description);

    // A member added to a table fails here even when no row was written for it. The fixed sizes
    // also bound the positions used as an index below.
    QCOMPARE(std::size(Tintbox::Properties), size_t(2));
    QCOMPARE(std::size(Tintbox::Events), size_t(8));
    const Tintbox::MemberInfo &member = isEvent ? Tintbox::Events[position] : Tintbox::Properties[position];
    QCOMPARE(member.id, id);
    QCOMPARE(QByteArray(member.name), name);
    QCOMPARE(QByteArray(member.signature), signature);
    QCOMPARE(QString::fromLatin1(member.description), description);
    // The lookup by id must lead to the same member as its position in the table.
    const Tintbox::MemberInfo *found = isEvent ? Tintbox::findEvent(id) : Tintbox::findProperty(id);
    QVERIFY(found);
    QCOMPARE(QByteArray(found->signature), signature);

    // The class has the member: a property by that name, or a signal declared in table order.
    const QMetaObject &meta = ControlColour::staticMetaObject;
    if (isEvent) {
        const int index = meta.indexOfSignal(signature.constData());
        QVERIFY(index >= 0);
        QCOMPARE(meta.method(index).name(), name);
        // Signals are numbered in the order they are declared. Comparing each one with its
        // predecessor in the table, row by row, fixes the order of all eight.
        if (position > 0)
            QVERIFY(index > meta.indexOfSignal(Tintbox::Events[position - 1].signature));
    } else {
        // indexOfProperty gives -1 for an unknown name and a number below the offset for an
        // inherited property, so this demands one declared by ControlColour itself. Names are
        // case-sensitive, so QWidget's "enabled" does not pass for "Enabled".
        QVERIFY(meta.indexOfProperty(name.constData()) >= meta.propertyOffset());
    }
}

void tst_ControlColour::unknownMemberIds()
{
    // Event ids run from 1 to 8, so 0 and 9 are the neighbours on either side. For properties, 1
    // is an event's id and must not be found, and 0x68030002 is just past the last one.
    QCOMPARE(Tintbox::findEvent(0), nullptr);
    QCOMPARE(Tintbox::findEvent(9), nullptr);
    QCOMPARE(Tintbox::findProperty(1), nullptr);
    QCOMPARE(Tintbox::findProperty(0x68030002), nullptr);
}

void tst_ControlColour::lateBoundAccessByMemberId()
{
    ControlColour swatch;
    // Access goes through a plain QWidget pointer, as for a host that does not know the class.
    QWidget *asWidget = &swatch;
    QString error;

    QVERIFY(Tintbox::writeProperty(asWidget, Tintbox::ColourMemberId, 255, &error));
    QCOMPARE(swatch.colour(), quint32(255));
    QCOMPARE(Tintbox::readProperty(asWidget, Tintbox::ColourMemberId).value<quint32>(), quint32(255));
    QVERIFY(Tintbox::writeProperty(asWidget, Tintbox::EnabledMemberId, false, &error));
    QCOMPARE(Tintbox::readProperty(asWidget, Tintbox::EnabledMemberId), QVariant(false));

    // A value that cannot be read makes the put return false, quotes the value in the error and
    // leaves the colour as it was.
    QVERIFY(!Tintbox::writeProperty(asWidget, Tintbox::ColourMemberId, "red", &error));
    QVERIFY(error.contains("\"red\""));
    QCOMPARE(swatch.colour(), quint32(255));

    // Emptied first, since the failed put left its text behind. The check below then proves that
    // the read wrote its own message, with the id in hexadecimal.
    error.clear();
    QVERIFY(!Tintbox::readProperty(asWidget, 0x68030002, &error).isValid());
    QVERIFY2(error.contains("0x68030002"), qPrintable(error));
    QWidget notASwatch;
    // A widget of another class is refused, and so is a null pointer in the next line. A put
    // reports this with false, a read with an invalid QVariant.
    QVERIFY(!Tintbox::writeProperty(&notASwatch, Tintbox::ColourMemberId, 1, &error));
    QVERIFY(!Tintbox::readProperty(nullptr, Tintbox::ColourMemberId, &error).isValid());
    QVERIFY(!error.isEmpty());
}

// Creates the QApplication that widgets need and runs the test slots. The include after it brings
// in the moc output, which is required because a class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(tst_ControlColour)
#include "tst_ControlColour.moc"
