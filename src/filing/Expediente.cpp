#include "Expediente.h"

#include "Base64.h"
#include "StoredRow.h"

#include "common/IdentityCodes.h"
#include "common/NumberText.h"
#include "errors/AppError.h"
#include "errors/Guarded.h"
#include "platform/Services.h"
#include "records/MasterData.h"
#include "session/SharedState.h"
#include "storage/Connection.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <vector>

namespace filing {

namespace xmltext {

QString first(const QString& text, int n)
{
    return text.left(n);
}

QString spaceWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString zeroPadded(const QString& code, int k)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    return QString::number(qint64(common::valueOf(trimmed))).rightJustified(k, u'0');
}

QString companyCode(const QString& text)
{
    return text.left(8) + QStringLiteral("0000") + text.right(4);
}

double leadingNumber(const QString& text)
{
    return common::valueOf(text);
}

QString numberText(double value)
{
    return common::numberText(value);
}

QString currentForm(const QString& text, const QString& pattern)
{
    if (text.trimmed().isEmpty())
        return {};
    const double value = common::valueOf(text);
    const QString formatted = common::formatNumber(value, pattern).trimmed();
    const double integerPart = common::valueOf(formatted.section(u',', 0, 0));
    return formatted.left(value != integerPart ? 5 : 4);
}

QString CodigoTipoUso(const QString& useName)
{
    static const std::pair<const char*, const char*> codes[] = {
        {"Vivienda", "VI"},
        {"Servicios generales del Edificio", "SG"},
        {"Garaje menor de cinco plazas", "GA"},
        {"Ascensores", "AS"},
        {"Uso Finca", "UF"},
        {"Escalera-Ascensor", "EA"},
        {"Otros Usos", "UV"},
        {"Antena Telefonia Movil", "AT"},
        {"Trasteros", "TR"},
        {"Escalera", "ES"},
        {"Telecomunicaciones", "TL"},
    };
    for (const auto& [name, code] : codes)
        if (useName == QString::fromUtf8(name))
            return QString::fromLatin1(code);
    return QStringLiteral(" ");
}

} // namespace xmltext

namespace {

using namespace xmltext;

// A number of a stored text, as the memory's cells are converted before their pattern.
QString numberOf(const QString& text)
{
    const std::optional<double> value = common::parseNumber(text);
    if (!value)
        throw errors::AppError(13, QStringLiteral("No coinciden los tipos"));
    return common::numberText(*value);
}

// The fourteen text cells of one circuit; 11 to 13 keep the method descriptions.
using Cells = std::array<QString, 14>;

class Builder {
public:
    Builder(storage::Connection& connection, qint32 key) : m_db(connection), m_key(key) { }

    ExpedienteBuild build(bool withMemory)
    {
        m_inst = readRow(m_db, QStringLiteral("SELECT * FROM Instalaciones WHERE idInstalacion = ?"), {m_key});
        if (!m_inst.found())
            throw errors::AppError(3021, QStringLiteral("No existe la instalación %1.").arg(m_key));
        m_installer = readRow(m_db, QStringLiteral("SELECT * FROM Empleados WHERE idempleado = ?"),
            {m_inst.missing("Instalador") ? QVariant() : QVariant(m_inst.text("Instalador").toInt())});
        m_company = records::readCompanySettings(platform::services().settings());

        ExpedienteBuild out;
        out.document = std::make_unique<XmlDocument>();
        m_doc = out.document.get();
        xmlNode* root = m_doc->createRoot(QStringLiteral("EXPEDIENTES"));
        schemaAttributes(root, QStringLiteral("expedientes.xsd"));
        xmlNode* expediente = add(root, "EXPEDIENTE");
        certificate(add(expediente, "CERTIFICADO"));
        if (withMemory)
            memorySection(expediente);
        out.missingMethodDescription = m_missingMethod;
        return out;
    }

private:
    // -- Nodes ---------------------------------------------------------------------------

    xmlNode* add(xmlNode* parent, const char* name, const QString& text = {})
    {
        xmlNode* node = PonNodo(*m_doc, parent, NodeType::Element, text, QString::fromLatin1(name));
        if (!node)
            throw errors::AppError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        return node;
    }

