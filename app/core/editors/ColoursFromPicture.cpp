/*
 * Finds new colours in a picture with libimagequant and writes colours into chosen palette
 * entries. quantize() tells the quantizer which colours the other entries keep, crosses those off
 * the palette it finds and returns the rest from dark to light, leaving the document alone. fill()
 * then writes such a list through one Transaction, so a single undo takes it back. A range of
 * entries and a free selection have their own overloads of both.
 */
#include "editors/ColoursFromPicture.h"

#include "document/PaletteDocument.h"
#include "document/Transaction.h"

#include "colour/Contrast.h"

#include <QCoreApplication>

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <memory>

namespace ColoursFromPicture {
namespace {

// One deleter serves the three handle types, the overload being chosen by the pointer. unique_ptr
// does not call it for null, so a failed create needs no care.
struct Free
{
    void operator()(liq_attr *p) const { liq_attr_destroy(p); }
    void operator()(liq_image *p) const { liq_image_destroy(p); }
    void operator()(liq_result *p) const { liq_result_destroy(p); }
};

double luminance(const PaletteEntry &e)
{
    return Contrast::relativeLuminance(QColor(e.red, e.green, e.blue));
}

struct Watch
{
    const std::atomic<bool> *cancel;
    std::atomic<int> *progress;
};

// libimagequant's progress callback: 0 stops the quantizer.
int watched(float percent, void *user)
{
    const auto *watch = static_cast<const Watch *>(user);
    // Either pointer may be null, as a caller can ask for progress, for cancelling or for both.
    if (watch->progress)
        watch->progress->store(std::clamp(int(percent), 0, 100));
    return watch->cancel && watch->cancel->load() ? 0 : 1;
}

} // namespace

Result quantize(const QImage &picture, const Palette &palette, int first, int last)
{
    if (first < 0 || last >= Palette::Size || last < first) {
        Result result;
        result.error = QCoreApplication::translate("ColoursFromPicture",
                                                   "The entries to fill must be a range within 0 to 255.");
        return result;
    }
    EntryRange::Entries entries;
    for (int i = first; i <= last; ++i)
        entries.set(std::size_t(i));
    return quantize(picture, palette, entries);
}

Result quantize(const QImage &picture,
                const Palette &palette,
                const EntryRange::Entries &entries,
                const std::atomic<bool> *cancel,
                std::atomic<int> *progress)
{
    Result result;
    if (entries.none()) {
        result.error = QCoreApplication::translate("ColoursFromPicture", "There are no entries to fill.");
        return result;
    }
    if (picture.isNull()) {
        result.error = QCoreApplication::translate("ColoursFromPicture",
                                                   "There is no picture to take colours from.");
        return result;
    }
    const int wanted = int(entries.count());

    // Each colour the palette keeps outside the range, once.
    QList<PaletteEntry> fixed;
    for (int i = 0; i < Palette::Size; ++i) {
        if (entries.test(std::size_t(i)))
            continue;
        const PaletteEntry &e = palette.entries[std::size_t(i)];
        if (!fixed.contains(e))
            fixed << e;
    }

    // RGBA8888 lays the bytes out as red, green, blue, alpha on every platform, which is the order
    // libimagequant reads. This copy must outlive the quantizer's image, which keeps pointers to
    // its rows.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    std::unique_ptr<liq_attr, Free> attr(liq_attr_create());
    if (!attr) {
        result.error = QCoreApplication::translate("ColoursFromPicture", "The quantizer could not start.");
        return result;
    }
    // The fixed colours take places in the quantizer's palette, so they are added to the number
    // wanted: 16 entries to fill beside 200 distinct kept colours ask for 216. libimagequant
    // accepts 2 to 256.
    liq_set_max_colors(attr.get(), std::clamp(wanted + int(fixed.size()), 2, 256));
    // The callback is given this object's address, so it has to live until the quantizing is over.
    Watch watch{cancel, progress};
    if (cancel || progress)
        liq_attr_set_progress_callback(attr.get(), watched, &watch);
    // Rows are handed over one by one: a QImage pads each line.
    std::vector<void *> rows(std::size_t(rgba.height()));
    // constScanLine() hands out the row without detaching the image; the cast only suits the type
    // of the row array.
    for (int y = 0; y < rgba.height(); ++y)
        rows[std::size_t(y)] = const_cast<uchar *>(rgba.constScanLine(y));
    std::unique_ptr<liq_image, Free> image(
        liq_image_create_rgba_rows(attr.get(), rows.data(), rgba.width(), rgba.height(), 0));
    if (!image) {
        result.error = QCoreApplication::translate("ColoursFromPicture",
                                                   "The quantizer cannot take this picture.");
        return result;
    }
    for (const PaletteEntry &e : fixed)
        liq_image_add_fixed_color(image.get(), liq_color{e.red, e.green, e.blue, 255});

    // libimagequant's OpenMP workers spin while they wait for work, burning every core for seconds
    // (57 s of CPU for 5 s of wall time on a photo), and the wait policy that stops it is read from
    // the environment when libgomp loads, before main. Its parallel parts gain nothing measurable
    // here (1.8 s either way on a 1920 x 1080 picture), so it works on the calling thread alone.
    omp_set_num_threads(1);
    liq_result *raw = nullptr;
    const liq_error status = liq_image_quantize(image.get(), attr.get(), &raw);
    // Cancelling is looked at before the status, because a stopped quantizer also returns an error
    // and would be reported as a picture without colours. A result may exist all the same when the
    // flag turned true late; no unique_ptr owns it yet, so it is destroyed by hand.
    if (cancel && cancel->load()) {
        if (raw)
            liq_result_destroy(raw);
        result.error = QCoreApplication::translate("ColoursFromPicture",
                                                   "Stopped before the colours were found.");
        return result;
    }
    if (status != LIQ_OK || !raw) {
        result.error = QCoreApplication::translate("ColoursFromPicture",
                                                   "The quantizer found no colours in the picture.");
        return result;
    }
    std::unique_ptr<liq_result, Free> quantized(raw);
    const liq_palette *found = liq_get_palette(quantized.get());

    // What the quantizer adds beside the fixed colours is the range's new colours.
    QList<PaletteEntry> remaining = fixed;
    // Each find equal to a kept colour is crossed off instead of returned. If all 200 kept colours
    // turn up among 216 finds, 16 are left for the entries.
    for (unsigned i = 0; i < found->count; ++i) {
        const liq_color &c = found->entries[i];
        const PaletteEntry e{c.r, c.g, c.b};
        if (remaining.removeOne(e))
            continue;
        // Alpha has been dropped, so two finds that differ only in it are one colour here. The
        // result can therefore hold fewer colours than wanted, and this is not an error.
        if (result.colours.size() < wanted && !result.colours.contains(e))
            result.colours << e;
    }
    // Colours of equal luminance stay in the quantizer's order.
    std::stable_sort(result.colours.begin(),
                     result.colours.end(),
                     [](const PaletteEntry &a, const PaletteEntry &b) { return luminance(a) < luminance(b); });
    return result;
}

void fill(PaletteDocument &document, const EntryRange::Entries &entries, const QList<PaletteEntry> &colours)
{
    const QList<int> indexes = EntryRange::indexes(entries);
    // Entries without gaps go to the range overload, so their step is named by first and last
    // entry.
    if (const auto run = EntryRange::span(entries)) {
        fill(document, run->first, run->second, colours);
        return;
    }
    Transaction step(document);
    {
        GridModel::Batch batch(document.grid());
        // The shorter list sets the end: with 5 colours for 8 entries the last 3 keep theirs.
        for (int i = 0; i < colours.size() && i < indexes.size(); ++i)
            step.writeColour(indexes[i], colours[i]);
    }
    step.commit(QCoreApplication::translate("frmColoursFromPicture", "Colours from picture: entries %1")
                    .arg(EntryRange::text(entries)));
}

void fill(PaletteDocument &document, int first, int last, const QList<PaletteEntry> &colours)
{
    Transaction step(document);
    {
        // The inner block ends the batch before commit() reads the rows again.
        GridModel::Batch batch(document.grid());
        // The list alone decides how many entries are written: from first 16, three colours go to
        // 16, 17 and 18. last serves only the step's name.
        for (int i = 0; i < colours.size(); ++i)
            step.writeColour(first + i, colours[i]);
    }
    step.commit(QCoreApplication::translate("frmColoursFromPicture", "Colours from picture: entries %1 to %2")
                    .arg(first)
                    .arg(last));
}

} // namespace ColoursFromPicture
