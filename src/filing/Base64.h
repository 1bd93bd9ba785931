#pragma once

#include <QByteArray>
#include <QString>

// Base64 with the standard alphabet (RFC 4648), as the expediente carries its schematic
// picture: one unbroken line, padded with "=".
namespace filing {

class Base64 {
public:
    static QString EncodeByteArray(const QByteArray& bytes);
    // A text as its Windows-1252 bytes.
    static QString EncodeString(const QString& text);
    // Line breaks and "=" are removed first; a final group of two or three characters
    // gives one or two bytes.
    static QByteArray DecodeToByteArray(const QString& text);
    // The bytes read back as Windows-1252.
    static QString DecodeToString(const QString& text);
};

} // namespace filing