    void schemaAttributes(xmlNode* element, const QString& schema)
    {
        PonNodo(
            *m_doc, element, NodeType::Attribute, QString::fromLatin1(kSchemaInstance), QStringLiteral("xmlns:xsi"));
        PonNodo(*m_doc, element, NodeType::Attribute, schema, QStringLiteral("xsi:noNamespaceSchemaLocation"));
    }

    // A block writer: its failure is reported under its name and the build goes on.
    template <class Body> void block(const char* name, errors::Show show, Body&& body)
    {
        errors::guarded({QStringLiteral("mdiBT"), QString::fromLatin1(name), show}, [&](errors::Step& step) {
            step = 10;
            body();
        });
    }

    // -- Certificate ---------------------------------------------------------------------

    void certificate(xmlNode* c)
    {
        XMLTitular(c);
        if (!first(m_inst.text("Representante"), 50).isEmpty()) {
            xmlNode* r = add(c, "REPRESENTANTE");
            add(r, "NOMBRE", first(m_inst.text("Representante"), 50));
            add(r, "NIF", first(common::identity::paddedNif(m_inst.text("dni")), 9));
        }
        add(c, "SUMINISTRADORA", spaceWhenEmpty(first(m_inst.text("CODSUMINISTRADORA"), 11)));
        add(c, "CUPS", spaceWhenEmpty(first(m_inst.text("CUPS"), 22)));
        xmlNode* company = add(c, "EMP_INSTALADORA");
        add(company, "CODIGO", companyCode(m_company.number));
        add(company, "NOMBRE", spaceWhenEmpty(first(m_company.name, 44)));
        installerBlock(c);
        siteBlock(c);
        XMLTipo(c);
        XMLTension(c);
        xmlNode* supply = add(c, "SUMINISTRO");
        add(supply, "DESCRIPCION", first(m_inst.text("DescSum"), 50));
        add(supply, "POTENCIA", orZero(m_inst.text("SumComp")));
        XLMSum(c);
        QString resistance;
        if (!m_inst.text("Resistencia").isEmpty())
            resistance = common::ConvPotencia(m_inst.text("Resistencia"), QStringLiteral("##0.##"));
        add(c, "RESISTENCIA", orZero(resistance));
        add(c, "REGLAMENTO",
            m_inst.yes("RBT1973")       ? QStringLiteral("RBT 1973")
                : m_inst.yes("RBT2002") ? QStringLiteral("RBT 2002")
                                        : QString());
    }

    static QString orZero(const QString& text) { return text.isEmpty() ? QStringLiteral("0") : text; }

    void phone(xmlNode* parent, const QString& number)
    {
        xmlNode* t = add(parent, "TELEFONO");
        add(t, "PREFIJO", number.left(3));
        add(t, "TFNO", number.right(6));
    }

    void coded(xmlNode* parent, const char* name, const QString& code, const QString& text)
    {
        xmlNode* e = add(parent, name);
        add(e, "CODIGO", code);
        add(e, "NOMBRE", text);
    }

    void XMLTitular(xmlNode* parent)
    {
        block("XMLTitular", errors::Show::Yes, [&] {
            xmlNode* t = add(parent, "TITULAR");
            add(t, "NOMBRE",
                first(m_inst.text("NombreTitular") + u' ' + m_inst.text("Apellido1") + u' ' + m_inst.text("Apellido2"),
                    30));
            add(t, "NIF", common::identity::paddedNif(m_inst.text("Nif")));
            coded(t, "PROVINCIA", zeroPadded(m_inst.text("CODPROVTIT"), 2), first(m_inst.text("Territorio"), 25));
            coded(t, "MUNICIPIO", zeroPadded(m_inst.text("CODMUNITIT"), 4), first(m_inst.text("Municipio"), 40));
            coded(t, "LOCALIDAD", zeroPadded(m_inst.text("CODLOCALTIT"), 3), first(m_inst.text("Localidad"), 40));
            coded(t, "CALLE", m_inst.text("IdCalle1"), spaceWhenEmpty(first(m_inst.text("Domicilio"), 30)));
            add(t, "PORTAL", first(m_inst.text("PortalTit"), 4));
            add(t, "CP", first(m_inst.text("CPTitular"), 5));
            phone(t, m_inst.text("Telefono"));
        });
    }

    QString category() const
    {
        if (m_installer.yes("CatBasica"))
            return QStringLiteral("B");
        if (m_installer.yes("CatEspec"))
            return QStringLiteral("E");
        return QStringLiteral("-");
    }

