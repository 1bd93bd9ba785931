/*
 * Moves bytes and text to and from Base64, with the text variants passing through Windows-1252
 * bytes around the byte variants.
 */
#include "Base64.h"

#include "SubmissionPage.h"

namespace filing {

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
    // Characters outside Latin-1 become "?" here, which the decoder skips.
    QByteArray clean = text.toLatin1();
    clean.replace('\r', QByteArray()).replace('\n', QByteArray()).replace('=', QByteArray());
    return QByteArray::fromBase64(clean);
}

QString Base64::DecodeToString(const QString& text)
{
    return fromWindows1252(DecodeToByteArray(text));
}

} // namespace filing
