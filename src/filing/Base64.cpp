#include "Base64.h"

#include "SubmissionPage.h"

namespace filing {

namespace {

// Windows-1252 bytes back to text; the bytes the code page leaves undefined stay as the
// same code points, as the system's converter gives them.
QString from1252(const QByteArray& bytes)
{
    static const char16_t high[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += QChar(u >= 0x80 && u < 0xA0 ? high[u - 0x80] : char16_t(u));
    }
    return out;
}

} // namespace

QString Base64::EncodeByteArray(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString Base64::EncodeString(const QString& text)
{
    return EncodeByteArray(windows1252(text));
}

QByteArray Base64::DecodeToByteArray(const QString& text)
{
    QByteArray clean = text.toLatin1();
    clean.replace('\r', QByteArray()).replace('\n', QByteArray()).replace('=', QByteArray());
    return QByteArray::fromBase64(clean);
}

QString Base64::DecodeToString(const QString& text)
{
    return from1252(DecodeToByteArray(text));
}

} // namespace filing