    void installerBlock(xmlNode* parent)
    {
        xmlNode* i = add(parent, "INSTALADOR");
        add(i, "NIF", common::identity::paddedNif(m_installer.text("Nif")));
        add(i, "CARNET", companyCode(first(m_installer.text("numCarne"), 16)));
        add(i, "NOMBRE", spaceWhenEmpty(first(m_installer.text("Nombre"), 120)));
        const QString cat = category();
        add(i, "CATEGORIA", cat);
        QString modality = QStringLiteral("0");
        if (cat != QLatin1String("B")) {
            // The first of the comma-separated modality numbers.
            static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
            const QRegularExpressionMatch m = leading.match(m_inst.text("Modalidad"));
            if (m.hasMatch())
                modality = numberText(m.captured(1).toDouble());
        }
        add(i, "MODALIDAD", modality);
    }

    void siteBlock(xmlNode* parent)
    {
        xmlNode* s = add(parent, "INSTALACION");
        coded(
            s, "PROVINCIA", zeroPadded(m_inst.text("CODPROVINS"), 2), first(m_inst.text("TerritorioInstalacion"), 25));
        coded(s, "MUNICIPIO", zeroPadded(m_inst.text("CODMUNIINS"), 4), first(m_inst.text("MunicipioInstalacion"), 40));
        coded(
            s, "LOCALIDAD", zeroPadded(m_inst.text("CODLOCALINS"), 3), first(m_inst.text("LocalidadInstalacion"), 40));
        coded(s, "CALLE", m_inst.missing("IdCalle2") ? QStringLiteral("9999") : m_inst.text("IdCalle2"),
            spaceWhenEmpty(first(m_inst.text("Emplazamiento"), 30)));
        add(s, "PORTAL", spaceWhenEmpty(first(m_inst.text("Portal"), 4)));
        add(s, "CP", first(m_inst.text("CPInstalacion"), 5));
        phone(s, m_installer.text("Telefono"));
        add(s, "EMAIL", spaceWhenEmpty(first(m_installer.text("email"), 100)));
        add(s, "BIS", first(m_inst.text("Bis"), 2).isEmpty() ? QStringLiteral(" ") : QStringLiteral("ON"));
        add(s, "ESCALERA", spaceWhenEmpty(first(m_inst.text("Escalera"), 3)));
        add(s, "PISO", spaceWhenEmpty(first(m_inst.text("Piso"), 4)));
        add(s, "PUERTA", spaceWhenEmpty(first(m_inst.text("Puerta"), 3)));
    }

    void XMLTipo(xmlNode* parent)
    {
        block("XMLTipo", errors::Show::No, [&] {
            const QString code = m_inst.text("tipo");
            const QString letter = code.left(1);
            const QString trimmed = code.trimmed();
            const QString number = numberText(leadingNumber(trimmed.right(1)));
            xmlNode* t = add(parent, "TIPO_INST");
            add(t, "LETRA", letter);
            add(t, "NUMERO", number);
            const QString own = first(m_inst.text("Descripcion"), 150);
            if (m_inst.text("CodigoUso") == QLatin1String("99") || !own.isEmpty()) {
                add(t, "USO", QStringLiteral("X"));
                add(t, "DESC_USO", own);
            } else {
                const QString use = first(m_inst.text("CodigoUso"), 3).remove(u' ');
                add(t, "USO", use);
                const StoredRow row = readRow(m_db,
                    QStringLiteral("SELECT DESCRIPCION FROM Usos WHERE LETRAGRUPO = ? AND CODIGOTIPO = ? AND "
                                   "CODIGOUSO = ?"),
                    {letter, number, use});
                add(t, "DESC_USO",
                    row.found() ? spaceWhenEmpty(first(row.text("DESCRIPCION"), 150)) : QStringLiteral(" "));
            }
        });
        // The surface follows the type, in both sections.
        add(parent, "SUPERFICIE", orZero(first(m_inst.text("Superficie"), 5)));
    }

    void XMLTension(xmlNode* parent)
    {
        block("XMLTension", errors::Show::No, [&] {
            xmlNode* t = add(parent, "TENSION");
            if (m_inst.yes("Tension400")) {
                add(t, "TENSION1", QStringLiteral("400"));
                add(t, "TENSION2", QStringLiteral("230"));
            } else if (m_inst.yes("Tension230")) {
                add(t, "TENSION1", QStringLiteral("230"));
            } else if (m_inst.yes("TensionOtra")) {
                add(t, "TENSION1", first(m_inst.text("Tension"), 3));
            } else {
                add(t, "TENSION1");
            }
        });
        add(parent, "POTENCIA", orZero(m_inst.text("SumNormal")));
    }

