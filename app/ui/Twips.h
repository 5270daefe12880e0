#pragma once

#include <QRect>

// Window layouts are given in twips, 1/1440 inch: 15 make one pixel at 96 dots per inch. Qt's
// high-DPI scaling does the rest.
namespace Twips {

constexpr int PerPixel = 15;

// Pixels for a length in twips, to the nearest pixel.
constexpr int px(int twips)
{
    return (twips + PerPixel / 2) / PerPixel;
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace Twips
