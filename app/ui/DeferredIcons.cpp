#include "DeferredIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace {

// An icon made on its first use. Pixmaps are asked of the made icon at one device pixel a pixel:
// QIcon has scaled the size already before it reaches an engine.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_make(std::move(make))
    {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // As the pictures' own engine paints: QIcon has fitted rect to the picture already, and fitting
    // it again could take a pixel off.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("tpe-deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

} // namespace

DeferredIconsStyle::DeferredIconsStyle(QStyle *base)
    : QProxyStyle(base)
{}

QIcon DeferredIconsStyle::standardIcon(StandardPixmap icon,
                                       const QStyleOption *option,
                                       const QWidget *widget) const
{
    // Only asked without an option: an option's direction cannot be kept for later.
    const bool deferred = !option
                          && (icon == SP_ToolBarHorizontalExtensionButton
                              || icon == SP_ToolBarVerticalExtensionButton);
    if (!deferred)
        return QProxyStyle::standardIcon(icon, option, widget);
    QPointer<const QWidget> asker(widget);
    QPointer<const QProxyStyle> self(this);
    return QIcon(new DeferredIconEngine([self, icon, asker]() -> QIcon {
        if (!self)
            return {};
        return self->baseStyle()->standardIcon(icon, nullptr, asker.data());
    }));
}
