#!/usr/bin/env python3
"""Writes the six templates of the technical design memory into data/BD/.

MT.rpt, MT2.rpt and MT3.rpt hold one, two or three pages of circuit tables; MTC.rpt,
MT2C.rpt and MT3C.rpt are the same with the page of the single-line schematic. All six
share every other page, so they are written from this one description: edit it and run

    python3 tools/templates/memory_templates.py

rather than editing the templates by hand. The template format is docs/report-format.md.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "BD")

LEFT, RIGHT, WIDTH = 12.0, 198.0, 186.0
LANDSCAPE_RIGHT = 285.0
CELL = 9.0  # height of a labelled cell
SECTION = 5.5

FONTS = [
    ("dept", "Arial", 9, "bold"),
    ("title", "Arial", 14, "bold"),
    ("subtitle", "Arial", 12, "bold"),
    ("sec", "Arial", 8.5, "bold"),
    ("sub", "Arial", 7.5, "bold"),
    ("lbl", "Arial", 6.5, ""),
    ("val", "Arial", 9, ""),
    ("small", "Arial", 8, ""),
    ("th", "Arial", 6, "bold"),
    ("td", "Arial", 7, ""),
    ("ann", "Arial", 7, ""),
    ("annb", "Arial", 7.5, "bold"),
]

VOLTS = "CASE WHEN trim(coalesce(m.Tension, '')) <> '' THEN trim(m.Tension) || ' V' END"


def nz(column, alias=None):
    """A figure the program stores even when nothing was counted: empty when it is 0."""
    name = alias or column.split(".")[-1]
    return (f"CASE WHEN trim(coalesce({column}, '')) IN ('', '0', '0,0', '0,00') THEN NULL ELSE {column} END "
            f"AS {name}")


def other(column, free, pattern):
    """A list's text, followed by its free text when the entry is the list's 'other' one."""
    return (f"trim(coalesce(m.{column}, '') || CASE WHEN m.{column} LIKE '{pattern}' AND "
            f"trim(coalesce(m.{free}, '')) <> '' THEN ': ' || trim(m.{free}) ELSE '' END)")


QUERIES = [
    ("inst", "SELECT i.idInstalacion AS Referencia, replace(trim(coalesce(i.NombreTitular, '') || ' ' || "
     "coalesce(i.Apellido1, '') || ' ' || coalesce(i.Apellido2, '')), '  ', ' ') AS Titular, i.Nif, "
     "trim(coalesce(i.Domicilio, '') || CASE WHEN trim(coalesce(i.PortalTit, '')) <> '' THEN ', ' || "
     "trim(i.PortalTit) ELSE '' END) AS Domicilio, i.CPTitular, i.Telefono, i.Localidad, i.Municipio, "
     "i.Territorio, i.Representante, i.dni AS NifRepresentante, i.Emplazamiento, i.Portal, i.Bis, i.Escalera, "
     "i.Piso, i.Puerta, i.CPInstalacion, i.LocalidadInstalacion, i.MunicipioInstalacion, "
     "i.TerritorioInstalacion, CASE WHEN d.DESCRIPCION IS NOT NULL THEN 'Grupo ' || substr(i.tipo, 1, 1) || "
     "') ' || d.DESCRIPCION END AS TipoInstalacion, trim(coalesce(u.DESCRIPCION, '') || CASE WHEN "
     "trim(coalesce(i.Descripcion, '')) = '' THEN '' WHEN u.DESCRIPCION IS NULL THEN trim(i.Descripcion) "
     "ELSE ' - ' || trim(i.Descripcion) END) AS Uso, "
     "i.Superficie, i.SumNormal AS PotenciaW, CASE WHEN trim(coalesce(i.SumNormal, '')) <> '' THEN "
     "CAST(replace(i.SumNormal, ',', '.') AS REAL) / 1000 END AS PotenciaKW, i.EmpresaSuministradora, "
     "e.Nombre AS Instalador, e.numCarne, e.CatBasica, e.CatEspec FROM Instalaciones i LEFT JOIN "
     "TiposInstalacion d ON d.NumeroTipo = i.numerotipo AND CAST(d.CODIGOTIPO AS INTEGER) = i.NumeroSubTipo "
     "LEFT JOIN Usos u ON u.NUMEROTIPO = i.numerotipo AND u.CODIGOTIPO = i.NumeroSubTipo AND "
     "CAST(u.CODIGOUSO AS INTEGER) = i.CodigoUso LEFT JOIN Empleados e ON e.idempleado = i.Instalador "
     "WHERE i.idInstalacion = :key"),
    ("emp", "SELECT replace(trim(coalesce(Nombre, '') || ' ' || coalesce(Apellido1, '') || ' ' || "
     "coalesce(Apellido2, '')), '  ', ' ') AS Empresa, NumeroEmpresa FROM Empresa WHERE rowid = "
     "(SELECT min(rowid) FROM Empresa) AND EXISTS (SELECT 1 FROM Instalaciones WHERE idInstalacion = :key)"),
    ("tec", "SELECT t.Nombre, t.Titulacion, t.NumColegiado, t.Colegio FROM Memoria m JOIN Tecnicos t ON "
     "t.idtecnico = m.Tecnico WHERE m.idInstalacion = :key AND m.RealTecnico <> 0"),
    ("mem", "SELECT " + ", ".join([
        other("MemoPor", "OtraMemoPor", "OD%") + " AS Motivo",
        other("Puntocon", "OtroPuntoConexion", "O %") + " AS PuntoConexion",
        other("Tipocon", "OtroTipoAcom", "OTRO%") + " AS TipoAcometida",
        "m.Seccion", "m.Material", "m.TipoCC", "m.InBase", "m.InCartucho",
        other("TipoLinea", "OtroTipoLGA", "OTRO%") + " AS TipoLinea",
        "m.SeccionL", "m.MaterialL", "m.TipoMM", "m.Situacion", "m.IGA", "m.ICC", "m.id AS Diferencial",
        "m.Sensibilidad", other("TipoPT", "OtraPtaTierra", "O -%") + " AS TipoTierra",
        "m.Electrodos", "m.LineaEnlace", "m.LineaPrincipal", "m.LocalidadEntrega", "m.Presupuesto",
        "m.Grado1", nz("m.NumViv1"), nz("m.Sup1"), nz("m.Demanda1"), "m.Grado2", nz("m.NumViv2"), nz("m.Sup2"),
        nz("m.Demanda2"), "m.Nocturna1", nz("m.TotalViviendas"), nz("m.Ascensores"), nz("m.Escaleras"),
        nz("m.Otros"), nz("m.TotalServicios"), nz("m.SuperfLocales"), nz("m.PotenLocales"), nz("m.TotalLocales"),
        nz("m.TotalEdificio"), nz("m.Oficinas"), nz("m.SupOficinas"), nz("m.demandaofici"), nz("m.Estab"),
        nz("m.SupEstab"), nz("m.demandaestab"), nz("m.ascensores2"), nz("m.escaleras2"), nz("m.otros2"),
        "m.Descripcion AS OtrasCargas", nz("m.pototros"), nz("m.cargas2"), "m.InsIndFin",
        "m.fase1", "m.fase2", "m.CosAcometida", "m.CosLinea", "m.CosAlumbrado", "m.CosFuerza",
        "m.CosDerivacion", "m.Intens1", "m.Intens2", "m.Conduc1", "m.Conduc2", "m.Seccion1", "m.Seccion2",
        "m.Aislam1", "m.Aislam2", "m.Tipo1", "m.Tipo2", "m.ima1", "m.ima2", "m.Cpia1", "m.Cpia2", "m.Long1",
        "m.Long2", "m.Caida1", "m.Caida2", "m.Caida1v", "m.Caida2V", "m.Abrev1", "m.Abrev2", "m.Abrev3",
        "CASE m.Mate WHEN 1 THEN 'Cu' WHEN 2 THEN 'Al' END AS MaterialCalculo",
        VOLTS + " AS Tension", "m.FechaMemoria", "m.RealTecnico", "m.RealInstal", "m.MemoriaDescriptiva",
        "m.CircuitoJPG",
    ]) + " FROM Memoria m WHERE m.idInstalacion = :key"),
    # The receivers' rows that hold one, in their order.
    ("cargas", "SELECT Fila, D1, P1, D2, P2 FROM (" + " UNION ALL ".join(
        f"SELECT {r} AS Fila, C{4 * r - 3} AS D1, C{4 * r - 2} AS P1, C{4 * r - 1} AS D2, C{4 * r} AS P2 "
        f"FROM Cargas WHERE idinstalacion = :key" for r in range(1, 10)) + ") AS filas WHERE trim(coalesce(D1, '') || "
     "coalesce(P1, '') || coalesce(D2, '') || coalesce(P2, '')) <> '' ORDER BY Fila"),
    ("total", "SELECT " + nz("Total") + " FROM Cargas WHERE idinstalacion = :key"),
]

# The program's rows: the annex, and the circuit tables by page.
CIRCUIT_TABLES = [
    ("instalaciones", "Instalaciones industriales, agrarias o de servicios", True),
    ("derivaciones", "Derivaciones individuales", False),
    ("viviendas", "Viviendas tipo", True),
    ("servicios", "Servicios comunes", True),
]


def num(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


class Page:
    def __init__(self, orientation="portrait"):
        self.orientation = orientation
        self.when = None
        self.lines = []
        self.bands = []

    def add(self, line):
        self.lines.append(line)

    def box(self, x, y, w, h, width=0.25):
        self.add(f"box {num(x)} {num(y)} {num(w)} {num(h)} width={num(width)}")

    def line(self, x1, y1, x2, y2, width=0.25):
        self.add(f"line {num(x1)} {num(y1)} {num(x2)} {num(y2)} width={num(width)}")

    def text(self, x, y, w, h, text, font="val", **o):
        self.add(f"text {num(x)} {num(y)} {num(w)} {num(h)} {quote(text)} font={font}" + options(o))

    def field(self, x, y, w, h, column, font="val", **o):
        self.add(f"field {num(x)} {num(y)} {num(w)} {num(h)} {column} font={font}" + options(o))

    def check(self, x, y, column):
        self.add(f"check {num(x)} {num(y)} 3.5 3.5 {column} width=0.25")

    def picture(self, x, y, w, h, column):
        self.add(f"picture {num(x)} {num(y)} {num(w)} {num(h)} {column}")

    def pagenumber(self, x, y, w, h):
        self.add(f"pagenumber {num(x)} {num(y)} {num(w)} {num(h)} font=lbl align=right fixed")

    def strip(self, when, top, bottom):
        """What lies from top to bottom is printed only with data for `when`; what is below moves up."""
        self.add(f"strip {'|'.join(when)} top={num(top)} height={num(bottom - top)}")

    def band(self, data, top, height, rows, shrink=False):
        band = Page()
        self.bands.append((f"band {data} top={num(top)} height={num(height)} rows={rows}"
                           + (" shrink" if shrink else ""), band))
        return band

    def text_lines(self):
        heading = f"page {self.orientation}" + (f" when={'|'.join(self.when)}" if self.when else "")
        out = ["", heading] + self.lines
        for head, band in self.bands:
            out.append(head)
            out += ["  " + line for line in band.lines]
            out.append("end")
        return out


def options(o):
    out = ""
    for key in ("align", "valign", "fit", "number"):
        if key in o:
            out += f" {key}={o[key]}"
    if o.get("date"):
        out += " date"
    if o.get("fixed"):
        out += " fixed"
    return out


def header(p, title, right=RIGHT):
    p.box(LEFT, 10, right - LEFT, 22, 0.5)
    p.line(right - 48, 10, right - 48, 32)
    p.text(15, 11.5, right - 66, 5, "${departamento}", "dept", fit="wrap")
    p.text(15, 17, right - 66, 7, title, "title")
    p.text(15, 24, right - 66, 6, "INSTALACIÓN ELÉCTRICA EN BAJA TENSIÓN", "subtitle")
    p.text(right - 47, 11, 46, 3, "Referencia de la instalación", "lbl", valign="top")
    p.field(right - 46, 14.5, 44, 6, "inst.Referencia", align="center")
    p.text(right - 47, 22, 46, 9, "ITC-BT-04 del Reglamento electrotécnico para baja tensión (Real Decreto "
           "842/2002)", "lbl", fit="wrap", align="center")


def footer(p, right=RIGHT, bottom=284):
    p.text(LEFT, bottom, 120, 5, "Memoria Técnica de Diseño", "lbl", fixed=True)
    p.pagenumber(right - 58, bottom, 58, 5)


def section(p, y, title, right=RIGHT):
    p.box(LEFT, y, right - LEFT, SECTION, 0.4)
    p.text(LEFT + 2, y, right - LEFT - 4, SECTION, title, "sec")
    return y + SECTION


def subsection(p, y, title):
    p.text(LEFT + 1, y, WIDTH - 2, 5, title, "sub")
    return y + 5


def cell(p, x, y, w, label, value=None, h=CELL, **o):
    """A boxed field with its label; value is a query's column or a callable that draws."""
    p.box(x, y, w, h)
    p.text(x + 1, y + 0.4, w - 2, 3, label, "lbl", valign="top")
    if callable(value):
        value(x, y, w, h)
    elif value:
        if "number" not in o and "date" not in o:
            o = dict(o, fit="wrap")  # a long text takes two lines before it gets smaller
        p.field(x + 1.5, y + 3.4, w - 3, h - 3.9, value, **o)


