/*
 * Keeps the selected palette entries as 256 bits, together with the anchor that ranges start from
 * and the focus they reach. Every change goes through setBits, which stores the three values
 * together and emits changed() once. The single-index operations ignore an index out of range,
 * while selectRange clamps its ends.
 */
#include "document/EntrySelection.h"

#include <algorithm>

namespace {

// Both ends are included, in either order.
std::bitset<EntrySelection::Size> rangeBits(int a, int b)
{
    std::bitset<EntrySelection::Size> bits;
    for (int i = std::min(a, b); i <= std::max(a, b); ++i)
        bits.set(std::size_t(i));
    return bits;
}

} // namespace

EntrySelection::EntrySelection(QObject *parent)
    : QObject(parent)
{}

QList<int> EntrySelection::indexes() const
{
    QList<int> result;
    result.reserve(count());
    for (int i = 0; i < Size; ++i) {
        if (m_bits.test(std::size_t(i)))
            result << i;
    }
    return result;
}

int EntrySelection::first() const
{
    for (int i = 0; i < Size; ++i) {
        if (m_bits.test(std::size_t(i)))
            return i;
    }
    return -1;
}

int EntrySelection::last() const
{
    for (int i = Size - 1; i >= 0; --i) {
        if (m_bits.test(std::size_t(i)))
            return i;
    }
    return -1;
}

void EntrySelection::setBits(const std::bitset<Size> &bits, int anchor, int focus)
{
    // A move of anchor or focus alone still counts as a change; repeating the same state emits
    // nothing, so a drag within one entry stays quiet.
    if (bits == m_bits && anchor == m_anchor && focus == m_focus)
        return;
    m_bits = bits;
    m_anchor = anchor;
    m_focus = focus;
    emit changed();
}

void EntrySelection::select(int index)
{
    if (!valid(index))
        return;
    std::bitset<Size> bits;
    bits.set(std::size_t(index));
    setBits(bits, index, index);
}

void EntrySelection::extendTo(int index)
{
    if (!valid(index))
        return;
    // The anchor stays put, so select(10), extendTo(20), extendTo(5) leaves 5 to 10 selected.
    setBits(rangeBits(m_anchor, index), m_anchor, index);
}

void EntrySelection::toggle(int index)
{
    if (!valid(index))
        return;
    std::bitset<Size> bits = m_bits;
    bits.flip(std::size_t(index));
    // The anchor moves here even when the entry was just removed.
    setBits(bits, index, index);
}

void EntrySelection::addRange(int index)
{
    if (!valid(index))
        return;
    setBits(m_bits | rangeBits(m_anchor, index), m_anchor, index);
}

void EntrySelection::selectRange(int first, int last)
{
    first = std::clamp(first, 0, Size - 1);
    last = std::clamp(last, 0, Size - 1);
    setBits(rangeBits(first, last), first, last);
}

void EntrySelection::selectAll()
{
    selectRange(0, Size - 1);
}

void EntrySelection::clear()
{
    // Anchor and focus survive, so a later extendTo still has a starting point.
    setBits({}, m_anchor, m_focus);
}
