#include "ReferenceLists.h"

#include "common/NumberText.h"
#include "storage/Connection.h"

#include <QSqlQuery>

namespace records::lists {

namespace {

// Rows of (text, key) from a query whose first column is the text and second the key.
// Keys stored as text ("059") are read as integers (59).
ListEntries entries(storage::Connection& c, const QString& sql, const QVariantList& values = {})
{
    ListEntries out;
    QSqlQuery q = storage::runQuery(c, sql, values);
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString().trimmed().toInt()});
    return out;
}

// Codes in the address tables are text without leading zeros.
QString code(qint32 key) { return QString::number(key); }

}  // namespace

ListEntries installers(storage::Connection& c)
{
    return entries(c, QStringLiteral("SELECT Nombre, idempleado FROM Empleados WHERE Activo = 1 ORDER BY Nombre"));
}

ListEntries technicians(storage::Connection& c)
{
    return entries(c, QStringLiteral("SELECT Nombre, idtecnico FROM Tecnicos WHERE Activo = 1 ORDER BY idtecnico"));
}

ListEntries categories(storage::Connection& c)
{
    return entries(c, QStringLiteral("SELECT Tipo, NumeroTipo FROM Categorias ORDER BY rowid"));
}

ListEntries descriptions(storage::Connection& c, qint32 category)
{
    return entries(c, QStringLiteral("SELECT Descripcion, Codigo FROM DescripcionTipos WHERE NumeroTipo = ? "
                                     "ORDER BY Descripcion"),
                   {category});
}

ListEntries subTypes(storage::Connection& c, qint32 category)
{
    return entries(c, QStringLiteral("SELECT DESCRIPCION, CODIGOTIPO FROM TiposInstalacion WHERE NumeroTipo = ? "
                                     "ORDER BY DESCRIPCION"),
                   {category});
}

ListEntries uses(storage::Connection& c, qint32 category, qint32 subType)
{
    return entries(c, QStringLiteral("SELECT DESCRIPCION, CODIGOUSO FROM Usos WHERE NUMEROTIPO = ? AND CODIGOTIPO = ? "
                                     "ORDER BY DESCRIPCION"),
                   {category, subType});
}

QStringList sections(storage::Connection& c)
{
    QStringList out;
    QSqlQuery q = storage::runQuery(c, QStringLiteral("SELECT Seccion FROM secciones ORDER BY rowid"));
    while (q.next())
        out << common::numberText(q.value(0).toDouble());
    return out;
}

ListEntries provinces(storage::Connection& c)
{
    return entries(c, QStringLiteral("SELECT NOMPROVINC, CODPROVINC FROM PROVINCIA ORDER BY NOMPROVINC"));
}

ListEntries installationProvinces(storage::Connection& c)
{
    return entries(c, QStringLiteral("SELECT NOMPROVINC, CODPROVINC FROM PROVINCIA "
                                     "WHERE CODPROVINC IN ('1', '20', '48') ORDER BY NOMPROVINC"));
}

ListEntries municipalities(storage::Connection& c, qint32 province)
{
    return entries(c, QStringLiteral("SELECT NOMMUNICIP, CODMUNICIP FROM MUNICIPIO WHERE CODPROVINC = ? ORDER BY rowid"),
                   {code(province)});
}

ListEntries localities(storage::Connection& c, qint32 province, qint32 municipality)
{
    return entries(c, QStringLiteral("SELECT NOMLOCALID, CODLOCALID FROM LOCALIDAD WHERE CODPROVINC = ? "
                                     "AND CODMUNICIP = ? ORDER BY rowid"),
                   {code(province), code(municipality)});
}

ListEntries streets(storage::Connection& c, qint32 province, qint32 municipality, qint32 locality)
{
    return entries(c, QStringLiteral("SELECT Calle, IdCalle FROM CALLES WHERE IdProvincia = ? AND IdMunicipio = ? "
                                     "AND IdLocalidad = ? ORDER BY Calle"),
                   {province, municipality, locality});
}

ListEntries supplyCompanies(storage::Connection& c)
{
    return entries(c, QStringLiteral("SELECT C8_SOCNOMBRE, idSuministradora FROM SUMINISTRADORA ORDER BY rowid"));
}

}  // namespace records::lists
