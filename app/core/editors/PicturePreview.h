#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// An 8-bit indexed picture drawn through a palette: pixel value i takes entry i. Which pixels hold
// which value is worked out once, so a change to one entry rewrites just that entry's pixels
// instead of passing over the whole picture.
class PicturePreview
{
public:
    static constexpr int Entries = 256;
    using Colours = std::array<QRgb, Entries>;

    struct LoadResult
    {
        QImage indices; // Format_Indexed8 when the read succeeded
        QString error;  // a sentence for the user, empty on success
        bool ok() const { return error.isEmpty(); }
    };

    // Reads a picture through PictureFile and keeps its pixel values; a GIF's from its own colour
    // table. A picture without palette indices (true colour, 16-bit grey), one past PictureFile's
    // limits or cut short, a file that is no readable picture and a name that is not UTF-8 give an
    // error naming the file and the problem.
    static LoadResult load(const QString &path);
    // The pixel values of an indexed (or greyscale, or one-bit) image as Format_Indexed8; a null
    // image for a true-colour one.
    static QImage indicesOf(const QImage &image);

    // indices: Format_Indexed8, as indicesOf gives it. Every entry starts black.
    explicit PicturePreview(const QImage &indices);

    const QImage &image() const { return m_image; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    const Colours &colours() const { return m_colours; }

    // Redraws the pixels of one entry, and only those; nothing happens when the colour is the one
    // the entry already shows.
    void setColour(int entry, QRgb colour);
    // Every entry at once, through the map.
    void setColours(const Colours &colours);

    // How many pixels take the entry's colour.
    int pixelCount(int entry) const;

    // The picture drawn pixel by pixel, without the map: the reference the map must agree with.
    static QImage renderFull(const QImage &indices, const Colours &colours);

private:
    QImage m_image; // Format_RGB32
    Colours m_colours{};
    // The pixels of entry e are m_offsets[m_start[e] .. m_start[e + 1]), as offsets in pixels into
    // m_image's buffer (its stride included).
    std::array<std::uint32_t, Entries + 1> m_start{};
    std::vector<std::uint32_t> m_offsets;
};