    void XLMSum(xmlNode* certificado)
    {
        block("XLMSum", errors::Show::No, [&] {
            xmlNode* groups = nullptr;
            const auto group = [&](const QString& description, const QString& power, const QString& voltage,
                                   const QString& use, const char* type) {
                if (!groups)
                    groups = add(certificado, "SUMINISTRO_VIV");
                add(groups, "DESCRIPCION", description);
                add(groups, "POTENCIA", common::ConvPotencia(power, QStringLiteral("0.##")));
                add(groups, "TIPO", QString::fromLatin1(type));
                xmlNode* t = add(groups, "TENSION");
                if (voltage == QLatin1String("1")) {
                    add(t, "TENSION1", QStringLiteral("400"));
                    add(t, "TENSION2", QStringLiteral("230"));
                } else if (voltage == QLatin1String("2")) {
                    add(t, "TENSION1", QStringLiteral("230"));
                }
                add(groups, "TIP_USO", CodigoTipoUso(use));
            };
            struct Fixed {
                const char *description, *power, *voltage, *use, *type;
            };
            static const Fixed fixed[] = {
                {"Desc1", "Pot1", "tension1", "TipoUso1", "L"},
                {"Desc2", "Pot2", "tension2", "TipoUso2", "M"},
                {"Desc3", "Pot3", "tension3", "TipoUso3", "M"},
                {"Desc4", "Pot2", "tension2", "TipoUso2", "M"},
                {"Desc5", "Pot3", "tension3", "TipoUso3", "M"},
            };
            for (const Fixed& f : fixed) {
                const QString description = m_inst.text(f.description), power = m_inst.text(f.power);
                if (!description.isEmpty() && !power.isEmpty())
                    group(description, power, spaceWhenEmpty(m_inst.text(f.voltage)), m_inst.text(f.use), f.type);
            }
            for (const StoredRow& row :
                readRows(m_db, QStringLiteral("SELECT * FROM pisos WHERE idInstalacion = ? ORDER BY rowid"), {m_key})) {
                const QString power = row.at(15);
                for (int ordinal = 2; ordinal <= 14; ++ordinal) {
                    const QString description = row.at(ordinal);
                    if (!description.isEmpty() && !power.isEmpty())
                        group(description, power, spaceWhenEmpty(row.text("Tension")), row.text("TipoUso"), "C");
                }
            }
        });
    }

    // -- Memory section ------------------------------------------------------------------

    void memorySection(xmlNode* expediente)
    {
        m_mem = readRow(m_db, QStringLiteral("SELECT * FROM Memoria WHERE idInstalacion = ?"), {m_key});
        xmlNode* m = add(expediente, "MEMORIA");
        schemaAttributes(m, QStringLiteral("memoria.xsd"));
        XMLTitular(m);
        XMLTension(m);
        xmlNode* reason = add(m, "MEMORIA_POR");
        const QString motive = first(m_mem.text("MemoPor"), 2);
        add(reason, "MOTIVO", motive);
        add(reason, "OTRA_DESC",
            motive == QLatin1String("OD") ? first(m_mem.text("OtraMemoPor"), 30) : QStringLiteral(" "));
        XMLTipo(m);
        XMLDatosTecnicos(m);
        XMLCargasIndustriales(m);
        XMLCargasViviendas(m);
        XMLCargasOficinas(m);
        installerBlock(m);
        xmlNode* circuits = add(m, "CUADRO_CIRCUITOS");
        for (int i = 0; i < 3; ++i)
            m_cells[std::size_t(11 + i)] = first(m_mem.text(i == 0 ? "Abrev1" : i == 1 ? "Abrev2" : "Abrev3"), 100);
        XMLAcometida(circuits);
        XMLLineaGeneral(circuits);
        XMLINSIND(circuits);
        XMLDerivInd(circuits);
        XMLVIVTIP(circuits);
        XMLAlumYFuer(circuits);
        add(m, "MEMORIA_DESCRIPTIVA", m_mem.text("MemoriaDescriptiva"));
        const QByteArray picture = m_mem.bytes("CircuitoGIF");
        if (!picture.isEmpty())
            add(m, "ESQUEMA_UNIFILAR", Base64::EncodeByteArray(picture));
    }