def row(p, y, cells, h=CELL):
    x = LEFT
    for c in cells:
        w, label, value = c[0], c[1], c[2]
        o = c[3] if len(c) > 3 else {}
        cell(p, x, y, w, label, value, h, **o)
        x += w
    assert abs(x - RIGHT) < 0.01, (x, cells)
    return y + h


W = {"number": "0.##", "align": "right"}  # watts and other plain figures, right-aligned
R = {"align": "right"}


def checks(p, choices):
    """Check boxes with their captions inside a cell: [(x offset, column, caption)]."""
    def draw(x, y, w, h):
        for dx, column, caption in choices:
            if column:
                p.check(x + dx, y + 4.2, column)
            else:  # for marking by hand
                p.box(x + dx, y + 4.2, 3.5, 3.5)
            p.text(x + dx + 4.5, y + 3.7, 60, 4.5, caption, "val")
    return draw


def general_page():
    p = Page()
    header(p, "MEMORIA TÉCNICA DE DISEÑO")
    y = section(p, 36, "1. TITULAR DE LA INSTALACIÓN")
    y = row(p, y, [(150, "Nombre o razón social", "inst.Titular"), (36, "NIF", "inst.Nif")])
    y = row(p, y, [(108, "Domicilio", "inst.Domicilio"), (22, "C.P.", "inst.CPTitular"),
                   (56, "Teléfono", "inst.Telefono")])
    y = row(p, y, [(62, "Localidad", "inst.Localidad"), (62, "Municipio", "inst.Municipio"),
                   (62, "Provincia / Territorio histórico", "inst.Territorio")])
    top = y
    y = row(p, y, [(150, "Representante (en su caso)", "inst.Representante"),
                   (36, "NIF del representante", "inst.NifRepresentante")])
    p.strip(["inst.Representante", "inst.NifRepresentante"], top, y)

    y = section(p, y + 4, "2. EMPLAZAMIENTO, USO Y CARACTERÍSTICAS DE LA INSTALACIÓN")
    y = row(p, y, [(86, "Calle, plaza o lugar", "inst.Emplazamiento"), (14, "Número", "inst.Portal"),
                   (12, "Bis", "inst.Bis"), (16, "Escalera", "inst.Escalera"), (14, "Piso", "inst.Piso"),
                   (16, "Puerta", "inst.Puerta"), (28, "C.P.", "inst.CPInstalacion")])
    y = row(p, y, [(62, "Localidad", "inst.LocalidadInstalacion"), (62, "Municipio", "inst.MunicipioInstalacion"),
                   (62, "Provincia / Territorio histórico", "inst.TerritorioInstalacion")])
    y = row(p, y, [(124, "Tipo de instalación (ITC-BT-04)", "inst.TipoInstalacion"),
                   (30, "Superficie (m²)", "inst.Superficie", W),
                   (32, "Nº instalaciones indiv. finales", "mem.InsIndFin", R)])
    y = row(p, y, [(124, "Uso al que se destina", "inst.Uso"), (62, "Memoria por", "mem.Motivo")])
    y = row(p, y, [(36, "Potencia prevista (W)", "inst.PotenciaW", W),
                   (28, "Potencia prevista (kW)", "inst.PotenciaKW", {"number": "0.00#", "align": "right"}),
                   (30, "Tensión de suministro", "mem.Tension", R),
                   (36, "Presupuesto total (€)", "mem.Presupuesto", W),
                   (56, "Empresa suministradora", "inst.EmpresaSuministradora")])

    y = section(p, y + 4, "3. AUTOR DE LA MEMORIA Y JUSTIFICACIÓN DE SU COMPETENCIA")
    y = row(p, y, [(186, "La memoria la realiza", checks(p, [
        (2, "mem.RealInstal", "Instalador autorizado de la empresa instaladora"),
        (100, "mem.RealTecnico", "Técnico titulado competente")]))])
    y = row(p, y, [(120, "Empresa instaladora", "emp.Empresa"),
                   (66, "Nº de registro de la empresa instaladora", "emp.NumeroEmpresa")])
    y = row(p, y, [(100, "Instalador en baja tensión", "inst.Instalador"), (36, "Nº de carné", "inst.numCarne"),
                   (50, "Categoría", checks(p, [(2, "inst.CatBasica", "Básica"),
                                                (24, "inst.CatEspec", "Especialista")]))])
    top = y
    y = row(p, y, [(70, "Técnico titulado", "tec.Nombre"), (50, "Titulación", "tec.Titulacion"),
                   (46, "Colegio profesional", "tec.Colegio"), (20, "Nº colegiado", "tec.NumColegiado")])
    p.strip(["tec"], top, y)

    y = section(p, y + 4, "4. DATOS TÉCNICOS DE LA INSTALACIÓN DE ENLACE")
    y = row(p, y, [(62, "Acometida: punto de conexión", "mem.PuntoConexion"),
                   (50, "Acometida: tipo", "mem.TipoAcometida"),
                   (34, "Acometida: sección (mm²)", "mem.Seccion", R),
                   (40, "Acometida: material", "mem.Material")])
    y = row(p, y, [(90, "Caja general de protección (C.G.P.) o C.C. de seguridad: tipo", "mem.TipoCC"),
                   (48, "Intensidad de las bases (A)", "mem.InBase", R),
                   (48, "Intensidad de los fusibles (A)", "mem.InCartucho", R)])
    y = row(p, y, [(90, "Línea general de alimentación o derivación individual: tipo", "mem.TipoLinea"),
                   (48, "Sección (mm²)", "mem.SeccionL", R), (48, "Material", "mem.MaterialL")])
    y = row(p, y, [(93, "Módulo de medida: tipo", "mem.TipoMM"), (93, "Módulo de medida: situación",
                                                                    "mem.Situacion")])
    y = row(p, y, [(46, "Int. general automático (A)", "mem.IGA", R), (40, "Poder de corte Icc (kA)", "mem.ICC", R),
                   (50, "Interruptor diferencial (A)", "mem.Diferencial", R),
                   (50, "Sensibilidad (mA)", "mem.Sensibilidad", R)])
    y = row(p, y, [(62, "Puesta a tierra: tipo", "mem.TipoTierra"), (40, "Electrodos", "mem.Electrodos"),
                   (42, "Línea de enlace (mm² Cu)", "mem.LineaEnlace", R),
                   (42, "Línea principal de tierra (mm² Cu)", "mem.LineaPrincipal", R)])
    footer(p)
    return p


