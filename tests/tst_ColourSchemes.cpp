#include "EveryWindow.h"
#include "QtDialogs.h"
#include "ScriptedDialogs.h"
#include "colour/Contrast.h"
#include "document/PaletteDocument.h"
#include "frmAbout.h"
#include "frmCompare.h"
#include "frmHelp.h"
#include "frmMain.h"
#include "frmPreview.h"
#include "frmTribes.h"
#include "palette/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// A dark desktop scheme as the common ones are: light grey text on blue-grey.
QPalette darkScheme()
{
    const QColor window(49, 54, 59);
    QPalette p(window, window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, QColor(239, 240, 241));
        p.setColor(group, QPalette::PlaceholderText, QColor(160, 164, 168));
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(130, 135, 140));
    p.setColor(QPalette::Base, QColor(35, 38, 41));
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Highlight, QColor(30, 90, 160));
    p.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    p.setColor(QPalette::Link, QColor(100, 170, 255));
    return p;
}

// A high-contrast scheme: white on black, disabled texts green.
QPalette highContrastScheme()
{
    QPalette p(Qt::black, Qt::black);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        p.setColor(QPalette::Active, role, Qt::white);
        p.setColor(QPalette::Inactive, role, Qt::white);
        p.setColor(QPalette::Disabled, role, QColor(63, 242, 63));
    }
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0, 255, 255));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, QColor(255, 255, 0));
    return p;
}

// A light scheme with dark buttons and headers, whose texts are light: text drawn on the button
// colour must take the button's text colour, not the one for text on the window or in a box.
// (Fusion's own menu bar mixes the two, so only the program's own drawing is measured under it.)
QPalette darkButtonsScheme()
{
    QPalette p(QColor(60, 64, 72), QColor(239, 239, 239));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::ButtonText, QColor(250, 250, 250));
        p.setColor(group, QPalette::WindowText, Qt::black);
        p.setColor(group, QPalette::Text, Qt::black);
    }
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(160, 164, 170));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Highlight, QColor(30, 90, 160));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// The texts of a window that do not stand out from their background in a picture of it: for each
// text, the background is the commonest colour of the place it is drawn in and the text the
// colour that contrasts most with it there. Enabled text needs 4.5:1 (WCAG AA); disabled text,
// which WCAG leaves out altogether, 3:1 so that a greyed caption can still be read.
class TextContrast
{
public:
    // only: measure the texts of that widget of the window alone.
    explicit TextContrast(QWidget *window, QWidget *only = nullptr)
        : m_window(window)
        , m_only(only)
        , m_shot(window->grab().toImage().convertToFormat(QImage::Format_RGB32))
    {}

    QStringList unreadable()
    {
        auto *main = qobject_cast<QMainWindow *>(m_window);
        if (main && !m_only)
            menuBar(main->menuBar());
        QList<QWidget *> widgets = (m_only ? m_only : m_window)->findChildren<QWidget *>();
        if (m_only)
            widgets.prepend(m_only);
        for (QWidget *w : widgets) {
            if (w->isVisibleTo(m_window) && w->window() == m_window)
                widget(w);
        }
        return m_failures;
    }

