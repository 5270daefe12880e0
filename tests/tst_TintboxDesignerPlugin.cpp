/*
 * Checks a built Designer plugin from the outside: what it tells Designer about its widget, the
 * icon it offers, the widgets it creates and the XML it supplies for placing one. The plugin is
 * loaded once, before the tests, and they share that single instance through one interface
 * pointer. Its initialized state therefore carries over from one test to the next.
 */
#include "ControlColour.h"

#include <QPluginLoader>
#include <QXmlStreamReader>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// Loads the Designer plugin as Designer does, through Qt's plugin loader.
class tst_TintboxDesignerPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void describesTheSwatch();
    void toolboxPicture();
    void createsASwatchAtDesignSize();
    void placesASwatchFromItsXml();

private:
    QPluginLoader m_loader;
    QDesignerCustomWidgetInterface *m_plugin = nullptr;
};

void tst_TintboxDesignerPlugin::initTestCase()
{
    m_loader.setFileName(QStringLiteral(TINTBOX_DESIGNER_PLUGIN));
    // The metadata can be read without loading the library, so a wrong interface id shows up
    // before any plugin code runs.
    QCOMPARE(m_loader.metaData().value("IID").toString(),
             QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetInterface"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    // The loader owns the root object, so m_plugin is borrowed and must not be deleted here.
    m_plugin = qobject_cast<QDesignerCustomWidgetInterface *>(m_loader.instance());
    QVERIFY(m_plugin);
}

void tst_TintboxDesignerPlugin::describesTheSwatch()
{
    QCOMPARE(m_plugin->name(), QStringLiteral("ControlColour"));
    QCOMPARE(m_plugin->group(), QStringLiteral("Tintbox"));
    QCOMPARE(m_plugin->includeFile(), QStringLiteral("ControlColour.h"));
    QVERIFY(!m_plugin->isContainer());
    QVERIFY(!m_plugin->toolTip().isEmpty());
    // Must come before initialize(): the shared instance stays initialized afterwards.
    QVERIFY(!m_plugin->isInitialized());
    m_plugin->initialize(nullptr);
    QVERIFY(m_plugin->isInitialized());
}

void tst_TintboxDesignerPlugin::toolboxPicture()
{
    const QIcon icon = m_plugin->icon();
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(16, 15)});
    const QImage picture = icon.pixmap(QSize(16, 15)).toImage();
    QCOMPARE(picture.size(), QSize(16, 15));
    QVERIFY(!picture.hasAlphaChannel());
    // Framed like the swatch it stands for.
    QCOMPARE(picture.pixel(0, 0), qRgb(88, 88, 90));
    QCOMPARE(picture.pixel(15, 14), qRgb(88, 88, 90));
    QCOMPARE(picture.pixel(1, 1), qRgb(255, 255, 255));
}

void tst_TintboxDesignerPlugin::createsASwatchAtDesignSize()
{
    QWidget form;
    const int before = Tintbox::liveObjectCount();
    auto *swatch = qobject_cast<ControlColour *>(m_plugin->createWidget(&form));
    QVERIFY(swatch);
    QCOMPARE(swatch->parentWidget(), &form);
    QCOMPARE(swatch->size(), QSize(17, 17));
    // The count rises only if the plugin and this test share one Tintbox counter.
    QCOMPARE(Tintbox::liveObjectCount(), before + 1);

    // Designer's property editor works through the Qt properties.
    const QMetaObject *meta = swatch->metaObject();
    for (const char *name : {"colour", "color", "Enabled"}) {
        // An unknown name gives index -1 and so an invalid property, which fails the check below
        // with that name as its message.
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        QVERIFY2(property.isValid() && property.isWritable() && property.isDesignable(), name);
    }
    // setProperty() returns true only for a declared property; a misspelt name would add a dynamic
    // one and return false.
    QVERIFY(swatch->setProperty("colour", 255u));
    QCOMPARE(swatch->colour(), quint32(255));
    // A QColor property, which Designer edits with its colour picker.
    QCOMPARE(meta->property(meta->indexOfProperty("color")).metaType(), QMetaType::fromType<QColor>());
    QVERIFY(swatch->setProperty("color", QColor(0, 0, 255)));
    // Red is the low byte and blue the third: 255 * 65536 = 16711680.
    QCOMPARE(swatch->colour(), quint32(16711680));
}

void tst_TintboxDesignerPlugin::placesASwatchFromItsXml()
{
    QXmlStreamReader xml(m_plugin->domXml());
    QString widgetClass;
    QList<int> geometry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget"))
            widgetClass = xml.attributes().value("class").toString();
        // Sizes are gathered in document order, so any further width or height element would
        // lengthen the list and fail the comparison.
        if (xml.isStartElement()
            && (xml.name() == QLatin1String("width") || xml.name() == QLatin1String("height")))
            geometry << xml.readElementText().toInt();
    }
    // Malformed XML also ends the loop, so the error has to be checked separately.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(widgetClass, QStringLiteral("ControlColour"));
    QCOMPARE(geometry, QList<int>({17, 17}));
}

QTEST_MAIN(tst_TintboxDesignerPlugin)
#include "tst_TintboxDesignerPlugin.moc"