def table_heading(p, y, columns, h):
    x = LEFT
    for w, caption in columns:
        p.box(x, y, w, h)
        p.text(x + 0.5, y, w - 1, h, caption, "th", align="center", fit="wrap")
        x += w
    assert abs(x - RIGHT) < 0.01, x
    return y + h


def table_cells(p, y, columns, h, font="td"):
    """The boxed value cells of one table row: [(width, column or None, options)]."""
    x = LEFT
    for w, column, o in columns:
        p.box(x, y, w, h)
        if column:
            p.field(x + 1, y + 0.5, w - 2, h - 1, column, font, **o)
        x += w
    assert abs(x - RIGHT) < 0.01, x


def loads_page():
    p = Page()
    header(p, "MEMORIA TÉCNICA DE DISEÑO")
    y = section(p, 36, "5. PREVISIÓN DE CARGAS (ITC-BT-10)")
    # Each way of forecasting the loads, and each of its rows, only with its figures.
    lines = [[f"mem.Grado{n}", f"mem.NumViv{n}", f"mem.Sup{n}", f"mem.Demanda{n}"] for n in (1, 2)]
    services = ["mem.Ascensores", "mem.Escaleras", "mem.Otros", "mem.TotalServicios"]
    premises = ["mem.SuperfLocales", "mem.PotenLocales", "mem.TotalLocales"]
    dwellings = lines[0] + lines[1] + ["mem.TotalViviendas"] + services + premises + ["mem.TotalEdificio"]
    offices = ["mem.Oficinas", "mem.SupOficinas", "mem.demandaofici"]
    industry = ["mem.Estab", "mem.SupEstab", "mem.demandaestab"]
    services2 = ["mem.ascensores2", "mem.escaleras2", "mem.otros2"]
    others = ["mem.OtrasCargas", "mem.pototros"]
    buildings = offices + industry + services2 + others + ["mem.cargas2"]
    p.strip(dwellings + buildings + ["cargas", "total.Total"], 36, y)
    block = y
    y = subsection(p, y, "5.1 Edificios de viviendas")
    grades = [(12, "Línea"), (46, "Grado de electrificación"), (40, "Nº de viviendas"),
              (44, "Superficie unitaria (m²)"), (44, "Demanda máxima por vivienda (W)")]
    y = table_heading(p, y, grades, 6)
    for line in (1, 2):
        table_cells(p, y, [(12, None, {}), (46, f"mem.Grado{line}", {}), (40, f"mem.NumViv{line}", R),
                           (44, f"mem.Sup{line}", R), (44, f"mem.Demanda{line}", W)], 6, "val")
        p.text(LEFT + 1, y, 10, 6, f"{line}", "val", align="center")
        p.strip(lines[line - 1], y, y + 6)
        y += 6
    y = row(p, y, [(93, "Total viviendas (W)", "mem.TotalViviendas", W),
                   (93, "Tarifa nocturna", checks(p, [(2, "mem.Nocturna1", "Viviendas con tarifa nocturna")]))])
    top = y
    y = row(p, y, [(46.5, "Servicios generales: ascensores (W)", "mem.Ascensores", W),
                   (46.5, "Alumbrado de escaleras (W)", "mem.Escaleras", W),
                   (46.5, "Otros servicios (W)", "mem.Otros", W),
                   (46.5, "Total servicios generales (W)", "mem.TotalServicios", W)])
    p.strip(services, top, y)
    top = y
    y = row(p, y, [(62, "Locales y oficinas: superficie útil (m²)", "mem.SuperfLocales", W),
                   (62, "Potencia específica (W/m²)", "mem.PotenLocales", W),
                   (62, "Total locales y oficinas (W)", "mem.TotalLocales", W)])
    p.strip(premises, top, y)
    y = row(p, y, [(186, "CARGAS TOTALES DEL EDIFICIO (W)", "mem.TotalEdificio", W)])
    p.strip(dwellings, block, y + 1.5)

    block = y + 1.5
    y = subsection(p, y + 1.5, "5.2 Edificios de oficinas o establecimientos industriales")
    for cells, when in (
            ([(62, "Nº total de oficinas", "mem.Oficinas", R),
              (62, "Superficie total de oficinas (m²)", "mem.SupOficinas", W),
              (62, "Demanda máxima de las oficinas (W, 100 W/m²)", "mem.demandaofici", W)], offices),
            ([(62, "Nº de establecimientos industriales", "mem.Estab", R),
              (62, "Superficie total de los establecimientos (m²)", "mem.SupEstab", W),
              (62, "Demanda máxima de los establecimientos (W, 125 W/m²)", "mem.demandaestab", W)], industry),
            ([(62, "Servicios generales: ascensores (W)", "mem.ascensores2", W),
              (62, "Alumbrado de escaleras (W)", "mem.escaleras2", W),
              (62, "Otros servicios (W)", "mem.otros2", W)], services2),
            ([(124, "Otras cargas: descripción", "mem.OtrasCargas"),
              (62, "Potencia prevista (W)", "mem.pototros", W)], others)):
        top = y
        y = row(p, y, cells)
        p.strip(when, top, y)
    y = row(p, y, [(186, "CARGAS TOTALES PREVISTAS EN EL EDIFICIO (W)", "mem.cargas2", W)])
    p.strip(buildings, block, y + 1.5)

    block = y + 1.5
    y = subsection(p, y + 1.5, "5.3 Relación de receptores: instalaciones industriales, agrarias, de servicios, etc.")
    loads = [(63, "Denominación"), (30, "Potencia (W)"), (63, "Denominación"), (30, "Potencia (W)")]
    y = table_heading(p, y, loads, 5)
    p.strip(["cargas", "total.Total"], block, y)
    band = p.band("cargas", y, 5, 9, shrink=True)
    x = LEFT
    for w, column, o in [(63, "cargas.D1", {}), (30, "cargas.P1", W), (63, "cargas.D2", {}), (30, "cargas.P2", W)]:
        band.box(x, 0, w, 5)
        band.field(x + 1, 0.3, w - 2, 4.4, column, "td", **o)
        x += w
    y += 9 * 5
    p.box(LEFT, y, 156, 5.5)
    p.text(LEFT + 1, y, 154, 5.5, "Potencia total de los receptores (W)", "sub", align="right")
    p.box(LEFT + 156, y, 30, 5.5)
    p.field(LEFT + 157, y + 0.3, 28, 5, "total.Total", "val", **W)
    p.strip(["cargas", "total.Total"], y, y + 5.5)
    y += 5.5

    supply = {n: [f"mem.Intens{n}", f"mem.Seccion{n}", f"mem.ima{n}", f"mem.Cpia{n}", f"mem.Long{n}",
                  f"mem.Caida{n}"] for n in (1, 2)}
    methods = ["mem.Abrev1", "mem.Abrev2", "mem.Abrev3"]
    block = y
    y = section(p, y + 4, "6. CÁLCULO DE LA ACOMETIDA Y DE LA LÍNEA GENERAL DE ALIMENTACIÓN (ITC-BT-11, 14 y 15)")
    lines = [(34, "Tramo"), (16, "Fases"), (10, "cos φ"), (13, "Intensidad (A)"), (10, "Nº cond."),
             (12, "Sección (mm²)"), (11, "Material"), (11, "Aislam. (V)"), (9, "T. inst."), (11, "I.M.A. (A)"),
             (11, "C/C PIA"), (11, "Long. (m)"), (13.5, "Caída (%)"), (13.5, "Caída (V)")]
    y = table_heading(p, y, lines, 7)
    for n, name in ((1, "Acometida general"), (2, "Línea general de alim. o deriv. individual")):
        cos = "mem.CosAcometida" if n == 1 else "mem.CosLinea"
        material = "mem.MaterialCalculo" if n == 1 else None  # the feeder line is calculated as copper
        table_cells(p, y, [(34, None, {}), (16, f"mem.fase{n}", {}), (10, cos, R), (13, f"mem.Intens{n}", R),
                           (10, f"mem.Conduc{n}", R), (12, f"mem.Seccion{n}", R), (11, material, {}),
                           (11, f"mem.Aislam{n}", R), (9, f"mem.Tipo{n}", {"align": "center"}),
                           (11, f"mem.ima{n}", R), (11, f"mem.Cpia{n}", R), (11, f"mem.Long{n}", R),
                           (13.5, f"mem.Caida{n}", R), (13.5, "mem.Caida1v" if n == 1 else "mem.Caida2V", R)], 7)
        p.text(LEFT + 1, y, 32, 7, name, "td", fit="wrap")
        if material is None:
            p.text(LEFT + 96, y, 9, 7, "Cu", "td", align="center")
        p.strip(supply[n], y, y + 7)
        y += 7
    y = row(p, y, [(62, "cos φ de los circuitos de alumbrado", "mem.CosAlumbrado", R),
                   (62, "cos φ de los circuitos de fuerza", "mem.CosFuerza", R),
                   (62, "cos φ de las derivaciones individuales", "mem.CosDerivacion", R)])
    for letter, n in (("D", 1), ("E", 2), ("F", 3)):
        p.box(LEFT, y, WIDTH, 6)
        p.text(LEFT + 1, y, 42, 6, f"Método de instalación {letter}:", "lbl")
        p.field(LEFT + 44, y + 0.5, WIDTH - 45, 5, f"mem.Abrev{n}", "td")
        p.strip([f"mem.Abrev{n}"], y, y + 6)
        y += 6
    section6 = supply[1] + supply[2] + methods
    p.strip(section6, block, y)
    assert y < 281, y
    p.when = dwellings + buildings + ["cargas", "total.Total"] + section6
    footer(p)
    return p


