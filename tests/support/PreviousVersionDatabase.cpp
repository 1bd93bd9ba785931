#include "PreviousVersionDatabase.h"

#include "platform/Services.h"
#include "storage/Connection.h"
#include "storage/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

void buildPreviousVersionDatabase(const QString& path, bool withOldColumn)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile(path).open(QIODevice::WriteOnly);
        storage::Connection db(path);
        storage::Transaction t(db);
        storage::createSchema(db, {}, storage::kPreviousMajorSchemaVersion);
        if (withOldColumn)
            storage::runQuery(db, QStringLiteral("ALTER TABLE Instalaciones ADD COLUMN ForzarMemoriaKJ INTEGER"));
        const char* statements[] = {
            "UPDATE Empresa SET Nombre = 'ELECTRICIDAD', Apellido1 = 'ARRATIA', NumeroEmpresa = '48/EIBT/0777'",
            "INSERT INTO Empleados (Nombre, numCarne, CatBasica, CatEspec, Activo) VALUES ('IÑAKI GOROSTIZA', "
            "'48-0001', 1, 0, 1)",
            "INSERT INTO Instalaciones (NombreTitular, Apellido1, Domicilio, Telefono, Nif, Territorio, Municipio, "
            "Localidad, Emplazamiento, Portal, Instalador, SumNormal, Tension230, Fecha, Memoria) VALUES ('MIREN', "
            "'ZABALA', 'CALLE ERRIBERA 3', '946001122', '11111111H', 'Bizkaia', 'GERNIKA-LUMO', 'GERNIKA', "
            "'CALLE ERRIBERA', '3', 1, '5750', 1, '2005-06-14', 1)",
            "INSERT INTO Instalaciones (NombreTitular, Apellido1, Domicilio, Telefono, Emplazamiento, Instalador, "
            "SumNormal, Tension400, Fecha, Proyecto) VALUES ('TALLERES', 'URDAIBAI', 'POLIGONO MAGDALENA', "
            "'946002233', 'POLIGONO MAGDALENA 7', 1, '69000', 1, '2005-09-30', 1)",
            "INSERT INTO Instalaciones (NombreTitular, Emplazamiento, Fecha) VALUES ('COMUNIDAD SAN JUAN 5', "
            "'CALLE SAN JUAN 5', '2005-11-02')",
            "INSERT INTO Memoria (idInstalacion, Tension, potencia, MemoPor, MemoriaDescriptiva) VALUES (1, '230', "
            "'5750', 'NU (NUEVO)', 'Vivienda unifamiliar de grado básico.')",
            "INSERT INTO CuadroResumen (idInstalacion, Bloque, Pagina, Descripcion, AlumFuer, MonTri, c1, c2, C11) "
            "VALUES (1, 1, 1, 'Circuito 1', 'ALUMBRADO', 'MONOFÁSICA', '2300', '230', '1,2')",
        };
        for (const char* statement : statements)
            storage::runQuery(db, QString::fromUtf8(statement));
        t.commit();
    }
}

void markPreviousVersionInstalled()
{
    platform::services().settings().write(
        QStringLiteral("Corvalia"), QStringLiteral("Registro"), QStringLiteral("Version"), QStringLiteral("2.0.0"));
}

} // namespace testing_support
