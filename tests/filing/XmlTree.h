#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

// A serialised XML document read back into a small tree, for the tests to look elements up
// by their path.
namespace testing_support {

struct XmlElement {
    QString name;
    QString text;
    std::vector<XmlElement> children;

    // The first element at a path of names below this one ("CERTIFICADO/TITULAR/NOMBRE");
    // nullptr when there is none.
    const XmlElement* at(const QString& path) const
    {
        const XmlElement* e = this;
        for (const QString& step : path.split(u'/')) {
            const XmlElement* next = nullptr;
            for (const XmlElement& c : e->children)
                if (c.name == step) {
                    next = &c;
                    break;
                }
            if (!next)
                return nullptr;
            e = next;
        }
        return e;
    }
    // The text at a path; "<missing>" when there is no such element.
    QString textAt(const QString& path) const
    {
        const XmlElement* e = at(path);
        return e ? e->text : QStringLiteral("<missing>");
    }
    QStringList childNames() const
    {
        QStringList names;
        for (const XmlElement& c : children)
            names << c.name;
        return names;
    }
    std::vector<const XmlElement*> all(const QString& name) const
    {
        std::vector<const XmlElement*> out;
        for (const XmlElement& c : children)
            if (c.name == name)
                out.push_back(&c);
        return out;
    }
};

// The document element of a serialised document (empty name when it cannot be read).
inline XmlElement readXmlTree(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    XmlElement root;
    std::vector<XmlElement*> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            XmlElement* parent = open.empty() ? nullptr : open.back();
            XmlElement* e = parent ? &parent->children.emplace_back() : &root;
            e->name = reader.name().toString();
            open.push_back(e);
        } else if (reader.isCharacters() && !open.empty()) {
            open.back()->text += reader.text();
        } else if (reader.isEndElement()) {
            open.pop_back();
        }
    }
    if (reader.hasError())
        return {};
    return root;
}

} // namespace testing_support
