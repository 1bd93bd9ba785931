#pragma once

// An installation window on a database of the delivered reference data, with an
// installer and two streets, and what a test needs to fill, store and reopen it.

#include "records/ui/frmInstalaciones.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/TempAppFolder.h"
#include "ui_common/ChoiceList.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

class InstallationWindowFixture : public testing_support::AppFolderTest {
protected:
    InstallationWindowFixture()
    {
        if (!prepareFolder())
            return; // a test for the server, with none named: skipped
        storage::conectar(db(), "INSERT INTO Empleados (Nombre, Activo) VALUES ('ARANA ZUBIA', 1)");
        storage::conectar(db(),
            "INSERT INTO CALLES (IdProvincia, IdMunicipio, IdLocalidad, IdCalle, Calle, Tipo) "
            "VALUES (1, 59, 61, 10, 'DATO', 'CL'), (1, 59, 61, 20, 'ÁLAVA', 'AV')");
        m_window = newWindow();
    }

    static storage::Connection& db() { return session::shared().connection(); }

    std::unique_ptr<records::frmInstalaciones> newWindow()
    {
        auto w = std::make_unique<records::frmInstalaciones>();
        w->Form_Load();
        w->setAllCascades(true);
        return w;
    }

    static void choose(ui_common::ChoiceList* list, const char* text)
    {
        // A failed ASSERT leaves only this function, so the calling test runs on with the list
        // unchanged.
        const int index = list->indexOfText(QString::fromUtf8(text));
        ASSERT_GE(index, 0) << text;
        list->choose(index);
    }

    // What an installation needs to be stored: the minimum data and what the data
    // check for the electronic filing asks for.
    void typeMinimum(records::frmInstalaciones& w)
    {
        w.field(1)->setText("TITULAR");
        choose(w.cmbTerrit, "Bizkaia");
        choose(w.cmbMunicipio, "Bilbao");
        choose(w.cmbLocal, "Bilbao");
        w.field(9)->setText("48001");
        w.field(5)->setText("944123456");
        choose(w.cmbTerrit2, "Araba/Álava");
        choose(w.cmbMunicipio2, "Vitoria-Gasteiz");
        choose(w.cmbLocal2, "Vitoria-Gasteiz");
        w.field(20)->setText("01001");
        w.field(12)->setText("MAYOR");
        w.field(25)->setText("5750");
        w.cmbSuministradora->choose(0);
        w.field(21)->setText("VIVIENDA UNIFAMILIAR");
    }

    QVariant stored(const QString& column)
    {
        auto q = storage::conectar(db(),
            QStringLiteral("SELECT %1 FROM Instalaciones WHERE idInstalacion = ?").arg(column),
            {session::shared().CurrentInstallationId});
        return q.next() ? q.value(0) : QVariant();
    }
    int rows()
    {
        auto q = storage::conectar(db(), "SELECT count(*) FROM Instalaciones");
        q.next();
        return q.value(0).toInt();
    }
    std::unique_ptr<records::frmInstalaciones> reopened()
    {
        auto w = newWindow();
        w->setAllCascades(false);
        w->Cargar(session::shared().CurrentInstallationId);
        return w;
    }

    std::unique_ptr<records::frmInstalaciones> m_window;
};