    // An element written only when its text is not empty.
    void addIf(xmlNode* parent, const char* name, const QString& text)
    {
        if (!text.isEmpty())
            add(parent, name, text);
    }

    // A coded choice with its free text for the "other" entry.
    void choice(xmlNode* parent, const char* name, const QString& code, const char* freeColumn, int freeLength)
    {
        xmlNode* e = add(parent, name);
        add(e, "TIPO", code);
        if (code == QLatin1String("O"))
            add(e, "DESCRIPCION", first(m_mem.text(freeColumn), freeLength));
    }

    QString leading(const char* column, int n) const { return numberText(leadingNumber(first(m_mem.text(column), n))); }

    void XMLDatosTecnicos(xmlNode* parent)
    {
        block("XMLDatosTecnicos", errors::Show::Yes, [&] {
            xmlNode* d = add(parent, "DATOS_TECNICOS");
            const QString point = first(m_mem.text("Puntocon"), 3);
            const QString pointCode = QString(point).remove(QRegularExpression(QStringLiteral("\\s+$")));
            if (!pointCode.isEmpty())
                choice(d, "PUNTO_CONEXION", pointCode, "OtroPuntoConexion", 10);
            const QString letter = first(m_mem.text("Tipocon"), 1);
            if (!letter.isEmpty() && letter != QLatin1String(" "))
                choice(d, "TIPO_ACOMETIDA", letter, "OtroTipoAcom", 10);
            addIf(d, "SECCION_ACOMETIDA", first(m_mem.text("Seccion"), 10));
            const QString material = first(m_mem.text("Material"), 2);
            if (!material.isEmpty() && material != QLatin1String(" "))
                add(add(d, "MATERIAL_ACOMETIDA"), "MATERIAL", material);
            addIf(d, "TIPO_CGP", first(m_mem.text("TipoCC"), 20));
            if (leadingNumber(first(m_mem.text("InBase"), 3)) != 0)
                add(d, "IN_BASE", leading("InBase", 3));
            if (leadingNumber(first(m_mem.text("InCartucho"), 3)) != 0)
                add(d, "IN_CARTUCHO", leading("InCartucho", 3));
            choice(d, "TIPO_LINEA", first(m_mem.text("TipoLinea"), 1), "OtroTipoLGA", 10);
            add(d, "SECCION_LINEA", first(m_mem.text("SeccionL"), 10));
            add(add(d, "MATERIAL_LINEA"), "MATERIAL", first(m_mem.text("MaterialL"), 2));
            add(d, "TIPO_MODULO", first(m_mem.text("TipoMM"), 25));
            add(d, "SITUACION_MODULO", first(m_mem.text("Situacion"), 25));
            add(d, "IN_PROTECCION", m_mem.missing("IGA") ? QString() : leading("IGA", 4));
            add(d, "ICC_PROTECCION", m_mem.missing("ICC") ? QString() : leading("ICC", 2));
            add(d, "DIF_PROTECCION", first(m_mem.text("id"), 8));
            addIf(d, "SENSIBILIDAD_PROTECCION", first(m_mem.text("Sensibilidad"), 8));
            const QString earthing = first(m_mem.text("TipoPT"), 2).remove(QRegularExpression(QStringLiteral("\\s+$")));
            if (!earthing.isEmpty()) {
                choice(d, "PTA_TIERRA", earthing, "OtraPtaTierra", 12);
                addIf(d, "ELECTRODOS", first(m_mem.text("Electrodos"), 8));
                addIf(d, "LIN_ENLACE", first(m_mem.text("LineaEnlace"), 3));
                addIf(d, "LINEA_PPAL", first(m_mem.text("LineaPrincipal"), 3));
            }
            addIf(d, "PRESUPUESTO", first(m_mem.text("Presupuesto"), 7));
            addIf(d, "N_INSTALACIONES", first(m_mem.text("InsIndFin"), 4));
        });
    }