CIRCUIT_COLUMNS = [
    (6, "Nº", "Numero", {"align": "center"}), (21, "Circuito", "Circuito", {}),
    (17, "Alumbrado / Fuerza", "AlumFuer", {"align": "center"}), (17, "Mono / Trifásica", "MonTri", {"align": "center"}),
    (13, "Potencia (W)", "Potencia", R), (11, "Tensión (V)", "Tension", R), (13, "Intensidad (A)", "Intensidad", R),
    (10, "Nº cond.", "Conductores", R), (12, "Sección (mm²)", "Seccion", R), (12, "Aislam. (V)", "Aislamiento", R),
    (9, "T. inst.", "TipoInst", {"align": "center"}), (11, "I.M.A. (A)", "IMA", R), (11, "C/C PIA", "PIA", R),
    (11, "Long. (m)", "Longitud", R), (12, "Caída (%)", "Caida", R),
]


def circuit_page(page, pages):
    p = Page()
    header(p, "MEMORIA TÉCNICA DE DISEÑO")
    y = section(p, 36, f"7. CUADRO RESUMEN DE CIRCUITOS (HOJA {page} DE {pages})")
    for number, (data, title, typed) in enumerate(CIRCUIT_TABLES, 1):
        columns = [c for c in CIRCUIT_COLUMNS if typed or c[2] != "AlumFuer"]
        if not typed:  # the individual branches have no type: their names take its room
            columns = [(38, c[1], c[2], c[3]) if c[2] == "Circuito" else c for c in columns]
        top = y
        y = subsection(p, y + 1, f"7.{number} {title}")
        y = table_heading(p, y, [(c[0], c[1]) for c in columns], 7)
        p.strip([f"{data}{page}"], top, y)  # a table without rows on this page is left out
        band = p.band(f"{data}{page}", y, 6, 6, shrink=True)
        x = LEFT
        for w, _, column, o in columns:
            band.box(x, 0, w, 6)
            band.field(x + 0.7, 0.4, w - 1.4, 5.2, f"{data}{page}.{column}", "td", **o)
            x += w
        y += 36
    p.when = [f"{data}{page}" for data, _, _ in CIRCUIT_TABLES]
    p.text(LEFT, y + 2, WIDTH, 8, "Caídas de tensión máximas admisibles: línea general de alimentación 1 %; "
           "derivación individual 1 % (0,5 % si la línea general supera el 0,5 %), y 1,5 % sumada a la línea "
           "general; alumbrado 3 %; demás usos 5 %; viviendas 3 %. El anexo de cálculos justifica cada valor.",
           "lbl", fit="wrap", valign="top")
    footer(p)
    return p


