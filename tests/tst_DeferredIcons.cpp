/*
 * Checks that a proxy style which puts off making the tool bar extension arrows still hands out
 * icons that look like those of the style it wraps. A counting style sits between Fusion and the
 * style under test, so a request that gets through leaves a trace in its counts. Reference icons
 * come from m_base->baseStyle(), below the counter, so fetching them adds no request of the test's
 * own. Both styles are made anew in init, which keeps the counts of one test out of the next.
 */
#include "DeferredIcons.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

// Fusion that counts what it is asked to draw; the style under test wraps it.
class CountingStyle : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the Fusion style created here.
    CountingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        // operator[] starts an icon not seen before at 0, so its first request leaves 1. The tests
        // read with value(), which gives 0 for an absent key and inserts nothing.
        ++asked[icon];
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    // Mutable because standardIcon is const. It is not reset anywhere; a fresh count comes with a
    // fresh object.
    mutable QHash<int, int> asked;
};

class tst_DeferredIcons : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void arrowIsMadeOnFirstUse();
    void drawsAsTheStyleItWraps_data();
    void drawsAsTheStyleItWraps();
    void otherIconsComeStraightFromTheStyle();

private:
    CountingStyle *m_base = nullptr;
    DeferredIconsStyle *m_style = nullptr;
};

// Qt Test runs this before each test function and again before each data row. Installing the style
// on the application is what makes the menu bar, which has no style of its own, ask it for the
// arrow.
void tst_DeferredIcons::init()
{
    m_base = new CountingStyle;
    m_style = new DeferredIconsStyle(m_base);
    // The application takes ownership of the style and deletes the one set before, so the fixture
    // must not delete m_style.
    QApplication::setStyle(m_style);
}

// The layout direction belongs to the whole application. Put back here rather than at the end of
// the test, it is restored even when a failed check returns early.
void tst_DeferredIcons::cleanup()
{
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_DeferredIcons::arrowIsMadeOnFirstUse()
{
    // A menu bar asks for its overflow arrow as it is made; the style wrapped is not asked yet.
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&File"));
    QCOMPARE(m_base->asked.value(QStyle::SP_ToolBarHorizontalExtensionButton), 0);

    const QIcon arrow = m_style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
    QCOMPARE(m_base->asked.value(QStyle::SP_ToolBarHorizontalExtensionButton), 0);
    // Asking for a pixmap is the first moment a picture is needed, so here the count goes from 0
    // to 1.
    QVERIFY(!arrow.pixmap(16, 16).isNull());
    QCOMPARE(m_base->asked.value(QStyle::SP_ToolBarHorizontalExtensionButton), 1);
    // Once made, kept, by copies of the icon too.
    const QIcon copy = arrow; // NOLINT(performance-unnecessary-copy-initialization): the copy is the case
    // 32 differs from the 16 asked before, so a kept 16 pixel pixmap would not be enough: the
    // count stays at 1 if the icon itself was kept and is shared with the copy.
    QVERIFY(!copy.pixmap(32, 32).isNull());
    QVERIFY(!arrow.isNull());
    QCOMPARE(m_base->asked.value(QStyle::SP_ToolBarHorizontalExtensionButton), 1);
}

void tst_DeferredIcons::drawsAsTheStyleItWraps_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<qreal>("ratio"); // device pixels a pixel
    QTest::newRow("horizontal 16") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight
                                   << 16 << int(QIcon::Normal) << 1.0;
    QTest::newRow("horizontal 16, right to left") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                                  << Qt::RightToLeft << 16 << int(QIcon::Normal) << 1.0;
    QTest::newRow("horizontal 8, disabled") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                            << Qt::LeftToRight << 8 << int(QIcon::Disabled) << 1.0;
    QTest::newRow("vertical 24") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight << 24
                                 << int(QIcon::Normal) << 1.0;
    QTest::newRow("horizontal 16, twice the pixels") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                                     << Qt::LeftToRight << 16 << int(QIcon::Normal) << 2.0;
    QTest::newRow("vertical 16, one and a half") << int(QStyle::SP_ToolBarVerticalExtensionButton)
                                                 << Qt::LeftToRight << 16 << int(QIcon::Normal) << 1.5;
}

void tst_DeferredIcons::drawsAsTheStyleItWraps()
{
    QFETCH(int, which);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, size);
    QFETCH(int, mode);
    QFETCH(qreal, ratio);
    // Set before either icon is requested: no option is passed below, so the direction is taken
    // from the application.
    QGuiApplication::setLayoutDirection(direction);
    const auto sp = QStyle::StandardPixmap(which);
    const auto m = QIcon::Mode(mode);
    const QIcon deferred = m_style->standardIcon(sp, nullptr, nullptr);
    // Taken from Fusion itself, as the picture to match.
    const QIcon own = m_base->baseStyle()->standardIcon(sp, nullptr, nullptr);

    QCOMPARE(deferred.actualSize(QSize(size, size), m), own.actualSize(QSize(size, size), m));
    QCOMPARE(deferred.availableSizes(m), own.availableSizes(m));
    // The size is in logical pixels: 16 at ratio 2.0 asks for up to 32 device pixels. Converted to
    // images, the two are compared by content.
    QCOMPARE(deferred.pixmap(QSize(size, size), ratio, m).toImage(),
             own.pixmap(QSize(size, size), ratio, m).toImage());

    // Painted into a rectangle larger than the picture, as a tool button does.
    auto painted = [size, m, ratio](const QIcon &icon) {
        // Size 16 at ratio 1.5 gives (26, 22) * 1.5, an image of 39 by 33 device pixels. With the
        // ratio set on the image, the painter still works in the logical 26 by 22.
        QImage image(QSize(size + 10, size + 6) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels; without the fill the two images could differ
        // outside the icon.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is returned.
            QPainter painter(&image);
            icon.paint(&painter, QRect(0, 0, size + 10, size + 6), Qt::AlignCenter, m);
        }
        return image;
    };
    QCOMPARE(painted(deferred), painted(own));
}

void tst_DeferredIcons::otherIconsComeStraightFromTheStyle()
{
    const QIcon ok = m_style->standardIcon(QStyle::SP_DialogOkButton, nullptr, nullptr);
    // One request already, though no pixmap has been asked for: this icon is not deferred.
    QCOMPARE(m_base->asked.value(QStyle::SP_DialogOkButton), 1);
    const QIcon own = m_base->baseStyle()->standardIcon(QStyle::SP_DialogOkButton, nullptr, nullptr);
    QCOMPARE(ok.pixmap(16).toImage(), own.pixmap(16).toImage());
    // With an option the direction comes from it: asked at once, as the option will not last.
    QStyleOption option;
    option.direction = Qt::RightToLeft;
    // The returned icon is dropped, as the count alone tells whether the request went through at
    // once.
    m_style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option, nullptr);
    QCOMPARE(m_base->asked.value(QStyle::SP_ToolBarHorizontalExtensionButton), 1);
}

QTEST_MAIN(tst_DeferredIcons)
#include "tst_DeferredIcons.moc"
