// The installation window's lists: filling them, the address and type cascades, and the
// search that restores a stored choice.

#include "frmInstalaciones.h"

#include "memory/ui/MemoryTabs.h"

#include "errors/Guarded.h"
#include "session/SharedState.h"
#include "storage/ReferenceLists.h"

#include <QLabel>
#include <QLineEdit>

namespace records {

namespace {

storage::Connection& db()
{
    return session::shared().connection();
}

errors::Operation handler(const QString& name)
{
    return {QStringLiteral("frmInstalaciones"), name};
}

} // namespace

void frmInstalaciones::setAllCascades(bool on)
{
    swCargado = swCargado2 = swCargado3 = swCargado4 = swCargado5 = swCargado6 = on;
}

void frmInstalaciones::connectChain(const AddressChain& chain)
{
    connect(chain.province, &ui_common::ChoiceList::chosen, this, [this, &chain] { provinceChosen(chain); });
    connect(chain.municipality, &ui_common::ChoiceList::chosen, this, [this, &chain] { municipalityChosen(chain); });
    connect(chain.locality, &ui_common::ChoiceList::chosen, this, [this, &chain] { localityChosen(chain); });
    connect(chain.street, &ui_common::ChoiceList::chosen, this, [this, &chain] { streetChosen(chain); });
}

void frmInstalaciones::connectLists()
{
    m_holder = {cmbTerrit, cmbMunicipio, cmbLocal, cmbCalles1, 41, 8, 43, 7, 44, 4, 47, &frmInstalaciones::swCargado,
        &frmInstalaciones::swCargado2, &frmInstalaciones::swCargado5,
        {QStringLiteral("cmbTerrit_Click"), QStringLiteral("cmbMunicipio_Click"), QStringLiteral("cmbLocal_Click"),
            QStringLiteral("cmbCalles1_Click")}};
    m_site = {cmbTerrit2, cmbMunicipio2, cmbLocal2, cmbCalles2, 42, 19, 45, 18, 46, 12, 48,
        &frmInstalaciones::swCargado3, &frmInstalaciones::swCargado4, &frmInstalaciones::swCargado6,
        {QStringLiteral("cmbTerrit2_Click"), QStringLiteral("cmbMunicipio2_Click"), QStringLiteral("cmbLocal2_Click"),
            QStringLiteral("cmbCalles2_Click")}};
    connectChain(m_holder);
    connectChain(m_site);
    connect(cmbTipos, &ui_common::ChoiceList::chosen, this, &frmInstalaciones::cmbTipos_Click);
    connect(cmbDescripcion, &ui_common::ChoiceList::chosen, this, &frmInstalaciones::cmbDescripcion_Click);
    connect(cmbSubTipos, &ui_common::ChoiceList::chosen, this, &frmInstalaciones::cmbSubTipos_Click);
    connect(cmbSuministradora, &ui_common::ChoiceList::chosen, this, &frmInstalaciones::cmbSuministradora_Click);
}

void frmInstalaciones::Cargacombos()
{
    errors::guarded(handler(QStringLiteral("Cargacombos")), [&](errors::Step& step) {
        step = 10;
        cmbInstalador->fill(storage::lists::installers(db()));
        step = 20;
        TypeListsActive = true;
        cmbTipos->fill(storage::lists::categories(db()));
        if (!cmbTipos->entries().empty())
            cmbTipos->choose(0);
        step = 30;
        m_memoryTabs->fillLists(db());
        step = 50;
        cmbTerrit->fill(storage::lists::provinces(db()));
        step = 60;
        cmbTerrit2->fill(storage::lists::installationProvinces(db()));
        step = 70;
        swCargado = true;
        step = 80;
        cmbSuministradora->fill(storage::lists::supplyCompanies(db()));
    });
}

void frmInstalaciones::provinceChosen(const AddressChain& chain)
{
    errors::guarded(handler(chain.handlers[0]), [&](errors::Step& step) {
        step = 10;
        field(chain.provinceCode)->setText(QString::number(chain.province->currentKey()));
        if (this->*chain.provinceFlag) {
            step = 20;
            chain.municipality->fill(storage::lists::municipalities(db(), chain.province->currentKey()));
        }
    });
}

void frmInstalaciones::municipalityChosen(const AddressChain& chain)
{
    errors::guarded(handler(chain.handlers[1]), [&](errors::Step& step) {
        step = 10;
        field(chain.municipalityName)->setText(chain.municipality->currentText());
        if (chain.municipality->hasCurrent())
            field(chain.municipalityCode)->setText(QString::number(chain.municipality->currentKey()));
        if (this->*chain.municipalityFlag) {
            step = 20;
            chain.locality->fill(
                storage::lists::localities(db(), chain.province->currentKey(), chain.municipality->currentKey()));
        }
    });
}

void frmInstalaciones::localityChosen(const AddressChain& chain)
{
    errors::guarded(handler(chain.handlers[2]), [&](errors::Step& step) {
        step = 10;
        field(chain.localityName)->setText(chain.locality->currentText());
        if (chain.locality->hasCurrent())
            field(chain.localityCode)->setText(QString::number(chain.locality->currentKey()));
        if (this->*chain.localityFlag) {
            step = 20;
            chain.street->fill(storage::lists::streets(
                db(), chain.province->currentKey(), chain.municipality->currentKey(), chain.locality->currentKey()));
        }
    });
}

void frmInstalaciones::streetChosen(const AddressChain& chain)
{
    errors::guarded(handler(chain.handlers[3]), [&](errors::Step& step) {
        step = 10;
        field(chain.streetName)->setText(chain.street->currentText());
        field(chain.streetCode)->setText(QString::number(chain.street->currentKey()));
    });
}

void frmInstalaciones::cmbTipos_Click()
{
    if (!TypeListsActive)
        return;
    errors::guarded(handler(QStringLiteral("cmbTipos_Click")), [&](errors::Step& step) {
        step = 10;
        const qint32 category = cmbTipos->currentKey();
        cmbDescripcion->fill(storage::lists::descriptions(db(), category));
        if (!cmbDescripcion->entries().empty())
            cmbDescripcion->choose(0);
        step = 20;
        cmbSubTipos->fill(storage::lists::subTypes(db(), category));
        if (!cmbSubTipos->entries().empty())
            cmbSubTipos->choose(0);
    });
}

void frmInstalaciones::cmbDescripcion_Click()
{
    errors::guarded(handler(QStringLiteral("cmbDescripcion_Click")), [&](errors::Step& step) {
        step = 10;
        lblTipo->setText(storage::lists::typeCode(db(), cmbDescripcion->currentKey()));
        step = 20;
        // The stored installation's documents, without a question and leaving the tabs.
        filing::VerDocsV3(session::shared().CurrentInstallationId, false);
    });
}

void frmInstalaciones::cmbSubTipos_Click()
{
    if (!TypeListsActive)
        return;
    errors::guarded(handler(QStringLiteral("cmbSubTipos_CLICK")), [&](errors::Step& step) {
        step = 10;
        cmbUsos->fill(storage::lists::uses(db(), cmbTipos->currentKey(), cmbSubTipos->currentKey()));
        step = 20;
        // The type code follows the chosen sub-type: the description of the same type number.
        const qint32 description
            = storage::lists::descriptionOfSubType(db(), cmbTipos->currentKey(), cmbSubTipos->currentKey());
        const int index = cmbDescripcion->indexOfKey(description);
        if (index >= 0 && index != cmbDescripcion->currentIndex())
            cmbDescripcion->choose(index);
    });
}

void frmInstalaciones::cmbSuministradora_Click()
{
    if (TypeListsActive)
        field(24)->setText(cmbSuministradora->currentText());
}

bool frmInstalaciones::Buscacombo(ui_common::ChoiceList* list, const QVariant& value, int mode)
{
    bool found = false;
    errors::guarded(handler(QStringLiteral("Buscacombo")), [&](errors::Step& step) {
        step = 10;
        swCargado = false;
        step = 20;
        if (!value.isNull()) {
            // Only the matching entry becomes current: the entries before it are not
            // chosen in passing, so no field keeps another entry's name or code. Names
            // are stored in upper case, so letter case does not count.
            const int index = mode == 1 ? list->indexOfText(value.toString(), Qt::CaseInsensitive)
                                        : list->indexOfKey(value.toInt());
            step = 30;
            list->choose(index);
            found = index >= 0;
        } else {
            list->choose(-1);
        }
    });
    swCargado = true;
    return found;
}

} // namespace records