    // How many texts were measured, so a test can tell it looked at something.
    int measured() const { return m_measured; }

private:
    void widget(QWidget *w)
    {
        QStyle *style = w->style();
        const QFontMetrics fm = w->fontMetrics();
        const bool enabled = w->isEnabled();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty())
                return;
            const QRect contents = label->contentsRect();
            const QRect text = label->wordWrap() ? contents
                                                 : style->itemTextRect(fm,
                                                                       contents,
                                                                       int(label->alignment()),
                                                                       enabled,
                                                                       label->text());
            check(w, text & contents, label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                return;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            QRect contents;
            int alignment = Qt::AlignCenter;
            if (qobject_cast<QRadioButton *>(w)) {
                contents = style->subElementRect(QStyle::SE_RadioButtonContents, &option, w);
                alignment = Qt::AlignLeft | Qt::AlignVCenter;
            } else if (qobject_cast<QCheckBox *>(w)) {
                contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, w);
                alignment = Qt::AlignLeft | Qt::AlignVCenter;
            } else {
                // Inside the button's bevel, away from its outline and focus frame.
                contents = w->rect().adjusted(4, 4, -4, -4);
            }
            const QRect text = style->itemTextRect(fm,
                                                   contents,
                                                   alignment | Qt::TextShowMnemonic,
                                                   enabled,
                                                   option.text);
            check(w, text & contents, button->text());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            if (group->title().isEmpty())
                return;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.textAlignment = group->alignment();
            option.lineWidth = 1;
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            check(w,
                  style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w),
                  group->title());
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->text().isEmpty())
                return;
            const QRect contents = w->rect().adjusted(3, 3, -3, -3);
            check(w,
                  style->itemTextRect(fm, contents, int(edit->alignment()), enabled, edit->text()) & contents,
                  edit->text());
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.currentText = combo->currentText();
            check(w,
                  style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w),
                  combo->currentText());
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            headerView(header);
        } else if (auto *table = qobject_cast<QTableView *>(w)) {
            tableView(table);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            check(plain->viewport(), plain->viewport()->rect(), QStringLiteral("text"));
        }
    }

    void menuBar(QMenuBar *bar)
    {
        for (QAction *action : bar->actions()) {
            const QRect item = bar->actionGeometry(action);
            check(bar,
                  bar->style()->itemTextRect(bar->fontMetrics(),
                                             item,
                                             Qt::AlignCenter | Qt::TextShowMnemonic,
                                             action->isEnabled(),
                                             action->text())
                      & item,
                  action->text());
        }
    }

    void headerView(QHeaderView *header)
    {
        if (!header->model())
            return;
        for (int i = 0; i < header->count(); ++i) {
            const QString text = header->model()->headerData(i, header->orientation()).toString();
            if (text.isEmpty() || header->isSectionHidden(i))
                continue;
            const int position = header->sectionViewportPosition(i);
            const QRect section = header->orientation() == Qt::Horizontal
                                      ? QRect(position, 0, header->sectionSize(i), header->height())
                                      : QRect(0, position, header->width(), header->sectionSize(i));
            check(header->viewport(), section.adjusted(3, 2, -3, -2), text);
        }
    }

    // The cells in sight that hold a text.
    void tableView(QTableView *table)
    {
        const QRect sight = table->viewport()->rect();
        const int firstRow = table->rowAt(0);
        const int lastRow = table->rowAt(sight.height() - 1) < 0 ? table->model()->rowCount() - 1
                                                                 : table->rowAt(sight.height() - 1);
        for (int r = std::max(0, firstRow); r <= lastRow; ++r) {
            for (int c = 0; c < table->model()->columnCount(); ++c) {
                const QModelIndex index = table->model()->index(r, c);
                const QString text = index.data().toString();
                const QRect cell = table->visualRect(index).adjusted(2, 1, -2, -1);
                if (text.isEmpty() || table->isColumnHidden(c) || !sight.contains(cell))
                    continue;
                check(table->viewport(), cell, QStringLiteral("cell %1,%2 \"%3\"").arg(r).arg(c).arg(text));
            }
        }
    }

    void check(QWidget *w, const QRect &local, const QString &text)
    {
        // Only what is in sight: a cell widget scrolled away is still "visible".
        const QRect seen = local & w->visibleRegion().boundingRect();
        const QRect place = QRect(w->mapTo(m_window, seen.topLeft()), seen.size()) & m_shot.rect();
        if (place.width() < 2 || place.height() < 2)
            return;
        QHash<QRgb, int> counts;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                ++counts[m_shot.pixel(x, y)];
        QRgb background = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        }
        double best = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, Contrast::ratio(QColor(it.key()), QColor(background)));
        ++m_measured;
        const double needed = w->isEnabled() ? Contrast::TextMinimum : Contrast::LargeTextMinimum;
        if (best < needed) {
            const QWidget *named = w;
            while ((named->objectName().isEmpty() || named->objectName().startsWith(QLatin1String("qt_")))
                   && named->parentWidget() && named != m_window)
                named = named->parentWidget();
            m_failures << QStringLiteral("%1/%2 (%3) \"%4\": %5 < %6")
                              .arg(m_window->objectName(),
                                   named->objectName(),
                                   QLatin1String(w->metaObject()->className()),
                                   text.left(40))
                              .arg(best, 0, 'f', 2)
                              .arg(needed);
        }
    }

    QWidget *m_window;
    QWidget *m_only;
    QImage m_shot;
    QStringList m_failures;
    int m_measured = 0;
};

} // namespace

