#include "GeneralModule.h"

#include "IdentityCodes.h"
#include "NumberText.h"
#include "errors/Guarded.h"
#include "platform/Services.h"

namespace common {

namespace {
const errors::Operation kLetraNif{QStringLiteral("Module1"), QStringLiteral("LetraNif")};
const errors::Operation kConvPotencia{
    QStringLiteral("Module1"), QStringLiteral("ConvPotencia"), errors::Show::No, /*commentIsDescription=*/true};
constexpr int kInvalidArgument = 5;
constexpr int kTypeMismatch = 13;
} // namespace

QString LetraNif(qint32 number)
{
    QString letter;
    errors::guarded(kLetraNif, [&](errors::Step& step) {
        step = 10;
        if (number == 0) {
            step = 20;
            platform::showMessage(QStringLiteral("No se puede calcular la letra con un DNI incorrecto"),
                platform::Icon::Warning, QStringLiteral("Error en DNI"));
            return;
        }
        step = 30;
        if (number < 0)
            throw errors::AppError(kInvalidArgument, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        letter = identity::nifLetter(number);
    });
    return letter;
}

QString ConvPotencia(const QString& text, const QString& pattern)
{
    QString result;
    errors::guarded(kConvPotencia, [&](errors::Step& step) {
        step = 10;
        const std::optional<double> value = parseNumber(text);
        if (!value)
            throw errors::AppError(kTypeMismatch, QStringLiteral("No coinciden los tipos"));
        step = 20;
        result = formatNumber(*value, pattern);
        step = 30;
        // A result without its integer digit (",5") gets a "0" in front.
        const QString trimmed = result.trimmed();
        if (trimmed.startsWith(u','))
            result = QStringLiteral("0") + trimmed;
    });
    return result;
}

bool Conectado(const QUrl& service)
{
    bool connected = false;
    errors::guarded({QStringLiteral("mdiBT"), QStringLiteral("Conectado")}, [&](errors::Step& step) {
        step = 10;
        connected = platform::services().connection().connected(service);
    });
    return connected;
}

} // namespace common
