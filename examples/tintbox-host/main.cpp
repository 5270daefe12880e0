// A small host of the ControlColour swatch. It places three swatches: two from its Designer form and
// one created by program id from a saved property set, as a host restoring its layout does. It sets
// and reads their colours and prints every event they raise.
//
// With --demo it feeds the swatches a short script of mouse and key input, prints what happened and
// quits; without it the window waits for the user.
#include "ControlColour.h"
#include "ui_HostWindow.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextStream>

namespace {

// The stream is built on the first call and shared by all later ones, so the lines come out in the
// order they were said.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Qt::endl flushes as well as ending the line, so each line reaches stdout as soon as it is said.
void say(const QString &line)
{
    out() << line << Qt::endl;
}

// QString::number keeps up to six significant digits and drops trailing zeros: 30.5 gives "30.5"
// and 2 gives "2".
QString number(float value)
{
    return QString::number(double(value));
}

// Prints the swatch's events under its name; the last one also goes to the window's label.
void watch(ControlColour *swatch, QLabel *label)
{
    // The name is copied here, so a swatch must have its object name before it is watched; a later
    // rename would not show in the output.
    const QString name = swatch->objectName();
    // Captured by value, because the handlers below run long after this function has returned.
    auto report = [name, label](const QString &event) {
        say(name + QLatin1Char(' ') + event);
        label->setText(name + QLatin1Char(' ') + event);
    };
    QObject::connect(swatch, &ControlColour::Click, swatch, [report] { report(QStringLiteral("Click")); });
    QObject::connect(swatch, &ControlColour::DblClick, swatch, [report] {
        report(QStringLiteral("DblClick"));
    });
    QObject::connect(swatch, &ControlColour::KeyDown, swatch, [report](short &keyCode, short &shift) {
        report(QStringLiteral("KeyDown KeyCode=%1 Shift=%2").arg(keyCode).arg(shift));
    });
    QObject::connect(swatch, &ControlColour::KeyPress, swatch, [report](short &keyAscii) {
        report(QStringLiteral("KeyPress KeyAscii=%1").arg(keyAscii));
    });
    QObject::connect(swatch, &ControlColour::KeyUp, swatch, [report](short &keyCode, short &shift) {
        report(QStringLiteral("KeyUp KeyCode=%1 Shift=%2").arg(keyCode).arg(shift));
    });
    // Builds one handler for each mouse event. It keeps only the pointer to the event name, which
    // is enough for string literals, as they last as long as the program.
    auto mouse = [report](const char *event) {
        return [report, event](short &button, short &shift, float &x, float &y) {
            // Each single arg() fills the lowest marker left, so the chain must follow the order
            // of the markers; the last call fills %4 and %5 together.
            report(QStringLiteral("%1 Button=%2 Shift=%3 X=%4 Y=%5")
                       .arg(QLatin1String(event))
                       .arg(button)
                       .arg(shift)
                       .arg(number(x), number(y)));
        };
    };
    QObject::connect(swatch, &ControlColour::MouseDown, swatch, mouse("MouseDown"));
    QObject::connect(swatch, &ControlColour::MouseMove, swatch, mouse("MouseMove"));
    QObject::connect(swatch, &ControlColour::MouseUp, swatch, mouse("MouseUp"));
    // Calls say() rather than report(), so a property change is printed but does not replace the
    // event in the label.
    QObject::connect(swatch, &ControlColour::propertyChanged, swatch, [name](const QString &property) {
        say(name + QStringLiteral(" propertyChanged ") + property);
    });
}

// sendEvent delivers at once, without the event loop, so the event can live on the stack and its
// output is printed before this returns. "button" is the one that caused the event, "held" those
// down after it.
void sendMouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void click(QWidget *target, QPointF at)
{
    sendMouse(target, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    // A release no longer counts its own button among those held, hence NoButton.
    sendMouse(target, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
}

void typeKey(QWidget *target, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// Compact JSON keeps the whole set on one output line.
QString savedSet(const ControlColour *swatch)
{
    const QJsonObject set = QJsonObject::fromVariantMap(swatch->writeProperties());
    return QString::fromUtf8(QJsonDocument(set).toJson(QJsonDocument::Compact));
}

// Needs at least three swatches, in the order main lists them. The steps build on each other:
// colours and the enabled state set early are still in force when the sets are saved.
void demo(const QList<ControlColour *> &swatches)
{
    ControlColour *red = swatches.at(0);
    ControlColour *wide = swatches.at(1);
    ControlColour *blue = swatches.at(2);

    for (const ControlColour *swatch : swatches)
        say(QStringLiteral("%1 colour %2").arg(swatch->objectName()).arg(swatch->colour()));

    say(QStringLiteral("-- set colours"));
    wide->setColour(65280);
    red->setColour(255); // unchanged: the host still hears of the put
    for (const ControlColour *swatch : swatches)
        say(QStringLiteral("%1 colour %2").arg(swatch->objectName()).arg(swatch->colour()));

    say(QStringLiteral("-- click %1").arg(red->objectName()));
    click(red, QPointF(5, 6));

    say(QStringLiteral("-- double click %1").arg(blue->objectName()));
    click(blue, QPointF(8, 8));
    // Qt sends a double click as press, release, double click, release: this event stands in for
    // the second press, so only a release follows.
    sendMouse(blue, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPointF(8, 8));
    sendMouse(blue, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPointF(8, 8));

    say(QStringLiteral("-- move over and type A on %1").arg(wide->objectName()));
    sendMouse(wide, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPointF(30.5, 2));
    typeKey(wide, Qt::Key_A, QStringLiteral("a"));

    say(QStringLiteral("-- disable %1 and click it").arg(wide->objectName()));
    // The swatch stays disabled from here on, so the click, the Delete key and its saved set all
    // meet it in that state.
    wide->setEnabledState(false);
    click(wide, QPointF(5, 5));
    typeKey(wide, Qt::Key_Delete, QString());

    say(QStringLiteral("-- saved sets"));
    for (const ControlColour *swatch : swatches)
        say(QStringLiteral("%1 %2").arg(swatch->objectName(), savedSet(swatch)));

    QString error;
    // A null result means failure, and the reason is then read from error.
    if (!Tintbox::createControl(QStringLiteral("Swatchkit.NoSuchControl"), nullptr, &error))
        say(QStringLiteral("-- unknown program id: ") + error);
    say(QStringLiteral("-- live swatches %1").arg(Tintbox::liveObjectCount()));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    Ui::HostWindow ui;
    // Fills the ui pointers, so it must run before any of them is used.
    ui.setupUi(&window);

    // The third swatch comes from a stored layout: its program id and saved set.
    const QByteArray stored = R"({"colour": 16711680})";
    QString error;
    QWidget *created = Tintbox::createControl(QString::fromLatin1(Tintbox::ProgramId),
                                              QJsonDocument::fromJson(stored).object().toVariantMap(),
                                              &window,
                                              &error);
    // Gives null both when nothing was created and when the control is of another type, so one
    // check covers both.
    auto *blue = qobject_cast<ControlColour *>(created);
    if (!blue) {
        say(QStringLiteral("cannot create the third swatch: ") + error);
        return 1;
    }
    // Has to come before watch(), which copies the name. The two swatches from the form get theirs
    // in setupUi().
    blue->setObjectName(QStringLiteral("swatchBlue"));
    blue->setGeometry(110, 20, 17, 17);

    // demo() picks the swatches by position, so this order matters.
    const QList<ControlColour *> swatches{ui.swatchRed, ui.swatchWide, blue};
    for (ControlColour *swatch : swatches)
        watch(swatch, ui.lastEvent);

    window.show();
    if (app.arguments().contains(QStringLiteral("--demo"))) {
        // The demo sends its input directly, so it runs to its end without the event loop, and the
        // program quits right after it.
        demo(swatches);
        return 0;
    }
    return app.exec();
}
