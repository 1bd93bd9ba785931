#include "ReferenceLists.h"

#include "Connection.h"
#include "common/NumberText.h"
#include "common/SpanishOrder.h"

#include <QSqlQuery>

#include <algorithm>

namespace storage {

ListEntries byName(ListEntries entries)
{
    std::vector<std::pair<QString, std::size_t>> keys; // one key per entry, made once
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys.emplace_back(common::spanishSortKey(entries[i].text), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        const int byKey = a.first.compare(b.first);
        return byKey != 0 ? byKey < 0 : entries[a.second].text < entries[b.second].text;
    });
    ListEntries sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(entries[key.second]));
    return sorted;
}

namespace lists {

namespace {

// Rows of (text, key) from a query whose first column is the text and second the key.
// Keys stored as text ("059") are read as integers (59).
ListEntries entries(Connection& c, const QString& sql, const QVariantList& values = {})
{
    ListEntries out;
    QSqlQuery q = runQuery(c, sql, values);
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString().trimmed().toInt()});
    return out;
}

// Codes in the address tables are text without leading zeros.
QString code(qint32 key)
{
    return QString::number(key);
}

} // namespace

ListEntries installers(Connection& c)
{
    return byName(entries(c, QStringLiteral("SELECT Nombre, idempleado FROM Empleados WHERE Activo = 1")));
}

ListEntries technicians(Connection& c)
{
    return entries(c, QStringLiteral("SELECT Nombre, idtecnico FROM Tecnicos WHERE Activo = 1 ORDER BY idtecnico"));
}

ListEntries categories(Connection& c)
{
    return entries(c, QStringLiteral("SELECT Tipo, NumeroTipo FROM Categorias ORDER BY rowid"));
}

ListEntries descriptions(Connection& c, qint32 category)
{
    return byName(entries(
        c, QStringLiteral("SELECT Descripcion, Codigo FROM DescripcionTipos WHERE NumeroTipo = ?"), {category}));
}

ListEntries subTypes(Connection& c, qint32 category)
{
    return byName(entries(
        c, QStringLiteral("SELECT DESCRIPCION, CODIGOTIPO FROM TiposInstalacion WHERE NumeroTipo = ?"), {category}));
}

ListEntries uses(Connection& c, qint32 category, qint32 subType)
{
    return byName(entries(c,
        QStringLiteral("SELECT DESCRIPCION, CODIGOUSO FROM Usos WHERE NUMEROTIPO = ? "
                       "AND CODIGOTIPO = ?"),
        {category, subType}));
}

QStringList sections(Connection& c)
{
    QStringList out;
    QSqlQuery q = runQuery(c, QStringLiteral("SELECT Seccion FROM secciones ORDER BY rowid"));
    while (q.next())
        out << common::numberText(q.value(0).toDouble());
    return out;
}

namespace {
std::vector<double> sectionQuery(Connection& c, const QString& sql)
{
    std::vector<double> out;
    QSqlQuery q = conectar(c, sql);
    while (q.next())
        out.push_back(q.value(0).toDouble());
    return out;
}
} // namespace

std::vector<double> sectionValues(Connection& c)
{
    return sectionQuery(c, QStringLiteral("SELECT Seccion FROM secciones ORDER BY rowid"));
}

std::vector<double> sectionsAscending(Connection& c)
{
    return sectionQuery(c, QStringLiteral("SELECT Seccion FROM secciones ORDER BY Seccion ASC"));
}

void replaceSections(Connection& c, const std::vector<double>& sections)
{
    Transaction transaction(c);
    runQuery(c, QStringLiteral("DELETE FROM secciones"));
    for (double section : sections)
        runQuery(c, QStringLiteral("INSERT INTO secciones (Seccion) VALUES (?)"), {section});
    transaction.commit();
}

ListEntries provinces(Connection& c)
{
    return byName(entries(c, QStringLiteral("SELECT NOMPROVINC, CODPROVINC FROM PROVINCIA")));
}

ListEntries installationProvinces(Connection& c)
{
    return byName(entries(c,
        QStringLiteral("SELECT NOMPROVINC, CODPROVINC FROM PROVINCIA "
                       "WHERE CODPROVINC IN ('1', '20', '48')")));
}

ListEntries municipalities(Connection& c, qint32 province)
{
    return byName(entries(
        c, QStringLiteral("SELECT NOMMUNICIP, CODMUNICIP FROM MUNICIPIO WHERE CODPROVINC = ?"), {code(province)}));
}

ListEntries localities(Connection& c, qint32 province, qint32 municipality)
{
    return byName(entries(c,
        QStringLiteral("SELECT NOMLOCALID, CODLOCALID FROM LOCALIDAD WHERE CODPROVINC = ? "
                       "AND CODMUNICIP = ?"),
        {code(province), code(municipality)}));
}

ListEntries streets(Connection& c, qint32 province, qint32 municipality, qint32 locality)
{
    return byName(entries(c,
        QStringLiteral("SELECT Calle, IdCalle FROM CALLES WHERE IdProvincia = ? "
                       "AND IdMunicipio = ? AND IdLocalidad = ?"),
        {province, municipality, locality}));
}

ListEntries supplyCompanies(Connection& c)
{
    return entries(
        c, QStringLiteral("SELECT C8_SOCNOMBRE, idSuministradora FROM SUMINISTRADORA ORDER BY idSuministradora"));
}

QString typeCode(Connection& c, qint32 description)
{
    QSqlQuery q = runQuery(
        c, QStringLiteral("SELECT CodigoTipo, CodigoSubTipo FROM DescripcionTipos WHERE Codigo = ?"), {description});
    if (!q.next())
        return {};
    return q.value(0).toString() + u' ' + q.value(1).toString();
}

qint32 descriptionOfSubType(Connection& c, qint32 category, qint32 subType)
{
    QSqlQuery q
        = runQuery(c, QStringLiteral("SELECT Codigo FROM DescripcionTipos WHERE NumeroTipo = ? AND CodigoSubTipo = ?"),
            {category, subType});
    return q.next() ? q.value(0).toInt() : 0;
}

QString supplyCompanyCode(Connection& c, qint32 company)
{
    QSqlQuery q = runQuery(
        c, QStringLiteral("SELECT C8_CODSUMPROV_CODSUMNUM FROM SUMINISTRADORA WHERE idSuministradora = ?"), {company});
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace lists

} // namespace storage
