#include "UpdateLine.h"

#include "common/NumberText.h"

#include <QRegularExpression>
#include <QVariant>

#include <cmath>

namespace update {

namespace {

using B = BoundField;

UpdateStatement st(const char* sql, std::vector<BoundField> parameters)
{
    return {QString::fromLatin1(sql), std::move(parameters)};
}

B num(int field)
{
    return {field, true};
}

} // namespace

std::optional<QStringList> splitUpdateLine(const QString& line)
{
    QString text = line;
    if (text.endsWith(u'\r'))
        text.chop(1);
    QStringList fields = text.split(u',');
    if (fields.size() > kMaxFields)
        return std::nullopt;
    return fields;
}

std::optional<QDate> updateDate(const QString& field)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

const char* counterRowCaption(CounterRow row)
{
    static const char* captions[]
        = {"Provincias", "Municipios", "Localidades", "Suministradoras", "Tipos Instalación", "Calles"};
    return captions[int(row)];
}

std::optional<UpdateAction> updateAction(const QString& table, const QString& operation)
{
    using R = CounterRow;
    using O = Operation;
    struct Entry {
        const char* table;
        const char* operation;
        UpdateAction action;
    };
    static const std::vector<Entry> entries = {
        {"Provincia", "A",
            {{st("DELETE FROM PROVINCIA WHERE CODPROVINC = ?", {{3}}),
                 st("INSERT INTO PROVINCIA (CODPROVINC, NOMPROVINC, CODCOMAUT) VALUES (?, ?, ?)", {{3}, {4}, {5}})},
                R::Provinces, O::Add}},
        {"Provincia", "B", {{st("DELETE FROM PROVINCIA WHERE CODPROVINC = ?", {{3}})}, R::Provinces, O::Delete}},
        {"Provincia", "M",
            {{st("UPDATE PROVINCIA SET NOMPROVINC = ?, CODCOMAUT = ? WHERE CODPROVINC = ?", {{4}, {5}, {3}})},
                R::Provinces, O::Change}},
        {"Municipio", "A",
            {{st("DELETE FROM MUNICIPIO WHERE CODPROVINC = ? AND CODMUNICIP = ?", {{3}, {4}}),
                 st("INSERT INTO MUNICIPIO (CODPROVINC, CODMUNICIP, NOMMUNICIP, CODPOSTNUM) VALUES (?, ?, ?, ?)",
                     {{3}, {4}, {5}, {6}})},
                R::Municipalities, O::Add}},
        {"Municipio", "B",
            {{st("DELETE FROM MUNICIPIO WHERE CODPROVINC = ? AND CODMUNICIP = ?", {{3}, {4}})}, R::Municipalities,
                O::Delete}},
        {"Municipio", "M",
            {{st("UPDATE MUNICIPIO SET NOMMUNICIP = ?, CODPOSTNUM = ? WHERE CODPROVINC = ? AND CODMUNICIP = ?",
                 {{5}, {6}, {3}, {4}})},
                R::Municipalities, O::Change}},
        {"Localidad", "A",
            {{st("DELETE FROM LOCALIDAD WHERE CODPROVINC = ? AND CODMUNICIP = ? AND CODLOCALID = ?", {{3}, {4}, {5}}),
                 st("INSERT INTO LOCALIDAD (CODPROVINC, CODMUNICIP, CODLOCALID, NOMLOCALID) VALUES (?, ?, ?, ?)",
                     {{3}, {4}, {5}, {6}})},
                R::Localities, O::Add}},
        {"Localidad", "B",
            {{st("DELETE FROM LOCALIDAD WHERE CODPROVINC = ? AND CODMUNICIP = ? AND CODLOCALID = ?", {{3}, {4}, {5}})},
                R::Localities, O::Delete}},
        {"Localidad", "M",
            {{st("UPDATE LOCALIDAD SET NOMLOCALID = ? WHERE CODPROVINC = ? AND CODMUNICIP = ? AND CODLOCALID = ?",
                 {{6}, {3}, {4}, {5}})},
                R::Localities, O::Change}},
        // A supply company is added without removing one of the same code.
        {"Suministradora", "A",
            {{st("INSERT INTO SUMINISTRADORA (C8_CODSUMPROV_CODSUMNUM, C8_SOCNOMBRE) VALUES (?, ?)", {{3}, {4}})},
                R::SupplyCompanies, O::Add}},
        {"Suministradora", "B",
            {{st("DELETE FROM SUMINISTRADORA WHERE C8_CODSUMPROV_CODSUMNUM = ?", {{3}})}, R::SupplyCompanies,
                O::Delete}},
        {"Suministradora", "M",
            {{st("UPDATE SUMINISTRADORA SET C8_SOCNOMBRE = ? WHERE C8_CODSUMPROV_CODSUMNUM = ?", {{4}, {3}})},
                R::SupplyCompanies, O::Change}},
        // The street's key is compared as numbers.
        {"Calles", "A",
            {{st("DELETE FROM CALLES WHERE IdProvincia = ? AND IdMunicipio = ? AND IdLocalidad = ? AND IdCalle = ?",
                  {num(3), num(4), num(5), num(6)}),
                 st("INSERT INTO CALLES (IdProvincia, IdMunicipio, IdLocalidad, IdCalle, Calle, Tipo) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                     {num(3), num(4), num(5), num(6), {7}, {8}})},
                R::Streets, O::Add}},
        {"Calles", "B",
            {{st("DELETE FROM CALLES WHERE IdProvincia = ? AND IdMunicipio = ? AND IdLocalidad = ? AND IdCalle = ?",
                 {num(3), num(4), num(5), num(6)})},
                R::Streets, O::Delete}},
        {"Calles", "M",
            {{st("UPDATE CALLES SET Calle = ?, Tipo = ? WHERE IdProvincia = ? AND IdMunicipio = ? AND IdLocalidad = ? "
                 "AND IdCalle = ?",
                 {{7}, {8}, num(3), num(4), num(5), num(6)})},
                R::Streets, O::Change}},
        {"Categorias", "A",
            {{st("DELETE FROM Categorias WHERE CodigoTipo = ?", {{3}}),
                 st("INSERT INTO Categorias (CodigoTipo, Tipo, NumeroTipo) VALUES (?, ?, ?)", {{3}, {4}, {5}})},
                R::InstallationTypes, O::Add}},
        {"Categorias", "M",
            {{st("UPDATE Categorias SET Tipo = ? WHERE CodigoTipo = ?", {{4}, {3}})}, R::InstallationTypes, O::Change}},
        {"Tipos", "A",
            {{st("DELETE FROM TiposInstalacion WHERE LETRAGRUPO = ? AND CODIGOTIPO = ?", {{3}, {4}}),
                 st("INSERT INTO TiposInstalacion (LETRAGRUPO, CODIGOTIPO, CODIGOUSO, DESCRIPCION, VALORD, VALORH, "
                    "COMPARA, RESTRIC, MTD, PROY, OCA, NumeroTipo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {{3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, num(14)})},
                R::InstallationTypes, O::Add}},
        {"Tipos", "B",
            {{st("DELETE FROM TiposInstalacion WHERE LETRAGRUPO = ? AND CODIGOTIPO = ?", {{3}, {4}})},
                R::InstallationTypes, O::Delete}},
        {"Tipos", "M",
            {{st("UPDATE TiposInstalacion SET CODIGOUSO = ?, DESCRIPCION = ?, VALORD = ?, VALORH = ?, COMPARA = ?, "
                 "RESTRIC = ?, MTD = ?, PROY = ?, OCA = ?, NumeroTipo = ? WHERE LETRAGRUPO = ? AND CODIGOTIPO = ?",
                 {{5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}, num(14), {3}, {4}})},
                R::InstallationTypes, O::Change}},
        {"Usos", "A",
            {{st("DELETE FROM Usos WHERE LETRAGRUPO = ? AND CODIGOTIPO = ? AND CODIGOUSO = ?", {{3}, num(4), {5}}),
                 st("INSERT INTO Usos (LETRAGRUPO, CODIGOTIPO, CODIGOUSO, DESCRIPCION, NUMEROTIPO) "
                    "VALUES (?, ?, ?, ?, ?)",
                     {{3}, num(4), {5}, {6}, num(7)})},
                R::InstallationTypes, O::Add}},
        {"Usos", "B",
            {{st("DELETE FROM Usos WHERE LETRAGRUPO = ? AND CODIGOTIPO = ? AND CODIGOUSO = ?", {{3}, num(4), {5}})},
                R::InstallationTypes, O::Delete}},
        {"Usos", "M",
            {{st("UPDATE Usos SET DESCRIPCION = ? WHERE LETRAGRUPO = ? AND CODIGOTIPO = ? AND CODIGOUSO = ?",
                 {{6}, {3}, num(4), {5}})},
                R::InstallationTypes, O::Change}},
    };
    for (const Entry& e : entries)
        if (table == QLatin1String(e.table) && operation == QLatin1String(e.operation))
            return e.action;
    return std::nullopt;
}

QVariant boundValue(const QStringList& fields, const BoundField& bound)
{
    const QString text = bound.field < fields.size() ? fields[bound.field] : QString();
    if (!bound.number)
        return text;
    // The codes of the files are plain whole numbers: read at once. Up to 15 digits, the
    // same integer as the general reading below gives.
    if (!text.isEmpty() && text.size() <= 16) {
        const bool minus = text[0] == u'-';
        qsizetype i = (minus || text[0] == u'+') ? 1 : 0;
        const qsizetype digits = text.size() - i;
        qint64 whole = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            whole = whole * 10 + (text[i].unicode() - u'0');
        if (i == text.size() && digits >= 1 && digits <= 15)
            return minus ? -whole : whole;
    }
    const double value = common::valueOf(text);
    if (std::floor(value) == value && std::abs(value) < 9e15)
        return qint64(value);
    return value;
}

} // namespace update
