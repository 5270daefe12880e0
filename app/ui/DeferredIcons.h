#pragma once

#include <QProxyStyle>

// The application's style, with the menu bar's overflow arrows read only when first drawn. Every
// menu bar asks for them as it is made, and the picture reader, to find the files' format, loads
// every image format plugin and the libraries behind them: a large part of the start-up's page
// faults for an arrow that shows only when the menus do not fit. Everything else is the style's.
class DeferredIconsStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes base over; it is the style the application would otherwise use.
    explicit DeferredIconsStyle(QStyle *base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
};
