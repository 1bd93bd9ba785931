#include "MenuTree.h"

#include "common/Version.h"

namespace app {

namespace {

using ui_common::item;
using ui_common::menu;
using ui_common::separator;

std::vector<MenuEntry> build()
{
    using S = StartState;
    return {
        menu("", "mnuInsta", QStringLiteral("&Instalaciones")),
        item("mnuInsta", "mnuNueva", QStringLiteral("&Nueva")),
        item("mnuInsta", "mnuLoc", QStringLiteral("&Seleccionar")),

        menu("", "mnuacciones", QStringLiteral("&Acciones"), S::Off),
        item("mnuacciones", "mnuModificar", QStringLiteral("&Modificar")),
        item("mnuacciones", "mnucopiar", QStringLiteral("&Copiar")),
        item("mnuacciones", "mnuEliminar", QStringLiteral("&Eliminar")),
        separator("mnuacciones", "mnuguion"),
        item("mnuacciones", "mnuTramitac", QStringLiteral("&Tramitación a Industria")),

        menu("", "mnuImprimir", QStringLiteral("Im&primir"), S::Off),
        item("mnuImprimir", "mnuCIBT", QStringLiteral("&Certificado de Instalación")),
        item("mnuImprimir", "mnuMT", QStringLiteral("&Memoria Técnica")),
        item("mnuImprimir", "mnuCDBT", QStringLiteral("Certificado de &Dirección")),
        item("mnuImprimir", "mnuSoli", QStringLiteral("&Solicitud de puesta en Servicio")),

        menu("", "mnuConf", QStringLiteral("&Configuración")),
        item("mnuConf", "mnuEmpr", QStringLiteral("&Datos de la Empresa")),
        item("mnuConf", "mnuinst", QStringLiteral("Datos de &Instaladores")),
        item("mnuConf", "mnuTecnicos", QStringLiteral("Datos de &Técnicos Titulados")),
        item("mnuConf", "mnuSec", QStringLiteral("&Secciones estándar"), S::Hidden),

        menu("", "mnuUtili", QStringLiteral("&Utilidades")),
        item("mnuUtili", "mnudoc", QStringLiteral("&Documentación a presentar"), S::Off),
        item("mnuUtili", "mnuCalc", QStringLiteral("&Cálculo de la caida de tensión")),
        menu("mnuUtili", "mnudocb", QStringLiteral("Documentos en &blanco")),
        item("mnudocb", "mnuCer", QStringLiteral("&Certificado de instalación")),
        item("mnudocb", "mnuMemTecB", QStringLiteral("&Memoria Técnica")),
        item("mnudocb", "mnuCertB", QStringLiteral("Certificado de &Dirección")),
        item("mnudocb", "mnusli", QStringLiteral("&Solicitud de Puesta en Servicio")),

        menu("", "mnuAyuda", QStringLiteral("A&yuda")),
        item("mnuAyuda", "mnuAyuBol", QStringLiteral("&Demo del ") + QString::fromLatin1(common::kShortName)),
        item("mnuAyuda", "mnuAyudaTele", QStringLiteral("&Tramitación a Industria")),
        separator("mnuAyuda", "mnu12"),
        item("mnuAyuda", "mnuinstr", QStringLiteral("&Instrucciones de uso")),
        item("mnuAyuda", "mnutipos", QStringLiteral("Tipos de &locales")),
        item("mnuAyuda", "mnureq", QStringLiteral("&Requisitos")),
        separator("mnuAyuda", "wdef"),
        item("mnuAyuda", "mnuTabla", QStringLiteral("Tabla de Intensidades &Máximas Admisibles")),

        menu("", "mnuSoporte", QStringLiteral("S&oporte Técnico")),
        item("mnuSoporte", "mnuActualizacion", QStringLiteral("&Actualización de Tablas")),
        item("mnuSoporte", "mnuActP", QStringLiteral("A&ctualización de Programa")),
        separator("mnuSoporte", "mnu3"),
        item("mnuSoporte", "mnuWeb", QStringLiteral("&Web de Industria")),

        item("", "mnuSalir", QStringLiteral("&Salir")),
    };
}

} // namespace

const std::vector<MenuEntry>& menuTree()
{
    static const std::vector<MenuEntry> tree = build();
    return tree;
}

} // namespace app