def description_page():
    p = Page()
    header(p, "MEMORIA TÉCNICA DE DISEÑO")
    y = section(p, 36, "8. MEMORIA DESCRIPTIVA")
    p.box(LEFT, y, WIDTH, 150)
    p.field(LEFT + 2, y + 2, WIDTH - 4, 146, "mem.MemoriaDescriptiva", "val", fit="wrap", valign="top")
    y += 150
    y = section(p, y + 4, "9. DOCUMENTACIÓN, LUGAR, FECHA Y FIRMA")
    y = row(p, y, [(186, "Se acompaña", checks(p, [(2, None, "Esquema unifilar"), (50, None, "Croquis del trazado"),
                                                   (100, None, "Otros documentos")]))])
    y = row(p, y, [(124, "Lugar", "mem.LocalidadEntrega"), (62, "Fecha de la memoria", "mem.FechaMemoria",
                                                               {"date": True})])
    for x, w, caption in ((LEFT, 62, "Firma del autor de la memoria"), (LEFT + 62, 62, "Sello de la empresa instaladora"),
                          (LEFT + 124, 62, "Registro de entrada de la Administración")):
        p.box(x, y, w, 38)
        p.text(x + 1, y + 0.5, w - 2, 4, caption, "lbl", valign="top", align="center")
    footer(p)
    return p