class tst_ColourSchemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void measuringFindsUnreadableText();
    void everyWindowReadable_data();
    void everyWindowReadable();
    void tribeLabelsKeepTheirHue_data();
    void tribeLabelsKeepTheirHue();
    void aboutTakesItsColoursFromTheScheme();
    void gridTextOnTheButtonColourTakesTheButtonTextColour();

private:
    // Applies a scheme to the whole program, as a desktop does when the user switches it.
    static void applyScheme(const QString &scheme);

    QPalette m_light;
    EveryWindow m_windows;
};

void tst_ColourSchemes::applyScheme(const QString &scheme)
{
    QApplication::setPalette(scheme == QLatin1String("dark")            ? darkScheme()
                             : scheme == QLatin1String("high contrast") ? highContrastScheme()
                                                                        : darkButtonsScheme());
    // Windows take a new palette from the event loop.
    QCoreApplication::processEvents();
}

void tst_ColourSchemes::initTestCase()
{
    // The style that draws from the palette on every desktop.
    QApplication::setStyle(QStringLiteral("Fusion"));
    m_light = QApplication::palette();
    // Every window opens under the light scheme; the tests switch the scheme while they are open.
    QVERIFY(m_windows.open(QStringLiteral(TPE_TEST_DATA "/PAL0.DAT")));
}

void tst_ColourSchemes::cleanup()
{
    QApplication::setPalette(m_light);
    QCoreApplication::processEvents();
}

void tst_ColourSchemes::measuringFindsUnreadableText()
{
    // GIVEN a window under the dark scheme with one text forced black and one left to the scheme
    applyScheme(QStringLiteral("dark"));
    QWidget w;
    w.setObjectName(QStringLiteral("fixture"));
    w.resize(200, 60);
    auto *forced = new QLabel(QStringLiteral("Forced black"), &w);
    forced->setObjectName(QStringLiteral("forced"));
    forced->setGeometry(4, 4, 190, 20);
    QPalette black;
    black.setColor(QPalette::WindowText, Qt::black);
    forced->setPalette(black);
    auto *schemed = new QLabel(QStringLiteral("From the scheme"), &w);
    schemed->setObjectName(QStringLiteral("schemed"));
    schemed->setGeometry(4, 30, 190, 20);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // WHEN its texts are measured THEN the forced one alone is named
    TextContrast measure(&w);
    const QStringList failures = measure.unreadable();
    QCOMPARE(measure.measured(), 2);
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().startsWith(QLatin1String("fixture/forced (QLabel)")),
             qPrintable(failures.first()));
}

void tst_ColourSchemes::everyWindowReadable_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("name");
    QStringList names = EveryWindow::names() << QStringLiteral("Recover");
    // The board draws no text, and the History only the lines of a plain list the measure does not
    // read; neither has text of its own colours to check.
    names.removeAll(QStringLiteral("swatchDock"));
    names.removeAll(QStringLiteral("historyDock"));
    for (const char *scheme : {"dark", "high contrast"})
        for (const QString &name : names)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(name, QLatin1String(scheme))))
                << QString::fromLatin1(scheme) << name;
}

void tst_ColourSchemes::everyWindowReadable()
{
    QFETCH(QString, scheme);
    QFETCH(QString, name);
    applyScheme(scheme);
    QStringList failures;
    int measured = 0;
    if (name == QLatin1String("Recover")) {
        // The question a new run asks about work a killed run left behind, as the program shows it.
        QtDialogs dialogs(&m_windows.main());
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            box->setObjectName(QStringLiteral("Recover"));
            TextContrast measure(box);
            failures = measure.unreadable();
            measured = measure.measured();
            box->button(QMessageBox::No)->click();
        });
        QVERIFY(!dialogs.ask(PaletteDocument::AppTitle,
                             QStringLiteral("Unsaved changes to PAL1.DAT from 2026-12-15 10:00 were kept. "
                                            "Restore them?")));
    } else {
        QWidget *w = m_windows.window(name);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        TextContrast measure(w);
        failures = measure.unreadable();
        measured = measure.measured();
    }
    QVERIFY2(measured > 0, "no text measured");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void tst_ColourSchemes::tribeLabelsKeepTheirHue_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("dark") << "dark";
    QTest::newRow("high contrast") << "high contrast";
}

