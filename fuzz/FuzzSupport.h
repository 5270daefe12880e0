#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared by the fuzz targets: a property check that stops the run on the input that broke it, and a
// reader that cuts the fuzzer's bytes into the numbers and texts a target needs.

[[noreturn]] inline void fuzzFail(const char *file,
                                  int line,
                                  const char *condition,
                                  const QString &detail = {})
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
    std::abort(); // libFuzzer keeps the input as a crash artifact
}

// FUZZ_CHECK(condition) or FUZZ_CHECK(condition, detail text)
#define FUZZ_CHECK(condition, ...) \
    do { \
        if (!(condition)) \
            fuzzFail(__FILE__, __LINE__, #condition __VA_OPT__(, ) __VA_ARGS__); \
    } while (false)

// Quotes a text for a failure message, control characters escaped.
inline QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'"' || c == u'\\')
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

// A folder for the files a target writes, in memory where the machine has /dev/shm: saving syncs
// the file to disk, which would make every run wait on the disk.
inline const QTemporaryDir &fuzzTempDir()
{
    static const QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                       ? QStringLiteral("/dev/shm/tpe-fuzz-XXXXXX")
                                       : QString());
    return dir;
}

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}

    bool atEnd() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    // The next byte, 0 once the input is used up.
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }

    // A number below n (n > 0) from the next byte.
    int below(int n) { return byte() % n; }

    // The bytes up to the next separator byte (not included), or to the end.
    QByteArray field(char separator = '\n')
    {
        const std::size_t start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != std::uint8_t(separator))
            ++m_pos;
        QByteArray out(reinterpret_cast<const char *>(m_data + start), qsizetype(m_pos - start));
        if (m_pos < m_size)
            ++m_pos;
        return out;
    }

    // A text as a box would hold it: the field read as UTF-8.
    QString text(char separator = '\n') { return QString::fromUtf8(field(separator)); }

    QByteArray rest()
    {
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
        m_pos = m_size;
        return out;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
