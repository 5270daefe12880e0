#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

// The one way the program splits a text into lines (palette codecs, Descriptions.txt, clipboard
// text): LF, CR LF or CR alone end a line, and a last line end adds no empty line. Lines are views
// into the text, never copies. Bytes lose a leading UTF-8 byte order mark (decoded text has lost
// its own). Past maxLines it stops and says so.
template<typename View>
class BasicTextLines
{
public:
    explicit BasicTextLines(View text, int maxLines = std::numeric_limits<int>::max())
        : m_text(text)
        , m_maxLines(maxLines)
    {
        if constexpr (std::is_same_v<View, QByteArrayView>) {
            if (m_text.startsWith("\xEF\xBB\xBF"))
                m_text = m_text.sliced(3);
        }
    }

    // The next line; false at the end of the text or past the line limit.
    bool next(View &line)
    {
        const qsizetype size = m_text.size();
        if (m_pos >= size)
            return false;
        if (m_number == m_maxLines) {
            m_tooLong = true;
            return false;
        }
        const auto *data = raw();
        const qsizetype start = m_pos;
        // The next LF is looked for once and kept, so that a text of CR line ends is not searched to
        // its end again for every line; the line then ends at the first CR before it, if any.
        if (m_nextLf < start)
            m_nextLf = find(data, start, size, '\n');
        const qsizetype end = find(data, start, m_nextLf, '\r');
        line = m_text.sliced(start, end - start);
        m_pos = end + 1;
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
            ++m_pos;
        ++m_number;
        return true;
    }

    int number() const { return m_number; } // of the line last returned, from 1
    bool tooLong() const { return m_tooLong; }

private:
    auto raw() const
    {
        if constexpr (std::is_same_v<View, QByteArrayView>)
            return m_text.data();
        else
            return m_text.utf16();
    }

    // The position of c in data[from, to), or to.
    template<typename Char>
    static qsizetype find(const Char *data, qsizetype from, qsizetype to, char c)
    {
        if constexpr (sizeof(Char) == 1) {
            const void *at = std::memchr(data + from, c, size_t(to - from));
            return at ? static_cast<const Char *>(at) - data : to;
        } else {
            return std::find(data + from, data + to, Char(c)) - data;
        }
    }

    View m_text;
    int m_maxLines;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1;
    int m_number = 0;
    bool m_tooLong = false;
};

using TextLines = BasicTextLines<QByteArrayView>;
using StringLines = BasicTextLines<QStringView>;