def schematic_page():
    p = Page("landscape")
    header(p, "MEMORIA TÉCNICA DE DISEÑO", LANDSCAPE_RIGHT)
    y = section(p, 36, "10. ESQUEMA UNIFILAR DE LA INSTALACIÓN", LANDSCAPE_RIGHT)
    p.box(LEFT, y, LANDSCAPE_RIGHT - LEFT, 150)
    p.picture(LEFT + 2, y + 2, LANDSCAPE_RIGHT - LEFT - 4, 146, "mem.CircuitoJPG")
    y += 150
    p.box(LEFT, y, 160, CELL)
    p.text(LEFT + 1, y + 0.4, 158, 3, "Titular", "lbl", valign="top")
    p.field(LEFT + 1.5, y + 3.4, 157, 5.1, "inst.Titular")
    p.box(LEFT + 160, y, LANDSCAPE_RIGHT - LEFT - 160, CELL)
    p.text(LEFT + 161, y + 0.4, 100, 3, "Emplazamiento", "lbl", valign="top")
    p.field(LEFT + 161.5, y + 3.4, LANDSCAPE_RIGHT - LEFT - 163, 5.1, "inst.Emplazamiento")
    footer(p, LANDSCAPE_RIGHT, 200)
    return p


ANNEX_LINES = [("Datos", "Datos"), ("Intensidad", "Intensidad"), ("Caída de tensión", "Caida"),
               ("Límite de caída", "Limite"), ("Protección", "Proteccion")]


