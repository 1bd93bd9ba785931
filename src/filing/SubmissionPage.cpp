#include "SubmissionPage.h"

#include "XmlDocument.h"
#include "common/DepartmentText.h"

#include <QList>
#include <QStringList>

#include <libxml/tree.h>

#include <array>

namespace filing {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page leaves the byte undefined.
constexpr std::array<char16_t, 32> kHigh1252 = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The byte of a character in Windows-1252; -1 when the code page has none.
int byte1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (std::size_t i = 0; i < kHigh1252.size(); ++i)
        if (kHigh1252[i] != 0 && kHigh1252[i] == c)
            return int(0x80 + i);
    return -1;
}

// Whether the department reads the character back: one table with the fields' own check.
bool carried(char32_t c)
{
    return common::department::reads(c);
}

// The text of an attribute value between single quotes, as the browser reads it back.
QString attributeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The name the user knows a field of the expediente by, from the element's path.
QString fieldName(const QString& path)
{
    static const std::pair<const char*, const char*> names[] = {
        {"TITULAR/NOMBRE", "Nombre y apellidos del titular"},
        {"TITULAR/NIF", "NIF del titular"},
        {"TITULAR/PROVINCIA/NOMBRE", "Provincia del titular"},
        {"TITULAR/MUNICIPIO/NOMBRE", "Municipio del titular"},
        {"TITULAR/LOCALIDAD/NOMBRE", "Localidad del titular"},
        {"TITULAR/CALLE/NOMBRE", "Domicilio del titular"},
        {"TITULAR/PORTAL", "Número del domicilio del titular"},
        {"REPRESENTANTE/NOMBRE", "Representante"},
        {"REPRESENTANTE/NIF", "NIF del representante"},
        {"CUPS", "CUPS"},
        {"EMP_INSTALADORA/NOMBRE", "Nombre de la empresa instaladora"},
        {"EMP_INSTALADORA/CODIGO", "Número de la empresa instaladora"},
        {"INSTALADOR/NOMBRE", "Nombre del instalador"},
        {"INSTALADOR/NIF", "NIF del instalador"},
        {"INSTALADOR/CARNET", "Carné del instalador"},
        {"INSTALACION/PROVINCIA/NOMBRE", "Provincia de la instalación"},
        {"INSTALACION/MUNICIPIO/NOMBRE", "Municipio de la instalación"},
        {"INSTALACION/LOCALIDAD/NOMBRE", "Localidad de la instalación"},
        {"INSTALACION/CALLE/NOMBRE", "Emplazamiento de la instalación"},
        {"INSTALACION/PORTAL", "Número del emplazamiento"},
        {"INSTALACION/EMAIL", "Correo electrónico del instalador"},
        {"INSTALACION/ESCALERA", "Escalera"},
        {"INSTALACION/PISO", "Piso"},
        {"INSTALACION/PUERTA", "Puerta"},
        {"TIPO_INST/DESC_USO", "Descripción del uso"},
        {"SUMINISTRO/DESCRIPCION", "Suministro complementario"},
        {"SUMINISTRO_VIV/DESCRIPCION", "Descripción de una línea del edificio"},
        {"MEMORIA_POR/OTRA_DESC", "Otra razón de la memoria"},
        {"PUNTO_CONEXION/DESCRIPCION", "Otro punto de conexión"},
        {"TIPO_ACOMETIDA/DESCRIPCION", "Otro tipo de acometida"},
        {"TIPO_LINEA/DESCRIPCION", "Otro tipo de línea general de alimentación"},
        {"PTA_TIERRA/DESCRIPCION", "Otro tipo de puesta a tierra"},
        {"TIPO_CGP", "Tipo de C.G.P."},
        {"TIPO_MODULO", "Tipo de módulo de medida"},
        {"SITUACION_MODULO", "Situación del módulo de medida"},
        {"CARGAS_INDUSTRIALES/DESCRIPCION", "Receptor de la relación de cargas"},
        {"CARGAS_OFICINAS/OTRAS_CARGAS", "Otras cargas"},
        {"TIPO_INS_CIRCTO/DESCRIPCION", "Descripción del método de instalación D, E o F"},
        {"OTRA_DESCRIPCION", "Nombre de un circuito"},
        {"DESCRIPCION", "Nombre de un circuito"},
        {"MEMORIA_DESCRIPTIVA", "Memoria descriptiva"},
    };
    for (const auto& [suffix, name] : names) {
        const QString s = QString::fromLatin1(suffix);
        if (path == s || path.endsWith(u'/' + s))
            return QString::fromUtf8(name);
    }
    return path;
}

