#include "SpanishOrder.h"

namespace common {

namespace {

// The key character of c: its base letter in upper case ("á" -> "A", "ü" -> "U").
QChar keyChar(QChar c)
{
    const QString decomposed = c.decomposition();
    return (decomposed.isEmpty() ? c : decomposed.at(0)).toUpper();
}

// Key characters of the Latin-1 range, worked out once: names are almost all in it.
struct Latin1Keys {
    QChar key[256];
    Latin1Keys()
    {
        for (int i = 0; i < 256; ++i)
            key[i] = keyChar(QChar(i));
    }
};

const Latin1Keys& latin1Keys()
{
    static const Latin1Keys keys;
    return keys;
}

} // namespace

QString spanishSortKey(const QString& text)
{
    const Latin1Keys& latin1 = latin1Keys();
    QString key(text.size() * 2, Qt::Uninitialized); // an "ñ" takes two
    QChar* out = key.data();
    for (const QChar c : text) {
        if (c == u'ñ' || c == u'Ñ') {
            *out++ = u'N';
            *out++ = QChar(0x7f); // after every letter that may follow an N, before O
        } else {
            *out++ = c.unicode() < 256 ? latin1.key[c.unicode()] : keyChar(c);
        }
    }
    key.truncate(out - key.data());
    return key;
}

bool spanishLess(const QString& a, const QString& b)
{
    const int byKey = spanishSortKey(a).compare(spanishSortKey(b));
    return byKey != 0 ? byKey < 0 : a < b;
}

QString spanishSearchKey(const QString& text)
{
    const Latin1Keys& latin1 = latin1Keys();
    QString key(text.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QChar c : text) {
        if (c == u'ñ' || c == u'Ñ')
            *out++ = u'Ñ';
        else
            *out++ = c.unicode() < 256 ? latin1.key[c.unicode()] : keyChar(c);
    }
    return key;
}

} // namespace common
