#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>

namespace fuzzing {

// Reads an input as the parts a target needs: some lines, then the rest. The seed files
// stay readable text; the fuzzer mutates them as bytes.
class FuzzInput {
public:
    explicit FuzzInput(QByteArrayView bytes) : m_bytes(bytes) { }

    // The bytes up to the next LF (which is consumed, a CR before it kept), or to the end.
    QByteArrayView line()
    {
        const qsizetype end = m_bytes.indexOf('\n');
        const QByteArrayView out = end < 0 ? m_bytes : m_bytes.first(end);
        m_bytes = end < 0 ? QByteArrayView() : m_bytes.sliced(end + 1);
        return out;
    }

    QString textLine() { return QString::fromUtf8(line()); }

    // Everything not read yet.
    QByteArrayView rest()
    {
        const QByteArrayView out = m_bytes;
        m_bytes = {};
        return out;
    }

    // The whole numbers of a line, in order: runs of digits with an optional minus, anything
    // else between them; the ones missing are 0. Each is kept within ±1,000,000.
    template <std::size_t N> static std::array<int, N> numbers(QByteArrayView line)
    {
        std::array<int, N> out{};
        std::size_t found = 0;
        qsizetype i = 0;
        while (i < line.size() && found < N) {
            const bool minus = line[i] == '-' && i + 1 < line.size() && isDigit(line[i + 1]);
            if (!minus && !isDigit(line[i])) {
                ++i;
                continue;
            }
            if (minus)
                ++i;
            int value = 0;
            for (; i < line.size() && isDigit(line[i]); ++i)
                value = value >= 100000 ? 1000000 : value * 10 + (line[i] - '0');
            out[found++] = minus ? -value : value;
        }
        return out;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    QByteArrayView m_bytes;
};

} // namespace fuzzing