def annex_page():
    p = Page()
    header(p, "MEMORIA TÉCNICA DE DISEÑO")
    y = section(p, 36, "ANEXO. CÁLCULOS JUSTIFICATIVOS DE LA ACOMETIDA, LA LÍNEA GENERAL Y LOS CIRCUITOS")
    p.box(LEFT, y, WIDTH, 17)
    p.text(LEFT + 1.5, y + 0.5, WIDTH - 3, 16,
           "P: potencia (W); U: tensión (V); L: longitud (m); S: sección (mm²); γ: conductividad, 56 m/(Ω·mm²) el "
           "cobre y 32 el aluminio; cos φ: factor de potencia (vacío, 1). Trifásica: I = P / (√3 · U · cos φ); "
           "e = P · L / (γ · S · U · cos φ). Monofásica: I = P / (U · cos φ); e = 2 · P · L / (γ · S · U · cos φ). "
           "Caída en tanto por ciento: e(%) = 100 · e / U. La intensidad se redondea a tres decimales y la caída "
           "de los circuitos a un decimal, como en el cuadro resumen. Protección contra sobrecargas: Ib ≤ In ≤ Iz, "
           "con Ib la intensidad de cálculo, In el C/C PIA y Iz la I.M.A.",
           "ann", fit="wrap", valign="top")
    y += 19
    p.when = ["calculos"]
    band = p.band("calculos", y, 37, 6, shrink=True)
    band.box(LEFT, 0, WIDTH, 35, 0.3)
    band.box(LEFT, 0, WIDTH, 5, 0.3)
    band.field(LEFT + 1.5, 0, 150, 5, "calculos.Tramo", "annb")
    band.field(LEFT + 152, 0, 32.5, 5, "calculos.Resultado", "annb", align="right")
    for i, (caption, column) in enumerate(ANNEX_LINES):
        top = 5 + 6 * i
        band.line(LEFT + 24, top, LEFT + 24, top + 6, 0.15)
        band.text(LEFT + 1.5, top, 22, 6, caption, "lbl")
        band.field(LEFT + 25.5, top + 0.2, WIDTH - 27, 5.6, f"calculos.{column}", "ann", fit="wrap")
    footer(p)
    return p


