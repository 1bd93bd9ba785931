#pragma once

#include <QString>

#include <optional>
#include <vector>

// What text the Industry department's service can read. It reads the filing as ISO-8859-3:
// ASCII and the Latin-1 letters that code page shares ("á", "ñ", "ü", "ç") travel; "º",
// "ª", "«", "»", "¿", "¡", "€", dashes and typographic quotes do not. The fields that go
// into the expediente and the filing's own check both ask here, so that they never disagree.
namespace common::department {

// Whether the department gets this character back as it was written.
bool reads(char32_t c);
bool reads(QChar c); // a lone surrogate never

// What to write instead of a character the department cannot read: "€" -> "EUR",
// "–" -> "-", "«" -> "\"", a letter without its accent where it has one the code page
// lacks; "" where the character is best left out ("º" in "3º", "¿"). For a character the
// department reads, the character itself.
QString replacement(char32_t c);

// One character replaced in a text.
struct Replacement {
    QString character;
    QString by; // empty: left out
    bool operator==(const Replacement&) const = default;
};

// The text with every character the department cannot read replaced; `replaced` receives,
// once each and in order of appearance, the characters replaced and what replaced them.
QString readableText(const QString& text, std::vector<Replacement>* replaced = nullptr);

// The first character of a text the department cannot read.
std::optional<QString> firstUnreadable(const QString& text);

// The suggestion for the user, as a hint or a line of a message:
// «€» por «EUR»; «º» quitado.
QString describe(const std::vector<Replacement>& replaced);

} // namespace common::department
