#include "ReferenceData.h"

#include "Connection.h"
#include "Csv.h"
#include "DbError.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace storage {

namespace {

// One prepared INSERT run once per row.
class BulkInsert {
public:
    BulkInsert(Connection& connection, const QString& table, const QStringList& columns)
        : m_statement(connection,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")),
                    QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))))
    {
    }

    void add(const QVariantList& values) { m_statement.run(values); }

private:
    Statement m_statement;
};

// "059" -> "59"; a code that is not a number is kept as it is.
QString withoutLeadingZeros(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok ? QString::number(n) : code.trimmed();
}

QVariant number(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok); // the seed files write decimals with a point
    if (!ok)
        return text;
    if (value == double(qint64(value)))
        return qint64(value);
    return value;
}

void loadProvinces(Connection& c, const CsvTable& csv)
{
    BulkInsert insert(c, QStringLiteral("PROVINCIA"), {"CODPROVINC", "NOMPROVINC", "CODCOMAUT"});
    for (const QStringList& row : csv.rows())
        insert.add({withoutLeadingZeros(csv.value(row, "CODPROVINC")), csv.value(row, "NOMPROVINC"),
            withoutLeadingZeros(csv.value(row, "CODCOMAUT"))});
}

void loadMunicipalitiesAndLocalities(Connection& c, const CsvTable& municipalities, const CsvTable& localities)
{
    BulkInsert insertMunicipality(
        c, QStringLiteral("MUNICIPIO"), {"CODPROVINC", "CODMUNICIP", "NOMMUNICIP", "CODPOSTNUM"});
    BulkInsert insertLocality(c, QStringLiteral("LOCALIDAD"), {"CODPROVINC", "CODMUNICIP", "CODLOCALID", "NOMLOCALID"});

    // Localities listed one by one: numbered 1, 2, 3 ... within their municipality in the
    // file's order.
    QHash<QString, int> positions;
    QSet<QString> listed;
    for (const QStringList& row : localities.rows()) {
        const QString province = withoutLeadingZeros(localities.value(row, "CODPROVINC"));
        const QString municipality = withoutLeadingZeros(localities.value(row, "CODMUNICIP"));
        const QString key = province + u'/' + municipality;
        const int position = ++positions[key];
        listed.insert(key);
        insertLocality.add({province, municipality, QString::number(position), localities.value(row, "NOMLOCALID")});
    }

    for (const QStringList& row : municipalities.rows()) {
        const QString province = withoutLeadingZeros(municipalities.value(row, "CODPROVINC"));
        const QString municipality = withoutLeadingZeros(municipalities.value(row, "CODMUNICIP"));
        const QString name = municipalities.value(row, "NOMMUNICIP");
        insertMunicipality.add({province, municipality, name, municipalities.value(row, "CODPOSTNUM")});
        // Elsewhere (and for a municipality the locality file lacks): one locality
        // named like its municipality.
        if (!listed.contains(province + u'/' + municipality))
            insertLocality.add({province, municipality, QStringLiteral("1"), name});
    }
}

void loadSupplyCompanies(Connection& c, const CsvTable& csv)
{
    BulkInsert insert(c, QStringLiteral("SUMINISTRADORA"), {"C8_CODSUMPROV_CODSUMNUM", "C8_SOCNOMBRE"});
    for (const QStringList& row : csv.rows()) {
        if (csv.value(row, "ESTADO").trimmed().compare(QStringLiteral("activa"), Qt::CaseInsensitive) != 0)
            continue;
        insert.add({csv.value(row, "CODIGO").left(11), csv.value(row, "NOMBRE")});
    }
}

// A table whose seed file has the table's own column names: text columns as they are,
// the listed numeric ones as numbers.
void loadAsGiven(Connection& c, const QString& table, const CsvTable& csv, const QStringList& numeric)
{
    BulkInsert insert(c, table, csv.header());
    QList<bool> isNumber;
    for (const QString& h : csv.header())
        isNumber << numeric.contains(h, Qt::CaseInsensitive);
    for (const QStringList& row : csv.rows()) {
        QVariantList values;
        for (int i = 0; i < csv.header().size(); ++i) {
            const QString v = i < row.size() ? row[i] : QString();
            values << (isNumber[i] ? number(v) : QVariant(v));
        }
        insert.add(values);
    }
}

} // namespace

void loadReferenceData(Connection& connection, const QString& seedFolder)
{
    const QDir dir(seedFolder);
    auto csv = [&](const char* name) { return CsvTable::read(dir.filePath(QString::fromLatin1(name))); };

    loadProvinces(connection, csv("provincias.csv"));
    loadMunicipalitiesAndLocalities(connection, csv("municipios_es.csv"), csv("localidades.csv"));
    loadSupplyCompanies(connection, csv("distribuidoras.csv"));
    loadAsGiven(connection, QStringLiteral("Categorias"), csv("categorias.csv"), {"NumeroTipo"});
    loadAsGiven(connection, QStringLiteral("TiposInstalacion"), csv("tiposinstalacion.csv"),
        {"VALORD", "VALORH", "COMPARA", "MTD", "PROY", "OCA", "NumeroTipo"});
    loadAsGiven(connection, QStringLiteral("Usos"), csv("usos.csv"), {"CODIGOTIPO", "NUMEROTIPO"});
    loadAsGiven(connection, QStringLiteral("DescripcionTipos"), csv("descripciontipos.csv"),
        {"Codigo", "NumeroTipo", "CodigoSubTipo"});
}

} // namespace storage
