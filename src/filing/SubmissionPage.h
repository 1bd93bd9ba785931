#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The local web page through which the user's browser posts an expediente to the Industry
// department's receiving service, and what its text may hold.
namespace filing {

class XmlDocument;

// The one address the filing posts to and the connection test asks: the receiving service of
// the deployment settings (ServicioTramitacion with its fixed path) whenever it is set, else
// the address stored in the company row (Empresa.DireccionWeb); empty when neither is.
QString submissionAddress(const QString& deploymentAddress, const QString& storedAddress);

// The page's text in Windows-1252, followed by one line break: the department's heading, the
// form "MIFORM" posting to `address` with the hidden field "XMLPET" (the declaration
// '<?xml version="1.0" encoding="ISO-8859-3" ?> ' and the expediente) and the button
// "Enviar". Every attribute is between single quotes. In the expediente text every pair of
// double quotes becomes one and every apostrophe a blank; it is then escaped for the
// attribute, so that the browser posts exactly that text. A character Windows-1252 cannot
// hold is written as a numeric character reference.
QByteArray submissionPage(const QByteArray& expedienteText, const QString& address);

// The hidden field's value before it is escaped for the page: what the browser posts.
QString postedExpediente(const QByteArray& expedienteText);

// The bytes of a text in Windows-1252, each character it cannot hold as "&#N;".
QByteArray windows1252(const QString& text);
// Windows-1252 bytes back to text; the five bytes the code page leaves undefined stay as the
// same code points.
QString fromWindows1252(const QByteArray& bytes);

// Whether the department, reading the posted bytes as the declared ISO-8859-3, gets the same
// character back: ASCII and the Latin-1 letters both code pages share ("á", "ñ", "ü"), not
// "º", "ª", "¿", "€", typographic quotes, emoji.
bool carriedToTheDepartment(QChar c);

// A text of the expediente with a character the department cannot receive: the element it
// is in, the field's name for the user, the text and the character.
struct UncarriedText {
    QString element; // "CERTIFICADO/TITULAR/NOMBRE"
    QString field; // "Nombre del titular"
    QString text;
    QString character;
};
// The first such text of a built expediente, in document order; nothing when all can travel.
std::optional<UncarriedText> firstUncarriedText(const XmlDocument& document);
inline constexpr auto kUncarriedTitle = "Carácter no admitido";
// The message for the user, naming the field and the character.
QString uncarriedMessage(const UncarriedText& problem);

} // namespace filing