void tst_ColourSchemes::tribeLabelsKeepTheirHue()
{
    QFETCH(QString, scheme);
    // Under the light scheme the labels are in the colours they were made in.
    const QColor designed[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)}; // (0), (1), (2)
    for (int i = 0; i < 3; ++i) {
        const auto *label = m_windows.tribes().findChild<QLabel *>(QStringLiteral("lblColour(%1)").arg(i));
        QCOMPARE(label->palette().color(QPalette::WindowText), designed[i]);
    }
    // Switched while the dialog is open, they turn readable in the same hue.
    applyScheme(scheme);
    const QColor window = m_windows.tribes().palette().color(QPalette::Window);
    for (int i = 0; i < 3; ++i) {
        const auto *label = m_windows.tribes().findChild<QLabel *>(QStringLiteral("lblColour(%1)").arg(i));
        const QColor shown = label->palette().color(QPalette::WindowText);
        QVERIFY2(Contrast::ratio(shown, window) >= 4.5, qPrintable(shown.name()));
        QVERIFY2(qAbs(shown.hslHueF() - designed[i].hslHueF()) * 360 < 2, qPrintable(shown.name()));
        QCOMPARE(label->palette().color(QPalette::Window), window);
    }
    // A dialog opened under the scheme starts so.
    {
        frmTribes opened(m_windows.main().document(), m_windows.dialogs());
        for (int i = 0; i < 3; ++i) {
            const auto *label = opened.findChild<QLabel *>(QStringLiteral("lblColour(%1)").arg(i));
            const QColor shown = label->palette().color(QPalette::WindowText);
            QVERIFY2(Contrast::ratio(shown, window) >= 4.5, qPrintable(shown.name()));
            QVERIFY2(qAbs(shown.hslHueF() - designed[i].hslHueF()) * 360 < 2, qPrintable(shown.name()));
        }
    }
    // And back again.
    QApplication::setPalette(m_light);
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        const auto *label = m_windows.tribes().findChild<QLabel *>(QStringLiteral("lblColour(%1)").arg(i));
        QCOMPARE(label->palette().color(QPalette::WindowText), designed[i]);
    }
}

void tst_ColourSchemes::aboutTakesItsColoursFromTheScheme()
{
    frmAbout *about = m_windows.main().aboutWindow();
    QVERIFY(about);
    applyScheme(QStringLiteral("dark"));
    const QPalette dark = darkScheme();
    const QImage shot = about->grab().toImage();
    // The etched line: one pixel of the scheme's shadow on two of its light, across the window.
    for (const int x : {0, about->width() / 2, about->width() - 1}) {
        QCOMPARE(QColor(shot.pixel(x, 123)).name(), dark.color(QPalette::Dark).name());
        QCOMPARE(QColor(shot.pixel(x, 124)).name(), dark.color(QPalette::Light).name());
        QCOMPARE(QColor(shot.pixel(x, 125)).name(), dark.color(QPalette::Light).name());
    }
    for (const char *name : {"lblTitle", "lblVersion", "lblDescription", "Label1", "lblDisclaimer"}) {
        const auto *label = about->findChild<QLabel *>(QLatin1String(name));
        QCOMPARE(label->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    }
}

void tst_ColourSchemes::gridTextOnTheButtonColourTakesTheButtonTextColour()
{
    // The index and description columns are drawn in the button colour, like the headers.
    applyScheme(QStringLiteral("dark buttons"));
    QWidget *grid = m_windows.main().findChild<QWidget *>(QStringLiteral("Grid1"));
    QVERIFY(grid);
    TextContrast measure(&m_windows.main(), grid);
    const QStringList failures = measure.unreadable();
    QVERIFY(measure.measured() > 100);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_ColourSchemes)
#include "tst_ColourSchemes.moc"