    void XMLCargasIndustriales(xmlNode* parent)
    {
        block("XMLCargasIndustriales", errors::Show::Yes, [&] {
            const StoredRow loads
                = readRow(m_db, QStringLiteral("SELECT * FROM Cargas WHERE idinstalacion = ?"), {m_key});
            if (!loads.found())
                return;
            for (int i = 0; i < 9; ++i) {
                for (const auto& [offset, type] : {std::pair{1, "A"}, std::pair{3, "F"}}) {
                    const QString description = loads.at(offset + 4 * i);
                    if (description.isEmpty())
                        continue;
                    xmlNode* load = add(parent, "CARGAS_INDUSTRIALES");
                    add(load, "TIPO", QString::fromLatin1(type));
                    add(load, "DESCRIPCION", first(description, 30));
                    addIf(load, "POTENCIA", loads.at(offset + 1 + 4 * i));
                }
            }
        });
    }

    // No error trap of its own: a failure here ends the build.
    void XMLCargasViviendas(xmlNode* parent)
    {
        const QString grade1 = m_mem.text("Grado1"), grade2 = m_mem.text("Grado2");
        if (grade1.isEmpty() && grade2.isEmpty())
            return;
        xmlNode* v = add(parent, "CARGAS_VIVIENDAS");
        const auto grade = [&](const QString& name, const char* element, const char* type, int demandLength) {
            if (grade1 != name && grade2 != name)
                return;
            const bool line1 = grade1 == name;
            xmlNode* e = add(add(v, "ELECTRIFICACION"), element);
            add(e, "TIPO", QString::fromLatin1(type));
            add(e, "NVIV", first(m_mem.text(line1 ? "NumViv1" : "NumViv2"), 3));
            add(e, "SUPERFICIE", first(m_mem.text(line1 ? "Sup1" : "Sup2"), 4));
            add(e, "MAX_POTENCIA", first(m_mem.text(line1 ? "Demanda1" : "Demanda2"), demandLength));
        };
        grade(QStringLiteral("BÁSICA"), "ELECTRIFICACION_BASICO", "B", 4);
        grade(QStringLiteral("ELEVADA"), "ELECTRIFICACION_ELEVADO", "E", 5);
        add(v, "COEF_SIMULTANEIDAD", m_mem.yes("Nocturna1") ? QStringLiteral("ON") : QStringLiteral("OF"));
        addIf(v, "ASCENSORES", first(m_mem.text("Ascensores"), 5));
        addIf(v, "ALUMBRADO_ESCALERA", first(m_mem.text("Escaleras"), 5));
        addIf(v, "OTROS_SERVICIOS", first(m_mem.text("Otros"), 6));
        addIf(v, "SUPERFICIE", first(m_mem.text("SuperfLocales"), 6));
        addIf(v, "POTENCIA", first(m_mem.text("PotenLocales"), 4));
    }

    void XMLCargasOficinas(xmlNode* parent)
    {
        block("XMLCargasOficinas", errors::Show::Yes, [&] {
            if (!m_mem.missing("cargas2")) {
                const QString total = m_mem.text("cargas2");
                if (total.isEmpty() || leadingNumber(total) == 0)
                    return;
            }
            xmlNode* o = add(parent, "CARGAS_OFICINAS");
            addIf(o, "TOTAL_OFICINAS", first(m_mem.text("Oficinas"), 3));
            addIf(o, "SUPERFICIE_OFICINAS", first(m_mem.text("SupOficinas"), 4));
            addIf(o, "POTENCIA_OF", m_mem.text("demandaofici"));
            addIf(o, "ESTABLECIMIENTOS", first(m_mem.text("Estab"), 3));
            addIf(o, "SUPERFICIE_ESTABLECIMIENTOS", first(m_mem.text("SupEstab"), 4));
            addIf(o, "POTENCIA_EST", m_mem.text("demandaestab"));
            addIf(o, "ASCENSORES", first(m_mem.text("ascensores2"), 6));
            addIf(o, "ALUMBRADO_ESCALERA", first(m_mem.text("escaleras2"), 5));
            addIf(o, "OTROS_SERVICIOS", first(m_mem.text("otros2"), 6));
            addIf(o, "OTRAS_CARGAS", first(m_mem.text("Descripcion"), 50));
            addIf(o, "POTENCIA", first(m_mem.text("pototros"), 6));
        });
    }

    // -- Circuits ------------------------------------------------------------------------

    void clearCells()
    {
        for (int i = 0; i <= 10; ++i)
            m_cells[std::size_t(i)].clear();
    }

