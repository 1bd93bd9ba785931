// Moving one installation between the window and the database.

#include "frmInstalaciones.h"

#include "BuildingLines.h"
#include "common/SharedState.h"
#include "errors/Guarded.h"
#include "memory/SummaryStore.h"
#include "memory/ui/MemoryTabs.h"
#include "platform/Services.h"
#include "records/DataCheck.h"
#include "records/InstallationStore.h"
#include "storage/ReferenceLists.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace records {

namespace {

storage::Connection& db()
{
    return common::shared().connection();
}

// Fields whose columns follow rules of their own rather than "the text in upper case".
bool storedByRule(int index)
{
    return index == 6 || index == 11 || index == 23 || (index >= 41 && index <= 46);
}

// Sets an option of a pair; both may end up off (a stored row with neither).
void setOption(QRadioButton* option, bool on)
{
    if (option->isChecked() == on)
        return;
    if (on) {
        option->setChecked(true);
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

std::optional<std::pair<QString, qint32>> chosenEntry(const ui_common::ChoiceList* list)
{
    if (!list->hasCurrent())
        return std::nullopt;
    return std::make_pair(list->currentText(), list->currentKey());
}

const QString kMinimumData
    = QStringLiteral("Al menos se necesita la siguiente información para Guardar una Instalación:\r\n"
                     "\r\n"
                     " - Titular de la Instalación\r\n"
                     " - Localidad de la Instalación\r\n"
                     " - Emplazamiento\r\n"
                     " - Potencia prevista");

} // namespace

bool frmInstalaciones::minimumDataPresent()
{
    for (int index : {1, 12, 18, 25})
        if (fieldText(index).isEmpty())
            return false;
    return true;
}

InstallationValues frmInstalaciones::valuesToStore()
{
    InstallationValues v;
    for (const FieldSpec& def : installationFields()) {
        if (def.column.isEmpty() || storedByRule(def.index))
            continue;
        v.insert(def.column, fieldText(def.index).toUpper());
    }
    v.insert(QStringLiteral("Nif"), fieldText(6));
    v.insert(QStringLiteral("dni"), rules::storedDni(fieldText(11), lblLetraNif11->text()));
    for (int index = 41; index <= 46; ++index) {
        const QString code = fieldText(index).trimmed();
        v.insert(findField(index)->column, code.isEmpty() ? QVariant() : QVariant(code.toInt()));
    }
    v.insert(QStringLiteral("Territorio"), cmbTerrit->currentText());
    v.insert(QStringLiteral("TerritorioInstalacion"), cmbTerrit2->currentText());
    if (cmbInstalador->hasCurrent())
        v.insert(QStringLiteral("Instalador"), cmbInstalador->currentKey());
    if (cmbTipos->hasCurrent()) {
        v.insert(QStringLiteral("tipo"), typeCode());
        v.insert(QStringLiteral("numerotipo"), cmbTipos->currentKey());
        if (cmbSubTipos->hasCurrent())
            v.insert(QStringLiteral("NumeroSubTipo"), cmbSubTipos->currentKey());
        v.insert(QStringLiteral("CodigoUso"), cmbUsos->hasCurrent() ? cmbUsos->currentKey() : kNoUse);
    }
    v.insert(QStringLiteral("IdCalle1"), rules::holderStreetCode(fieldText(4), chosenEntry(cmbCalles1)));
    v.insert(QStringLiteral("IdCalle2"), rules::siteStreetCode(fieldText(12), chosenEntry(cmbCalles2)));
    v.insert(QStringLiteral("Fecha"), dtpfecha->date().toString(Qt::ISODate));
    v.insert(QStringLiteral("RBT2002"), chk2002->isChecked());
    v.insert(QStringLiteral("RBT1973"), chk1973->isChecked());
    v.insert(QStringLiteral("Proyecto"), chkProyecto->isChecked());
    v.insert(QStringLiteral("Memoria"), chkMemoria->isChecked());
    v.insert(QStringLiteral("Observaciones"), txtObservaciones->toPlainText());
    v.insert(QStringLiteral("Adjunto"), chkDocumento->isChecked());
    for (int i = 0; i < 3; ++i) {
        if (!optTension[i]->isChecked())
            continue;
        v.insert(QStringLiteral("Tension400"), i == 0);
        v.insert(QStringLiteral("Tension230"), i == 1);
        v.insert(QStringLiteral("TensionOtra"), i == 2);
        v.insert(QStringLiteral("Tension"), i == 2 ? fieldText(23) : QString());
    }
    if (cmbSuministradora->hasCurrent()) {
        const QString code = storage::lists::supplyCompanyCode(db(), cmbSuministradora->currentKey());
        if (!code.isEmpty())
            v.insert(QStringLiteral("CODSUMINISTRADORA"), code);
    }
    v.insert(QStringLiteral("CUPS"), rules::storedCups(txtCUPS->text()));
    for (int line = 0; line < 3; ++line) {
        const QString use = m_lines->useTypeText(line);
        if (!use.isEmpty())
            v.insert(QStringLiteral("TipoUso%1").arg(line + 1), use);
        const QString tension = m_lines->voltageCode(line);
        if (!tension.isEmpty())
            v.insert(QStringLiteral("tension%1").arg(line + 1), tension);
    }
    return v;
}

void frmInstalaciones::Guardar()
{
    common::SharedState& state = common::shared();
    if (state.LoadingRecord)
        return;
    errors::guarded({QStringLiteral("frmInstalaciones"), QStringLiteral("Guardar - A VALE:"), errors::Show::Yes},
        [&](errors::Step& step) {
            step = 10;
            if (!minimumDataPresent()) {
                platform::showMessage(kMinimumData, platform::Icon::Question, QStringLiteral("Confirme acción"),
                    platform::Buttons::OkCancel);
                return;
            }
            step = 20;
            if (!ComprobarDatos())
                return;
            step = 30;
            if (txtCUPS->text().isEmpty())
                txtCUPS->setText(QStringLiteral(" "));
            const InstallationValues values = valuesToStore();
            step = 40;
            const qint32 key = saveInstallation(
                db(), state.CurrentInstallationId, values, m_lines->gridLines(), m_memoryTabs->record());
            step = 50;
            state.CurrentInstallationId = key;
            m_idInstal = QString::number(key);
        });
}

bool frmInstalaciones::ComprobarDatos()
{
    bool passed = true;
    errors::Operation op{QStringLiteral("frmInstalaciones"), QStringLiteral("ComprobarDatos"), errors::Show::Yes};
    op.commentIsDescription = true;
    errors::guarded(op, [&](errors::Step& step) {
        step = 10;
        DataCheckInput in;
        in.holderProvince = cmbTerrit->hasCurrent();
        in.holderMunicipality = cmbMunicipio->hasCurrent();
        in.holderLocality = cmbLocal->hasCurrent();
        in.holderPostcode = fieldText(9);
        in.holderTelephone = fieldText(5);
        in.siteProvince = cmbTerrit2->hasCurrent();
        in.siteMunicipality = cmbMunicipio2->hasCurrent();
        in.siteLocality = cmbLocal2->hasCurrent();
        in.sitePostcode = fieldText(20);
        in.otherVoltage = fieldText(23);
        const auto grid = m_lines->gridLines();
        for (int i = 0; i < 3; ++i)
            in.gridLines[std::size_t(i)] = {true, grid[std::size_t(i)].cells.value(13),
                !grid[std::size_t(i)].tension.isEmpty(), grid[std::size_t(i)].useType};
        in.supplyCompany = cmbSuministradora->hasCurrent();
        in.representative = fieldText(10);
        in.representativeNif = fieldText(11);
        in.gradeLines = memory::gradeLines(m_memoryTabs->record());
        const int descriptions[3][2] = {{28, 28}, {29, 31}, {30, 32}};
        for (int i = 0; i < 3; ++i)
            in.fieldLines[std::size_t(i)]
                = {!fieldText(descriptions[i][0]).isEmpty() || !fieldText(descriptions[i][1]).isEmpty(), QString(),
                    !m_lines->voltageCode(i).isEmpty(), m_lines->useTypeText(i)};
        in.circuitProblems = m_memoryTabs->circuitProblems();
        in.useChosen = cmbUsos->hasCurrent();
        in.useDescription = fieldText(21);
        step = 20;
        const DataCheckResult result = checkInstallationData(in);
        if (result.clearRepresentativeNif)
            field(11)->clear();
        passed = result.ok();
        if (!passed)
            platform::showMessage(result.message(), platform::Icon::Critical, QString::fromUtf8(kDataCheckTitle));
    });
    return passed;
}

void frmInstalaciones::setFieldFromColumn(int index, const QVariant& value)
{
    if (!value.isNull())
        field(index)->setText(value.toString());
}

void frmInstalaciones::Cargar(qint32 key)
{
    errors::guarded(
        {QStringLiteral("frmInstalaciones"), QStringLiteral("cargar"), errors::Show::Yes}, [&](errors::Step& step) {
            step = 10;
            m_idInstal = QString::number(key);
            const std::optional<InstallationValues> found = loadInstallation(db(), key);
            if (!found)
                return;
            const InstallationValues& row = *found;
            auto column = [&](const char* name) { return row.value(QString::fromLatin1(name)); };

            step = 20;
            for (const FieldSpec& def : installationFields())
                if (!def.column.isEmpty() && def.index != 6 && def.index != 11)
                    setFieldFromColumn(def.index, row.value(def.column));
            step = 30;
            field(6)->setText(column("Nif").toString());
            field(11)->setText(rules::dniDigits(column("dni").toString()));
            step = 40;
            if (const QDate date = QDate::fromString(column("Fecha").toString(), Qt::ISODate); date.isValid())
                dtpfecha->setDate(date);

            step = 50;
            // The address chains: each list found by its stored name refills the one below.
            auto restore = [&](const AddressChain& chain, const char* province, const char* municipality,
                               const char* locality, const char* street) {
                if (!Buscacombo(chain.province, column(province), 1))
                    return;
                this->*chain.provinceFlag = true;
                provinceChosen(chain);
                if (!Buscacombo(chain.municipality, column(municipality), 1))
                    return;
                this->*chain.municipalityFlag = true;
                municipalityChosen(chain);
                if (!Buscacombo(chain.locality, column(locality), 1))
                    return;
                this->*chain.localityFlag = true;
                localityChosen(chain);
                // A typed street stays as it was typed.
                if (column(street).toInt() != kTypedStreet)
                    Buscacombo(chain.street, column(street), 2);
            };
            restore(m_holder, "Territorio", "Municipio", "Localidad", "IdCalle1");
            step = 60;
            restore(m_site, "TerritorioInstalacion", "MunicipioInstalacion", "LocalidadInstalacion", "IdCalle2");

            step = 70;
            Buscacombo(cmbInstalador, column("Instalador"), 2);
            Buscacombo(cmbLocalidad, column("LugarCertificado"), 1);
            step = 80;
            TypeListsActive = false; // the stored company name is not rewritten
            Buscacombo(cmbSuministradora, column("EmpresaSuministradora"), 1);
            step = 90;
            txtCUPS->setText(column("CUPS").toString());
            for (int line = 0; line < 3; ++line) {
                m_lines->setUseTypeText(line, row.value(QStringLiteral("TipoUso%1").arg(line + 1)).toString());
                m_lines->setVoltageCode(line, row.value(QStringLiteral("tension%1").arg(line + 1)).toString());
            }

            step = 100;
            // Category, sub-type (which gives the type code) and use.
            if (Buscacombo(cmbTipos, column("numerotipo"), 2)) {
                TypeListsActive = true;
                cmbTipos_Click();
                Buscacombo(cmbSubTipos, column("NumeroSubTipo"), 2);
                Buscacombo(cmbUsos, column("CodigoUso"), 2);
            }
            TypeListsActive = true;

            step = 110;
            setFieldFromColumn(21, column("Descripcion"));
            setOption(chk1973, column("RBT1973").toBool());
            setOption(chk2002, column("RBT2002").toBool());
            setOption(chkMemoria, column("Memoria").toBool());
            setOption(chkProyecto, column("Proyecto").toBool());
            showMemoryTabs(chkMemoria->isChecked());
            txtObservaciones->setPlainText(column("Observaciones").toString());
            chkDocumento->setChecked(column("Adjunto").toBool());
            setOption(optTension[0], column("Tension400").toBool());
            setOption(optTension[1], column("Tension230").toBool());
            setOption(optTension[2], column("TensionOtra").toBool());
            field(23)->setReadOnly(!optTension[2]->isChecked());
            setFieldFromColumn(23, column("Tension"));
            step = 120;
            m_lines->setGridLines(loadBuildingLines(db(), key));
            step = 130;
            // A window kept open from another installation must not show that one's memory.
            const std::optional<memory::MemoryRecord> stored = memory::loadMemory(db(), key);
            m_memoryTabs->load(stored.value_or(memory::MemoryRecord{}));
            if (!stored)
                m_memoryTabs->setNew();
            step = 140;
            m_memoryTabs->setSummary(memory::summary::loadSummary(db(), key));
            // The schematic is loaded here.
        });
}

} // namespace records