// The element names from below EXPEDIENTE down to the node.
QString elementPath(const xmlNode* node)
{
    QStringList names;
    for (const xmlNode* n = node; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
        if (name == QLatin1String("EXPEDIENTE"))
            break;
        names.prepend(name);
    }
    return names.join(u'/');
}

std::optional<UncarriedText> search(const xmlNode* node)
{
    for (const xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_TEXT_NODE && n->content) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(n->content));
            for (const char32_t c : text.toUcs4())
                if (!carried(c)) {
                    const QString path = elementPath(n->parent);
                    return UncarriedText{path, fieldName(path), text, QString::fromUcs4(&c, 1)};
                }
        }
        if (n->type == XML_ELEMENT_NODE)
            if (std::optional<UncarriedText> found = search(n->children))
                return found;
    }
    return std::nullopt;
}

} // namespace

bool carriedToTheDepartment(QChar c)
{
    return common::department::reads(c);
}

QByteArray windows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const int b = byte1252(c);
        if (b >= 0)
            out += char(b);
        else
            out += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        const char16_t high = u >= 0x80 && u < 0xA0 ? kHigh1252[u - 0x80] : 0;
        out += QChar(high != 0 ? high : char16_t(u));
    }
    return out;
}

QString postedExpediente(const QByteArray& expedienteText)
{
    QString text = QString::fromUtf8(expedienteText);
    text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    text.replace(u'\'', u' ');
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-3\" ?> ") + text;
}

QString submissionAddress(const QString& deploymentAddress, const QString& storedAddress)
{
    const QString configured = deploymentAddress.trimmed();
    return configured.isEmpty() ? storedAddress.trimmed() : configured;
}

QByteArray submissionPage(const QByteArray& expedienteText, const QString& address)
{
    const QString page = QStringLiteral(
        "<html><head><title>Transferencia de Boletin al Departamento de Industria</title>"
        "<style type='text/css'>"
        "h1 {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 12px; font-weight: bold; "
        "color: #333333; width: 180px}"
        "h6 {font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 11px; font-weight: normal; "
        "color: #333333}"
        "</style></head>"
        "<body style='margin: 5%; background-color: #EEEEEE; background-image: url(../fondo.gif)'>"
        "<center>"
        "<div style='width: 600px; height: 350px; position: relative; left: -5%; border: 1px solid black; "
        "background-image: url(../bg.gif); background-repeat: no-repeat; background-position: right; "
        "text-align: left'>"
        "<div style='height: 350px; position: relative; left: 20px'>"
        "<img src='../logo.gif'>"
        "<div style='width: 200px; height: 200px; position: absolute; top: 50px; left: 12%'>"
        "<h1>ENVIO DE INFORMACIÓN A INDUSTRIA</h1>"
        "<h6>Pulse el botón indicado para enviar la información de la instalación eléctrica.</h6>"
        "<center>"
        "<form action='%1' method='POST' name='MIFORM' enctype='application/x-www-form-urlencoded'>"
        "<input type='hidden' name='XMLPET' value='%2'>"
        "<input type='submit' name='nombre' value='Enviar'>"
        "</form>"
        "</center>"
        "<h6>Cuando esté conectado a la Web del Departamento de Industria, siga sus instrucciones para "
        "finalizar la tramitación.</h6>"
        "</div></div></div></center></body></html>\r\n")
                             .arg(attributeText(address), attributeText(postedExpediente(expedienteText)));
    return windows1252(page);
}

namespace {

// What the fields would have made of the text: each character replaced, as typing it there
// does today.
QString suggestion(const QString& text)
{
    std::vector<common::department::Replacement> replaced;
    const QString readable = common::department::readableText(text, &replaced);
    return common::department::describe(replaced) + QStringLiteral(": «%1»").arg(readable);
}

} // namespace

std::optional<UncarriedText> firstUncarriedText(const XmlDocument& document)
{
    return search(document.root());
}

QString uncarriedMessage(const UncarriedText& problem)
{
    return QStringLiteral(
        "El campo «%1» («%2») tiene el carácter «%3», que la tramitación telemática no puede enviar: el servicio "
        "del Departamento de Industria lee el envío con la codificación ISO-8859-3, que no lo tiene.\r\n\r\n"
        "Cámbielo (%4) y vuelva a tramitar.")
        .arg(problem.field, problem.text, problem.character, suggestion(problem.text));
}

} // namespace filing