    // A circuit block with its description children and its circuit elements.
    xmlNode* circuitBlock(xmlNode* parent, const char* name, const char* type)
    {
        xmlNode* b = add(parent, name);
        add(b, "TIPO", QString::fromLatin1(type));
        return b;
    }

    void XMLCircuito(xmlNode* block)
    {
        this->block("XMLCircuito", errors::Show::No, [&] {
            const Cells& c = m_cells;
            xmlNode* d = add(add(block, "DATOS_CIRCUITOS"), "DAT_CIRCUITOS");
            add(d, "POTENCIA", c[0]);
            add(d, "TEN_CAL", c[1]);
            add(d, "INTENSIDAD", c[2]);
            addIf(d, "N_CONDUC", c[3]);
            addIf(d, "AISLAMIENTO", c[4]);
            if (!c[5].isEmpty()) {
                xmlNode* method = add(d, "TIPO_INS_CIRCTO");
                add(method, "TIPO", c[5]);
                static const QString methods = QStringLiteral("DEF");
                const qsizetype described = c[5].size() == 1 ? methods.indexOf(c[5]) : -1;
                if (described >= 0) {
                    const QString& description = c[std::size_t(11 + described)];
                    if (description.isEmpty())
                        m_missingMethod = true;
                    add(method, "DESCRIPCION", description);
                }
            }
            add(d, "INT_MAX", c[6]);
            addIf(d, "CCPIA", c[7]);
            if (!c[0].isEmpty())
                add(d, "LONGITUD", c[8]);
            add(d, "CAIDA", c[9]);
        });
    }

    // Cells 3 to 8 from six stored texts (conductors, section, insulation, method, I.M.A.,
    // C/C PIA, length).
    void fillCommonCells(const StoredRow& row, const char* conductors, const char* section, const char* insulation,
        const char* method, const char* ima, const char* pia, const char* length)
    {
        if (!row.missing(conductors) && !row.missing(section))
            m_cells[3] = first(row.text(conductors) + u' ' + row.text(section), 20);
        m_cells[4] = first(row.text(insulation), 8);
        m_cells[5] = first(row.text(method), 1);
        m_cells[6] = first(row.text(ima), 4);
        m_cells[7] = first(row.text(pia), 4);
        m_cells[8] = first(row.text(length), 4);
    }

    void supplyLine(xmlNode* parent, bool acometida)
    {
        const char* volts = acometida ? "Caida1v" : "Caida2V";
        if (m_mem.text(volts).isEmpty())
            return;
        clearCells();
        const QString power = m_mem.text("potencia");
        m_cells[0] = acometida ? power : first(power, 7);
        m_cells[1] = first(m_mem.text("Tension"), 10);
        m_cells[2] = currentForm(m_mem.text(acometida ? "Intens1" : "Intens2"), QStringLiteral("##0.###"));
        if (acometida)
            fillCommonCells(m_mem, "Conduc1", "Seccion1", "Aislam1", "Tipo1", "ima1", "Cpia1", "Long1");
        else
            fillCommonCells(m_mem, "Conduc2", "Seccion2", "Aislam2", "Tipo2", "ima2", "Cpia2", "Long2");
        m_cells[9] = common::ConvPotencia(
            numberOf(m_mem.text(volts)), acometida ? QStringLiteral("##0.##") : QStringLiteral("##0.###"));
        XMLCircuito(circuitBlock(parent, acometida ? "ACOMETIDA" : "LINEA_GENERAL", acometida ? "0" : "1"));
    }

    void XMLAcometida(xmlNode* parent)
    {
        block("XMLAcometida", errors::Show::No, [&] { supplyLine(parent, true); });
    }

    void XMLLineaGeneral(xmlNode* parent)
    {
        block("XMLLINEAGENERAL", errors::Show::No, [&] { supplyLine(parent, false); });
    }

    std::vector<StoredRow> summaryRows(int table)
    {
        return readRows(m_db,
            QStringLiteral("SELECT * FROM CuadroResumen WHERE idInstalacion = ? AND Bloque = ? ORDER BY idNumero"),
            {m_key, table});
    }

    void rowCells(const StoredRow& row, const QString& currentPattern)
    {
        clearCells();
        m_cells[0] = row.text("c1");
        m_cells[1] = first(row.text("c2"), 10);
        m_cells[2] = currentForm(row.text("c3"), currentPattern);
        fillCommonCells(row, "c4", "c5", "c6", "C7", "C8", "c9", "c10");
        m_cells[9] = row.text("C12").isEmpty()
            ? QString()
            : common::ConvPotencia(numberOf(row.text("C12")), QStringLiteral("##0.##"));
    }