def template(circuit_pages, with_schematic):
    suffix = "C" if with_schematic else ""
    name = f"MT{circuit_pages if circuit_pages > 1 else ''}{suffix}.rpt"
    pages = [general_page(), loads_page()] + [circuit_page(k, circuit_pages) for k in range(1, circuit_pages + 1)]
    pages.append(description_page())
    if with_schematic:
        pages.append(schematic_page())
    pages.append(annex_page())
    out = [f"# Technical design memory of a low-voltage installation, with its circuit tables on "
           f"{circuit_pages} page{'s' if circuit_pages > 1 else ''}"
           f"{' and the single-line schematic' if with_schematic else ''}.",
           "# Written by tools/templates/memory_templates.py: edit that and run it again."]
    out += [f"font {n} \"{f}\" {num(s)}" + (f" {style}" if style else "") for n, f, s, style in FONTS]
    out += [f"query {n} {sql}" for n, sql in QUERIES]
    out.append("data calculos")
    out += [f"data {data}{k}" for k in range(1, circuit_pages + 1) for data, _, _ in CIRCUIT_TABLES]
    for p in pages:
        out += p.text_lines()
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    return name


if __name__ == "__main__":
    for pages in (1, 2, 3):
        for schematic in (False, True):
            print(template(pages, schematic))