    static bool qualifies(const StoredRow& row) { return !row.text("C11").isEmpty(); }

    void XMLINSIND(xmlNode* parent)
    {
        block("XMLINSIND", errors::Show::Yes, [&] {
            for (const StoredRow& row : summaryRows(1)) {
                if (!qualifies(row))
                    continue;
                rowCells(row, QStringLiteral("##0.###"));
                xmlNode* b = circuitBlock(parent, "INS_INDUSTRIALES", "2");
                addIf(b, "DESCRIPCION", first(row.text("Descripcion"), 25));
                XMLCircuito(b);
            }
        });
    }

    void XMLDerivInd(xmlNode* parent)
    {
        block("XMLDerivInd", errors::Show::Yes, [&] {
            int position = 0;
            for (const StoredRow& row : summaryRows(2)) {
                ++position;
                if (!qualifies(row))
                    continue;
                rowCells(row, QStringLiteral("###.###"));
                xmlNode* b = circuitBlock(parent, "DERIVACION_INDIVIDUAL", "3");
                if (position == 1)
                    add(b, "DESCRIPCION", QStringLiteral("A Servicios Generales"));
                else if (position == 2)
                    add(b, "DESCRIPCION", QStringLiteral("A Planta"));
                else {
                    add(b, "DESCRIPCION", QStringLiteral("Otra"));
                    add(b, "OTRA_DESCRIPCION", row.text("Descripcion"));
                }
                XMLCircuito(b);
            }
        });
    }

    void XMLVIVTIP(xmlNode* parent)
    {
        block("XMLVIVTIP", errors::Show::Yes, [&] {
            for (const StoredRow& row : summaryRows(3)) {
                if (!qualifies(row))
                    continue;
                rowCells(row, QStringLiteral("###.###"));
                xmlNode* b = circuitBlock(parent, "VIV_TIPO", "4");
                addIf(b, "DESCRIPCION", row.text("Descripcion"));
                XMLCircuito(b);
            }
        });
    }

    void XMLAlumYFuer(xmlNode* parent)
    {
        block("XMLAlumYFuer", errors::Show::Yes, [&] {
            int index = 0;
            for (const StoredRow& row : summaryRows(4)) {
                const int position = index++ % 6 + 1;
                if (!qualifies(row))
                    continue;
                rowCells(row, QStringLiteral("###.###"));
                const QString description = row.text("Descripcion");
                if (position <= 3) {
                    xmlNode* b = circuitBlock(parent, "ALUMBRADO", "5");
                    addIf(b, "DESCRIPCION", description);
                    XMLCircuito(b);
                } else {
                    xmlNode* b = circuitBlock(parent, "FUERZA", "6");
                    if (description == QLatin1String("Ascensor"))
                        add(b, "DESCRIPCION", description);
                    else {
                        add(b, "DESCRIPCION", QStringLiteral("Otra"));
                        add(b, "OTRA_DESCRIPCION", description);
                    }
                    XMLCircuito(b);
                }
            }
        });
    }

    storage::Connection& m_db;
    qint32 m_key;
    XmlDocument* m_doc = nullptr;
    StoredRow m_inst, m_installer, m_mem;
    records::CompanyData m_company;
    Cells m_cells;
    bool m_missingMethod = false;
};

} // namespace

ExpedienteBuild buildExpediente(storage::Connection& connection, qint32 key, bool withMemory)
{
    return Builder(connection, key).build(withMemory);
}

bool ExpedienteValidator::ValidarXML(const QString& path)
{
    std::optional<XmlValidation> result;
    errors::guarded(
        {QStringLiteral("mdiBT"), QStringLiteral("ValidarXML"), errors::Show::Yes}, [&](errors::Step& step) {
            step = 10;
            result = validateXmlFile(
                path, QDir(session::shared().applicationFolder).filePath(QStringLiteral("XSD/expedientes.xsd")));
        });
    if (!result)
        return false;
    if (!result->valid)
        ValidatorMessage = result->message;
    return result->valid;
}

QString expedientePath(qint32 key)
{
    return QDir(session::shared().applicationFolder).filePath(QStringLiteral("XSD/Tramitacion%1.xml").arg(key));
}

} // namespace filing
