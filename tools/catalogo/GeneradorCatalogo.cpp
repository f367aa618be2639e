#include "GeneradorCatalogo.h"

#include "GeneradorFotometria.h"
#include "TextosIdiomaDemo.h"
#include "catalogue/core/TextosIdioma.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/BaseDatos.h"
#include "plataforma/dbase/TablaDbf.h"
#include "plataforma/dibujo/GrabadorWMF.h"
#include "projectdb/ListasDbf.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <vector>

namespace catalogo {

namespace fs = std::filesystem;
using plataforma::BaseDatos;
using plataforma::Parametros;
using plataforma::Valor;

namespace {

// Fixed-seed generator of its own, so the catalogue is the same on every machine.
class Azar
{
public:
    // Returns a number from a to b, both included, and moves the state on one step. b must not be
    // below a: with b equal to a - 1 the divisor would be zero. A result depends on how many calls
    // came before it, so adding, dropping or moving a call changes the fluxes and prices drawn
    // afterwards.
    int Entre(int a, int b)
    {
        // Linear congruential step. It relies on unsigned arithmetic wrapping round, which the
        // language defines; a signed type would not do.
        estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat in short cycles, so the upper ones are used.
        // Entre(0, 9) divides by 10 and gives 0 to 9.
        return a + static_cast<int>((estado_ >> 33) % static_cast<unsigned long long>(b - a + 1));
    }

private:
    // Productos makes a fresh Azar on each run, so every run starts from this value and draws the
    // same numbers.
    unsigned long long estado_ = 20261201ULL;
};

// Base cuts this text at each semicolon and runs the pieces one by one. No statement may therefore
// hold a semicolon of its own, and the last one needs its closing semicolon or it is left out.
// Column order matters too: the INSERT statements below name no columns and rely on it.
constexpr const char* kEsquema = R"(
CREATE TABLE Configuracion (Parametro TEXT COLLATE SINMAYUSCULAS, Valor TEXT);
CREATE TABLE TiposArticulo (CodTipoArticulo INTEGER PRIMARY KEY, TipoArticulo TEXT COLLATE SINMAYUSCULAS,
  TipoArticuloSingular TEXT COLLATE SINMAYUSCULAS, Descripcion TEXT);
CREATE TABLE TiposMaterial (CodTipoMaterial INTEGER PRIMARY KEY, TipoMaterial TEXT COLLATE SINMAYUSCULAS,
  TablaCarac TEXT COLLATE SINMAYUSCULAS);
CREATE TABLE GruposProducto (CodGrupoProducto INTEGER PRIMARY KEY, GrupoProducto TEXT COLLATE SINMAYUSCULAS);
CREATE TABLE Series (CodSerie INTEGER PRIMARY KEY, Serie TEXT COLLATE SINMAYUSCULAS, CodTipoArticulo INTEGER);
CREATE TABLE Funcionamientos (CodFuncionamiento INTEGER PRIMARY KEY, Funcionamiento TEXT COLLATE SINMAYUSCULAS,
  Descripcion TEXT);
CREATE TABLE Fotos (CodFoto INTEGER PRIMARY KEY, Titulo TEXT, Path TEXT, Fichero TEXT);
CREATE TABLE Esquemas (CodEsquema INTEGER PRIMARY KEY, Titulo TEXT, Path TEXT, Fichero TEXT);
CREATE TABLE Formatos (CodFormato INTEGER PRIMARY KEY, Formato TEXT COLLATE SINMAYUSCULAS, Descripcion TEXT,
  DescripcionOfertas TEXT, CodFoto INTEGER, CodEsquema INTEGER, ColocacionInicial TEXT COLLATE SINMAYUSCULAS);
CREATE TABLE TiposAcabado (CodTipoAcabado INTEGER PRIMARY KEY, TipoAcabado TEXT COLLATE SINMAYUSCULAS);
CREATE TABLE Acabados (CodAcabado INTEGER PRIMARY KEY, CodTipoAcabado INTEGER, Acabado TEXT COLLATE SINMAYUSCULAS,
  IDEnReferencia TEXT COLLATE SINMAYUSCULAS, IdAcabadoVelmo INTEGER);
CREATE TABLE Productos (CodProducto INTEGER PRIMARY KEY, Referencia TEXT COLLATE SINMAYUSCULAS, Descripcion TEXT,
  DescripcionPorCatalogo TEXT, DescripcionSuma_SN INTEGER, Precio REAL, CodSerie INTEGER, CodFormato INTEGER,
  CodFuncionamiento INTEGER, CodTipoMaterial INTEGER, CodGrupoProducto INTEGER, CodFoto INTEGER, CodEsquema INTEGER,
  CodAcabado1Defecto INTEGER, CodAcabado2Defecto INTEGER, CodAcabado3Defecto INTEGER, CodAcabado4Defecto INTEGER,
  CodAcabado5Defecto INTEGER, CodAcabado6Defecto INTEGER, CodAcabado7Defecto INTEGER, CodAcabado8Defecto INTEGER,
  ProyectableEnVelmo_SN INTEGER, CodTipoDispositivoVelmo INTEGER, CodigoVelmoBase INTEGER);
CREATE TABLE Modelos (CodProducto INTEGER PRIMARY KEY);
CREATE TABLE VistasListaFicha (VistaListaFicha TEXT COLLATE SINMAYUSCULAS, Orden INTEGER,
  Tabla TEXT COLLATE SINMAYUSCULAS, Campo TEXT COLLATE SINMAYUSCULAS, ListaVer INTEGER, CortoText TEXT,
  LargoText TEXT, ListaLong INTEGER, ListaFiltro INTEGER, ListaTipoFiltro INTEGER, FichaCarac INTEGER,
  FichaTarifa INTEGER, FichaLong INTEGER, FichaPosX INTEGER, FichaPosY INTEGER, DescripCarac INTEGER, Formato TEXT);
CREATE TABLE AcabadosNoValidos (CodProducto INTEGER, CodTipoAcabado INTEGER, CodAcabado INTEGER);
CREATE TABLE AcabadosAlteraPrecio (CodProducto INTEGER, CodAcabado INTEGER, AlteraPrecio REAL);
CREATE TABLE DistribucionesFotometricas (CodFotometria INTEGER PRIMARY KEY, Identificacion TEXT, PathPolar TEXT,
  FicheroPolar TEXT, FicheroGlobal TEXT);
CREATE TABLE AccesoriosArticulos (CodAccesorio INTEGER, CodArticulo INTEGER);
CREATE TABLE AccesoriosFormatos (CodAccesorio INTEGER, CodFormato INTEGER);
CREATE TABLE AccesoriosFuncionamientos (CodAccesorio INTEGER, CodFuncionamiento INTEGER);
CREATE TABLE AccesoriosSeries (CodAccesorio INTEGER, CodSerie INTEGER);
CREATE TABLE AccesoriosTiposArticulo (CodAccesorio INTEGER, CodTipoArticulo INTEGER);
)";

// Tables keyed by product and the eight finishes (null = any).
std::string TablaOchoAcabados(const char* nombre, const char* resto)
{
    // The columns are the product code, CodAcabado1 to CodAcabado8 and then those in resto, so a
    // table with two trailing columns takes 1 + 8 + 2 = 11 values per row. Both arguments are
    // joined into the SQL as they come, which is why callers pass fixed texts.
    std::string s = std::string("CREATE TABLE ") + nombre + " (CodProducto INTEGER";
    for (int i = 1; i <= 8; ++i)
        s += ", CodAcabado" + std::to_string(i) + " INTEGER";
    return s + ", " + resto + ")";
}

struct TipoArticulo {
    int cod;
    const char* nombre;
    const char* singular;
    // Stored with each product, and also steers the generation: 3 puts the products in group 2,
    // while 4 leaves out the combined mode and the finish in position 4.
    int tipoDispositivo;
};

struct Serie {
    int cod;
    const char* nombre;
    int tipoArticulo;
    int tipoMaterial;
    // Starts the references and format names of the series, as in NV-100-1 and NV-F1.
    const char* prefijo;
    int formatos;       // how many formats
    int niveles;        // flux levels per format and operating mode
    // Flux of the first level; level n, counted from 0, starts at flujoBase * (n + 1), so Nova
    // begins its levels at 100, 200, 300 and so on.
    int flujoBase;
    double precioBase;
    int distribucion;   // emergency distribution of its products
};

// Codes 90 and 109 share their names, so only the code tells them apart. Series point here by
// code; one that matched no row would be generated with device type 0.
constexpr TipoArticulo kTiposArticulo[] = {
    {27, "Luminarias de emergencia", "Luminaria de emergencia", 0},
    {33, "Proyectores de emergencia", "Proyector de emergencia", 5},
    {31, "Kits de conversión", "Kit de conversión", 1},
    {32, "Equipos centralizados", "Equipo centralizado", 2},
    {169, "Señalización", "Señal", 3},
    {90, "Balizas", "Baliza", 4},
    {109, "Balizas", "Baliza", 4},
    {50, "Accesorios", "Accesorio", 0},
};

struct TipoMaterial {
    int cod;
    const char* nombre;
    // Used twice: Base creates a characteristics table with this name, and Vistas fills a view
    // called the same.
    const char* tabla;
};

// Each row needs a table name of its own, because Base runs one CREATE TABLE per row and a
// repeated name would fail.
constexpr TipoMaterial kTiposMaterial[] = {
    {239, "Luminarias", "CaracLuminarias"}, {240, "Luminarias estancas", "CaracEstancas"},
    {241, "Rótulos", "CaracRotulos"},       {242, "Balizas", "CaracBalizas"},
    {243, "Equipos", "CaracEquipos"},       {250, "Accesorios", "CaracAccesorios"},
    // The second beacon type takes the same name as the first: its own material type keeps
    // the two apart in the family menu, where they make one group.
    {244, "Balizas de peldaño", "CaracBalizasPeldano"},
};

// The order of the rows fixes the product, format and photo codes, and later inserts use some as
// plain numbers. Nova comes first and takes formats 1 to 6, so format 7 is the first of Stanza.
// Nova yields 6 formats x 3 modes x 6 levels = 108 products, Guía 2 x 2 x 2 = 8 because device
// type 4 has no combined mode, and the whole table 256.
constexpr Serie kSeries[] = {
    {1, "Nova", 27, 239, "NV", 6, 6, 100, 48.0, 1},
    {2, "Stanza", 27, 239, "ST", 4, 4, 160, 62.5, 2},
    {3, "Hermética", 27, 240, "HR", 4, 2, 200, 71.0, 12},
    {4, "Focus", 33, 239, "FC", 2, 2, 800, 145.0, 3},
    {5, "Kit", 31, 243, "KT", 2, 2, 300, 39.9, 4},
    {6, "Central", 32, 243, "CE", 2, 2, 400, 88.0, 5},
    {7, "Señal", 169, 241, "SG", 4, 2, 90, 55.0, 30},
    {8, "Guía", 90, 242, "BL", 2, 2, 10, 21.0, 40},
    {9, "Peldaño", 109, 244, "BP", 2, 2, 12, 23.5, 40},
};

struct Funcionamiento {
    int cod;
    const char* nombre;
    const char* descripcion;
};

// The codes are more than keys. Productos gives mode 1 no mains flux, marks 2 and 3 with P and C
// in the reference, and adds 9.50 to the price for each step up.
constexpr Funcionamiento kFuncionamientos[] = {
    {1, "No permanente", "Se enciende sólo al faltar la red."},
    {2, "Permanente", "Encendida siempre; en emergencia con su batería."},
    {3, "Combinado", "Dos lámparas: una de red y otra de emergencia."},
};

// Distributions: code, kind of curve, file of the photometry, polar picture (empty: none).
struct Distribucion {
    int cod;
    int forma; // 0 open area, 1 route, 2 uniform
    const char* global;
    const char* polar;
    const char* polarEnDisco; // the name on disk differs in case from the database's
};

// No series uses 15 or 20: they are reached through a finish of the special product NV-37 and
// through the diffuser accessories. Series and accessories refer to these rows by code, so a code
// in use must stay in the list.
constexpr Distribucion kDistribuciones[] = {
    {1, 0, "BRH0001.DAT", "polar_0001.wmf", "polar_0001.wmf"},
    {2, 1, "BRH0002.DAT", "polar_0002.wmf", "polar_0002.wmf"},
    {3, 1, "BRH0003.DAT", "polar_0003.wmf", "polar_0003.wmf"},
    {4, 0, "BRH0004.DAT", "polar_0004.wmf", "polar_0004.wmf"},
    {5, 0, "BRH0005.DAT", "polar_0005.wmf", "polar_0005.wmf"},
    {12, 0, "BRH0012.DAT", "polar_0012.wmf", "polar_0012.wmf"},
    {15, 1, "BRH0015.DAT", "polar_0015.wmf", "POLAR_0015.WMF"},
    {20, 2, "BRH0020.DAT", "polar_0020.wmf", "polar_0020.wmf"},
    {30, 2, "BRH0030.DAT", "polar_0030.wmf", "polar_0030.wmf"},
    {40, 2, "brh0040.dat", nullptr, nullptr},
};

class Escritor
{
public:
    Escritor(const fs::path& carpeta, const Mercado& m) : carpeta_(carpeta), m_(m) {}

    void Todo()
    {
        fs::create_directories(carpeta_);
        // These have to exist before Base, which draws photos and schemes while it inserts the
        // rows that name them, and before Fotometrias. A folder that is already there is no error,
        // so an earlier catalogue can be written over.
        for (const char* sub : {"Fotos", "Esquemas", "Polares", "DGlobales"})
            fs::create_directories(carpeta_ / sub);
        // The one step that uses the database; the four after it work from the constants and the
        // market alone.
        Base();
        Dbf();
        Cfg();
        Idiomas();
        Fotometrias();
    }

private:
    void Ejecuta(const std::string& sql, const Parametros& p = {}) { db_.Ejecuta(sql, p); }

    // Builds the database from nothing inside one transaction: tables, indexes, then rows. The
    // order matters because Inserta writes into the characteristics tables created here from
    // kTiposMaterial.
    void Base()
    {
        const fs::path fichero = carpeta_ / "Productos.mdb";
        // The CREATE TABLE statements would fail on an old database. Removing a file that does not
        // exist is no error.
        fs::remove(fichero);
        db_.Abre(fichero, true);
        plataforma::Transaccion t(db_);
        size_t desde = 0;
        const std::string esquema = kEsquema;
        // Each round runs the text up to the next semicolon, without it. The loop ends when only
        // the line break after the last statement is left.
        while (true) {
            const size_t fin = esquema.find(';', desde);
            if (fin == std::string::npos)
                break;
            Ejecuta(esquema.substr(desde, fin - desde));
            desde = fin + 1;
        }
        Ejecuta(TablaOchoAcabados("AcabadosCombiNoValidas", "Nota TEXT"));
        Ejecuta(TablaOchoAcabados("AcabadosFlujo", "Flujo REAL, FlujoConRed REAL"));
        Ejecuta(TablaOchoAcabados("AcabadosDistribucion", "CodFotometria INTEGER, CodFotometriaConRed INTEGER"));
        // In this table and the next, CodProducto holds the accessory's own code, not that of the
        // product it is fitted to.
        Ejecuta(TablaOchoAcabados("AccesoriosAlteraFlujo", "Factor REAL"));
        Ejecuta(TablaOchoAcabados("AccesoriosAlteraDistribucion",
                                  "CodFotometriaInicial INTEGER, CodFotometriaFinal INTEGER"));
        // All the characteristics tables share the same columns, so Inserta can use one INSERT for
        // them and change just the table name.
        for (const auto& tm : kTiposMaterial)
            Ejecuta(std::string("CREATE TABLE ") + tm.tabla +
                    " (CodProducto INTEGER PRIMARY KEY, FlujoEmergencia INTEGER, Autonomia TEXT COLLATE SINMAYUSCULAS,"
                    " Dimensiones TEXT, GradoIP TEXT COLLATE SINMAYUSCULAS, Tension TEXT COLLATE SINMAYUSCULAS)");
        // The keys the catalogue's queries look rows up by, as the installed database has them.
        for (const char* t : {"AcabadosNoValidos", "AcabadosAlteraPrecio", "AcabadosCombiNoValidas", "AcabadosFlujo",
                              "AcabadosDistribucion", "AccesoriosAlteraFlujo", "AccesoriosAlteraDistribucion"})
            Ejecuta(std::string("CREATE INDEX ") + t + "_CodProducto ON " + t + " (CodProducto)");
        for (const char* t : {"AccesoriosArticulos", "AccesoriosFormatos", "AccesoriosFuncionamientos", "AccesoriosSeries",
                              "AccesoriosTiposArticulo"})
            Ejecuta(std::string("CREATE INDEX ") + t + "_CodAccesorio ON " + t + " (CodAccesorio)");
        Ejecuta("CREATE INDEX Productos_Referencia ON Productos (Referencia)");
        Ejecuta("CREATE INDEX VistasListaFicha_Vista ON VistasListaFicha (VistaListaFicha)");
        Configuracion();
        Tablas();
        Productos();
        Vistas();
        // Must come before closing. An exception on the way skips both calls and reaches
        // GeneraCatalogo.
        t.Confirma();
        db_.Cierra();
    }

    void Configuracion()
    {
        // Values are stored as text, numbers included. FechaVersion comes from the last six
        // characters of the identification: GBP_UK_261201 gives 20261201. With fewer than six
        // characters the subtraction wraps round and substr throws, which ends the generation.
        const std::pair<const char*, std::string> filas[] = {
            {"Identificacion", m_.identificacion},
            {"VersionBase", "27"},
            {"FechaVersion", "20" + m_.identificacion.substr(m_.identificacion.size() - 6)},
            {"Mercado", m_.nombre},
            {"Descripcion", "Catálogo Brenhart " + m_.nombre + " \"edición de demostración\""},
            {"Precios", m_.precios},
            {"MonedaCodigoISO", m_.moneda},
            {"MonedaNombre", m_.monedaNombre},
            {"MonedaNumeroDecimales", std::to_string(m_.decimales)},
            {"MonedaSimbolo", m_.simbolo},
            {"MonedaAbreviatura", m_.moneda},
            {"CodRecursoVosk", std::to_string(m_.codRecursoVosk)},
        };
        for (const auto& [p, v] : filas)
            Ejecuta("INSERT INTO Configuracion VALUES (?, ?)", {p, v});
    }

    void Tablas()
    {
        for (const auto& ta : kTiposArticulo)
            Ejecuta("INSERT INTO TiposArticulo VALUES (?, ?, ?, ?)",
                    {ta.cod, ta.nombre, ta.singular, std::string("Familia ") + ta.nombre});
        for (const auto& tm : kTiposMaterial)
            Ejecuta("INSERT INTO TiposMaterial VALUES (?, ?, ?)", {tm.cod, tm.nombre, tm.tabla});
        Ejecuta("INSERT INTO GruposProducto VALUES (1, 'Emergencia'), (2, 'Señalización'), (3, 'Accesorios')");
        for (const auto& s : kSeries)
            Ejecuta("INSERT INTO Series VALUES (?, ?, ?)", {s.cod, s.nombre, s.tipoArticulo});
        // Series 10 is not in kSeries because its products are listed by hand instead of being
        // crossed with modes and levels; Accesorios files them under this code.
        Ejecuta("INSERT INTO Series VALUES (10, 'Accesorios', 50)");
        for (const auto& f : kFuncionamientos)
            Ejecuta("INSERT INTO Funcionamientos VALUES (?, ?, ?)", {f.cod, f.nombre, f.descripcion});

        Ejecuta("INSERT INTO TiposAcabado VALUES (0, ''), (1, 'Color'), (2, 'Difusor'), (3, 'Autonomía'),"
                " (4, 'Tensión'), (5, 'Superficie')");
        // Finish 0 stands for an unused position, so that sheet joins on the defaults find it.
        const std::tuple<int, int, const char*, Valor> acabados[] = {
            {0, 0, "", ""},          {1, 1, "Blanco", "B"},   {2, 1, "Negro", "N"},      {3, 1, "Gris", "G"},
            {4, 1, "Plata", nullptr}, {5, 2, "Opal", "O"},    {6, 2, "Transparente", ""}, {7, 3, "1 hora", "1H"},
            {8, 3, "2 horas", "2H"}, {9, 3, "3 horas", "3H"}, {10, 4, "230 V", "230"},   {11, 4, "24 V", "24"},
            {12, 5, "Mate", "M"},    {13, 5, "Brillo", "BR"},
        };
        // The finish code is stored a second time as IdAcabadoVelmo. The identifiers are the short
        // texts seen in full references: finishes 1, 7 and 10 are the B, 1H and 230 of "NV-100-1
        // (B, 1H, 230)".
        for (const auto& [cod, tipo, nombre, id] : acabados)
            Ejecuta("INSERT INTO Acabados VALUES (?, ?, ?, ?, ?)", {cod, tipo, nombre, id, cod});

        for (const auto& d : kDistribuciones)
            Ejecuta("INSERT INTO DistribucionesFotometricas VALUES (?, ?, ?, ?, ?)",
                    {d.cod, "Distribución " + std::to_string(d.cod), d.polar ? Valor("Polares\\") : Valor(),
                     d.polar ? Valor(d.polar) : Valor(), d.global});
    }

    // Adds the row, draws the picture and returns the new code, counted from 1. The database gets
    // fichero while the file is written as enDisco. Productos makes the two differ in case for
    // series 2, so on a case-sensitive disk an exact lookup does not find that photo.
    int NuevaFoto(const std::string& titulo, const std::string& fichero, const std::string& enDisco, int tono)
    {
        ++fotos_;
        Ejecuta("INSERT INTO Fotos VALUES (?, ?, ?, ?)", {fotos_, titulo, "Fotos\\", fichero});
        // The width follows the photo number and goes 360, 400, 320 and round again, so pictures
        // come in several proportions.
        Jpeg(carpeta_ / "Fotos" / enDisco, titulo, tono, 320 + (fotos_ % 3) * 40, 240);
        return fotos_;
    }

    // Returns the new scheme code, which also picks the kind of file: one in four is a bare
    // metafile. The length is written above a line at y = 70 and the rectangle starts at y = 90,
    // which is why the height grows by 110: 90 above and 20 below. A 260 x 80 drawing gets a frame
    // of 300 x 190.
    int NuevoEsquema(const std::string& titulo, const std::string& fichero, int ancho, int alto)
    {
        ++esquemas_;
        Ejecuta("INSERT INTO Esquemas VALUES (?, ?, ?, ?)", {esquemas_, titulo, "Esquemas\\", fichero});
        // The frame holds the drawing with a margin of 20 around it.
        Wmf(carpeta_ / "Esquemas" / fichero, esquemas_ % 4 != 0, ancho + 40, alto + 110, [&](plataforma::GrabadorWMF& g) {
            g.PonPluma({plataforma::PS_SOLID, 3, 0});
            g.DibujaRectangulo({20, 90, 20 + ancho, 90 + alto});
            g.MueveA(20, 70);
            g.LineaA(20 + ancho, 70);
            g.EscribeTexto(20, 10, std::to_string(ancho) + " mm");
        });
        return esquemas_;
    }

    // Sizes come from the format's own number: the first is 200 + 1 * 60 = 260 by 60 + 1 * 20 = 80
    // mm. Widths stay within 200 to 440 and heights within 60 to 100. The scheme is made first
    // because the row needs its code.
    int NuevoFormato(const std::string& nombre, bool pared, int foto)
    {
        ++formatos_;
        const int ancho = 200 + (formatos_ % 5) * 60;
        const int alto = 60 + (formatos_ % 3) * 20;
        const int esquema = NuevoEsquema("Esquema " + nombre, "esquema_" + std::to_string(formatos_) + ".wmf", ancho, alto);
        Ejecuta("INSERT INTO Formatos VALUES (?, ?, ?, ?, ?, ?, ?)",
                {formatos_, nombre, "Formato " + nombre + " de " + std::to_string(ancho) + " x " + std::to_string(alto) + " mm",
                 "Oferta " + nombre, foto, esquema, pared ? "PARED" : "TECHO"});
        return formatos_;
    }

    // A product being put together before Inserta spreads it over its tables. The defaults suit an
    // ordinary emergency product, so callers set what differs.
    struct Producto {
        int cod = 0;
        std::string referencia;
        int serie = 0, formato = 0, funcionamiento = 0, material = 0, grupo = 1, foto = 0;
        // Index 0 is finish position 1, so acabados[1] is position 2, the autonomy. An entry left
        // at 0 marks an unused position.
        int acabados[8] = {};
        double precio = 0;
        int tipoDispositivo = 0;
        // When false, Inserta adds no row to Modelos.
        bool modelo = true;
        bool proyectable = true;
        std::string descripcion;
        int flujo = 0;
    };

    // Writes the product to Productos, to Modelos if it is a model, and to the characteristics
    // table of its material. The code must be new, being the primary key in all of them. Flux and
    // distribution rows are not written here: callers add them with FlujoYDistribucion or by hand.
    int Inserta(const Producto& p)
    {
        // The values follow the column order of Productos: 13 here, 8 finishes and 3 more make 24.
        // Yes/no columns hold -1 and 0, as Access stores them. CodEsquema gets an empty value,
        // since the scheme hangs from the format.
        Parametros v = {p.cod, p.referencia, p.descripcion, "Catálogo: " + p.descripcion, p.cod % 2 ? -1 : 0, p.precio,
                        p.serie, p.formato, p.funcionamiento, p.material, p.grupo, p.foto, Valor()};
        for (int a : p.acabados)
            v.push_back(a);
        v.push_back(p.proyectable ? -1 : 0);
        v.push_back(p.tipoDispositivo);
        v.push_back(p.cod + 5000);
        // One placeholder is written for each value in v, so a new column has to be added to the
        // schema and to v at the same place.
        std::string sql = "INSERT INTO Productos VALUES (?";
        for (size_t i = 1; i < v.size(); ++i)
            sql += ", ?";
        Ejecuta(sql + ")", v);
        if (p.modelo)
            Ejecuta("INSERT INTO Modelos VALUES (?)", {p.cod});
        // A material code that is not in kTiposMaterial falls back to this table.
        const char* tabla = "CaracLuminarias";
        for (const auto& tm : kTiposMaterial)
            if (tm.cod == p.material)
                tabla = tm.tabla;
        // The texts vary with the code: product 1 gets 151 x 80 mm and IP42, while codes divisible
        // by 3 get IP65. Column order is that of the CREATE TABLE in Base.
        Ejecuta(std::string("INSERT INTO ") + tabla + " VALUES (?, ?, ?, ?, ?, ?)",
                {p.cod, p.flujo, p.acabados[1] == 9 ? "3 h" : "1 h", std::to_string(150 + p.cod % 200) + " x 80 mm",
                 p.cod % 3 ? "IP42" : "IP65", "230 V"});
        return p.cod;
    }

    // Adds three flux rows and one distribution row for a product already numbered. A flux of 100
    // gives 100, 70 and 50 lm for one, two and three hours. With mains the second flux is twice
    // the base, 200, whatever the autonomy.
    void FlujoYDistribucion(const Producto& p, int distribucion, bool conRed)
    {
        // Flux by autonomy (position 2); the other positions take any finish.
        const std::pair<int, double> autonomias[] = {{7, 1.0}, {8, 0.7}, {9, 0.5}};
        for (const auto& [acabado, factor] : autonomias)
            Ejecuta("INSERT INTO AcabadosFlujo VALUES (?, NULL, ?, NULL, NULL, NULL, NULL, NULL, NULL, ?, ?)",
                    {p.cod, acabado, std::round(p.flujo * factor), conRed ? Valor(p.flujo * 2.0) : Valor(0.0)});
        // The eight null positions make the distribution hold for any finish. The mains column
        // gets 4 when the emergency distribution is 1 and 5 otherwise, and stays empty for
        // products without mains light.
        Ejecuta("INSERT INTO AcabadosDistribucion VALUES (?, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ?, ?)",
                {p.cod, distribucion, conRed ? Valor(distribucion == 1 ? 4 : 5) : Valor()});
    }

    // Crosses each series with its formats, the operating modes and the flux levels, numbering the
    // products from 1 in that order. Each one goes to the database and to productos_. Especiales
    // then copies the first of them and must run before Accesorios, which reads the codes it
    // leaves in especiales_.
    void Productos()
    {
        Azar azar;
        int cod = 0;
        for (const auto& s : kSeries) {
            int tipoDispositivo = 0;
            for (const auto& ta : kTiposArticulo)
                if (ta.cod == s.tipoArticulo)
                    tipoDispositivo = ta.tipoDispositivo;
            const int foto = NuevaFoto(std::string("Serie ") + s.nombre,
                                       "foto_serie_" + std::to_string(s.cod) + ".jpg",
                                       s.cod == 2 ? "FOTO_SERIE_2.JPG" : "foto_serie_" + std::to_string(s.cod) + ".jpg",
                                       s.cod * 40);
            for (int f = 0; f < s.formatos; ++f) {
                // f counts from 0, so F1, F3 and F5 are ceiling formats and F2, F4 and F6 wall
                // ones. All formats of a series share its photo.
                const int formato = NuevoFormato(std::string(s.prefijo) + "-F" + std::to_string(f + 1), f % 2 == 1, foto);
                for (const auto& fu : kFuncionamientos) {
                    if (tipoDispositivo == 4 && fu.cod == 3)
                        continue;
                    for (int n = 0; n < s.niveles; ++n) {
                        Producto p;
                        p.cod = ++cod;
                        // The first product of a series keeps its round flux: samples name it.
                        int flujo = s.flujoBase * (n + 1) + azar.Entre(0, 9) * 5 * (n > 0 || f > 0);
                        // Takes flujo by reference, so each call builds the text from the current
                        // value. The first level of Nova's first format gives NV-100-1, NV-100-1P
                        // and NV-100-1C for the three modes.
                        auto Referencia = [&] {
                            return std::string(s.prefijo) + "-" + std::to_string(flujo) + "-" + std::to_string(f + 1) +
                                   (fu.cod == 1 ? "" : fu.cod == 2 ? "P" : "C");
                        };
                        // insert tells whether the reference was free; while it is taken, the flux
                        // goes up by 5. In the second format of Guía, 10 + 15 and 20 + 5 would
                        // both give 25, so the later product becomes 30. The flux is final only
                        // after this loop, so the description and flux rows must be made below it.
                        while (!referencias_.insert(Referencia()).second)
                            flujo += 5;
                        p.referencia = Referencia();
                        p.serie = s.cod;
                        p.formato = formato;
                        p.funcionamiento = fu.cod;
                        p.material = s.tipoMaterial;
                        p.grupo = tipoDispositivo == 3 ? 2 : 1;
                        p.foto = foto;
                        p.flujo = flujo;
                        p.tipoDispositivo = tipoDispositivo;
                        // Each level adds 12 and each mode 9.50, plus 0 to 10 drawn in steps of
                        // 0.25. The first product of Nova therefore costs between 48 and 58.
                        p.precio = s.precioBase + n * 12.0 + azar.Entre(0, 40) * 0.25 + (fu.cod - 1) * 9.5;
                        p.descripcion = std::string(s.nombre) + " " + std::to_string(flujo) + " lm, " + fu.nombre;
                        p.acabados[0] = 1; // white
                        p.acabados[1] = 7; // one hour
                        if (tipoDispositivo != 4)
                            p.acabados[3] = 10; // 230 V
                        Inserta(p);
                        FlujoYDistribucion(p, s.distribucion, fu.cod != 1);
                        productos_.push_back(p);
                    }
                }
            }
        }
        Especiales(cod);
        Accesorios();
    }

    // The products the edge cases of the catalogue need.
    void Especiales(int& cod)
    {
        // The reference stays valid because this method adds nothing to productos_. The special
        // products go to the database but not into that list, so the loops over it further down
        // leave them out.
        const Producto& base = productos_.front();
        // Keeps all of the first product except code, reference and description: its flux of 100
        // and its finishes 1, 7 and 10 carry over. It also moves the caller's counter on, so after
        // the 256 regular products the special ones get codes 257 to 260.
        auto Copia = [&](const std::string& referencia, const std::string& descripcion) {
            Producto p = base;
            p.cod = ++cod;
            p.referencia = referencia;
            p.descripcion = descripcion;
            return p;
        };
        // Outside Modelos, and one Velmo cannot use.
        Producto fuera = Copia("NV-FUERA", "Nova fuera de modelos");
        fuera.modelo = false;
        Inserta(fuera);
        FlujoYDistribucion(fuera, 1, false);
        Producto noVelmo = Copia("NV-NOVELMO", "Nova sólo para el catálogo");
        noVelmo.proyectable = false;
        Inserta(noVelmo);
        FlujoYDistribucion(noVelmo, 1, false);
        // Finishes on positions 3 and 7 only.
        Producto tresSiete = Copia("NV-37", "Nova con difusor \"Opal\" y superficie mate, óptica asimétrica");
        std::fill(std::begin(tresSiete.acabados), std::end(tresSiete.acabados), 0);
        tresSiete.acabados[2] = 5;
        tresSiete.acabados[6] = 12;
        Inserta(tresSiete);
        // Here the distribution depends on position 3: Opal (5), the default, gives 12 and
        // Transparente (6), in the next row, gives 15.
        Ejecuta("INSERT INTO AcabadosDistribucion VALUES (?, NULL, NULL, 5, NULL, NULL, NULL, NULL, NULL, 12, NULL)",
                {tresSiete.cod});
        Ejecuta("INSERT INTO AcabadosDistribucion VALUES (?, NULL, NULL, 6, NULL, NULL, NULL, NULL, NULL, 15, NULL)",
                {tresSiete.cod});
        // With no finish named, the flux of 250 holds for any choice.
        Ejecuta("INSERT INTO AcabadosFlujo VALUES (?, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 250, 0)",
                {tresSiete.cod});
        // Two flux rows that both match the default finishes.
        Producto dosFlujos = Copia("NV-DOBLE", "Nova con dos filas de flujo");
        Inserta(dosFlujos);
        FlujoYDistribucion(dosFlujos, 1, false);
        // The defaults have finish 1 in position 1 and 7 in position 2. This row matches through
        // the first with 999 lm, the one-hour row from FlujoYDistribucion through the second with
        // 100 lm.
        Ejecuta("INSERT INTO AcabadosFlujo VALUES (?, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 999, 0)",
                {dosFlujos.cod});
        // Accesorios picks NV-37 by its place in this list, index 2, so new entries belong at the
        // end.
        especiales_ = {fuera.cod, noVelmo.cod, tresSiete.cod, dosFlujos.cod};

        // Surcharges: colours and autonomies; one on the default white of the first product;
        // finish 12 for one product only.
        for (const Producto& p : productos_) {
            // Black costs 3.50 more, grey 2.00, two hours 8.00 and three hours 15.00. The table
            // has no unique key, so inserting a pair again would add a second row instead of
            // replacing the first.
            Ejecuta("INSERT INTO AcabadosAlteraPrecio VALUES (?, 2, 3.5), (?, 3, 2.0), (?, 8, 8.0), (?, 9, 15.0)",
                    {p.cod, p.cod, p.cod, p.cod});
        }
        Ejecuta("INSERT INTO AcabadosAlteraPrecio VALUES (?, 1, 1.25)", {base.cod});
        Ejecuta("INSERT INTO AcabadosAlteraPrecio VALUES (?, 12, 4.0)", {tresSiete.cod});
        // Refused finishes and combinations: black for the Stanza series, black with 3 hours for Nova.
        for (const Producto& p : productos_) {
            // The 1 and the 2 are finish type and finish: Color, black. In the combinations table
            // below, 2 and 9 stand instead in positions 1 and 2, and the nulls leave the other six
            // open.
            if (p.serie == 2)
                Ejecuta("INSERT INTO AcabadosNoValidos VALUES (?, 1, 2)", {p.cod});
            if (p.serie == 1)
                Ejecuta("INSERT INTO AcabadosCombiNoValidas VALUES (?, 2, 9, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "'Negro con 3 horas')",
                        {p.cod});
        }
    }

    // Inserts the accessories as ordinary products, then their effects on flux and distribution,
    // and last the tables that say what they fit. It needs especiales_ filled and the series
    // formats already numbered.
    void Accesorios()
    {
        struct Accesorio {
            const char* referencia;
            const char* descripcion;
            double precio;
            double factor;      // 0: no flux change
            int inicial, final; // distribution change, 0: none
        };
        // Codes follow the order of this list from 901, and the inserts at the end use them as
        // numbers: QX-10 is 901, DF-12 is 906 and KM-04 is 912. A row added in the middle would
        // shift them. DF-12 and DF-15 link up: the first turns distribution 12 into 15 and the
        // second 15 into 20.
        const Accesorio accesorios[] = {
            {"QX-10", "Rótulo adhesivo \"Salida\" 10 m", 6.5, 0.85, 0, 0},
            {"QX-20", "Rótulo adhesivo \"Salida\" 20 m", 7.5, 0.80, 0, 0},
            {"ZV-10", "Rótulo colgante con cadena", 12.0, 0.90, 0, 0},
            {"JWD-01", "Pictograma de evacuación izquierda", 4.0, 0, 0, 0},
            {"JWD-02", "Pictograma de evacuación derecha", 4.0, 0, 0, 0},
            {"DF-12", "Difusor prismático", 9.0, 0.8, 12, 15},
            {"DF-15", "Difusor asimétrico", 9.5, 0.9, 15, 20},
            {"DF-01", "Difusor de pasillo", 8.0, 0.95, 1, 2},
            {"KM-01", "Marco de empotrar", 11.0, 0, 0, 0},
            {"KM-02", "Caja de superficie", 10.0, 0, 0, 0},
            {"KM-03", "Rejilla de protección", 14.5, 0, 0, 0},
            {"KM-04", "Soporte de bandera", 13.0, 0, 0, 0},
        };
        // Regular and special products end at 260. If kSeries grew until they passed 900, the
        // codes would collide with these and the insert would fail on the primary key.
        int cod = 900;
        const int foto = NuevaFoto("Accesorios", "foto_accesorios.jpg", "foto_accesorios.jpg", 200);
        const int formato = NuevoFormato("AC-F1", false, foto);
        for (const auto& a : accesorios) {
            Producto p;
            p.cod = ++cod;
            p.referencia = a.referencia;
            p.descripcion = a.descripcion;
            p.serie = 10;
            p.formato = formato;
            p.funcionamiento = 1;
            p.material = 250;
            p.grupo = 3;
            p.foto = foto;
            p.precio = a.precio;
            p.acabados[0] = 1;
            Inserta(p);
            // An accessory without a factor gets no row at all, rather than one with 0 that would
            // read as no light.
            if (a.factor > 0)
                Ejecuta("INSERT INTO AccesoriosAlteraFlujo VALUES (?, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ?)",
                        {p.cod, a.factor});
            if (a.inicial)
                Ejecuta("INSERT INTO AccesoriosAlteraDistribucion VALUES (?, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, ?, ?)",
                        {p.cod, a.inicial, a.final});
        }
        // How they apply: by article, format, operating mode, series and article type.
        Ejecuta("INSERT INTO AccesoriosTiposArticulo VALUES (901, 169), (902, 169), (903, 169), (904, 169), (905, 169)");
        // Series 1, 2 and 3 are Nova, Stanza and Hermética. DF-12 and DF-15 go to Hermética, whose
        // products start from distribution 12, and DF-01 to Nova, which starts from 1.
        Ejecuta("INSERT INTO AccesoriosSeries VALUES (901, 1), (902, 1), (906, 3), (907, 3), (908, 1), (909, 1), (910, 2)");
        Ejecuta("INSERT INTO AccesoriosFuncionamientos VALUES (903, 2), (911, 1)");
        // Format codes are the running numbers of NuevoFormato: 1 and 2 are NV-F1 and NV-F2, and 7
        // is ST-F1. Changing the series or their number of formats moves them.
        Ejecuta("INSERT INTO AccesoriosFormatos VALUES (912, 1), (912, 2), (909, 7)");
        // Links to single articles: the two diffusers to NV-37, and both pictograms to product 1,
        // NV-100-1.
        Ejecuta("INSERT INTO AccesoriosArticulos VALUES (906, ?), (907, ?), (904, 1), (905, 1)",
                {especiales_[2], especiales_[2]});
    }

    // Describes the columns of each list and product sheet as rows of VistasListaFicha: one view
    // for all products, one for accessories and one per material type.
    void Vistas()
    {
        struct Columna {
            const char* tabla;
            const char* campo;
            const char* corto;
            const char* largo;
            int ancho;
            int tipoFiltro;
            bool carac, tarifa, descripcion;
            const char* formato;
        };
        // Columns are numbered from 1 in the order given. On the sheet each takes double its list
        // width and stands 12 lower than the one before: the first at y = 20 + 12 = 32, the second
        // at 44.
        auto Vista = [&](const std::string& nombre, const std::vector<Columna>& columnas) {
            int orden = 0;
            for (const auto& c : columnas) {
                ++orden;
                Ejecuta("INSERT INTO VistasListaFicha VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {nombre, orden, c.tabla, c.campo, true, c.corto, c.largo, c.ancho, true, c.tipoFiltro, c.carac,
                         c.tarifa, c.ancho * 2, 20, 20 + orden * 12, c.descripcion, c.formato});
            }
        };
        // The first tariff column of a view is the one the sheets price with finishes: the reference is no tariff.
        const Columna referencia = {"Productos", "Referencia", "Referencia", "Referencia del producto", 110, 2, false, false, false, ""};
        const Columna descripcion = {"Productos", "Descripcion", "Descripción", "Descripción", 260, 2, false, false, true, ""};
        const Columna precio = {"Productos", "Precio", "Precio", "Precio de tarifa", 80, 1, false, true, false, "#,##0.00"};
        const Columna serie = {"Series", "Serie", "Serie", "Serie", 90, 0, false, false, false, ""};
        const Columna familia = {"TiposArticulo", "TipoArticulo", "Familia", "Familia de productos", 150, 0, false, false, false, ""};
        Vista("TodosLosProductos", {referencia, descripcion, serie, familia, precio});
        Vista("ListaAccesorios", {referencia, descripcion, precio});
        for (const auto& tm : kTiposMaterial) {
            const std::string t = tm.tabla;
            std::vector<Columna> columnas = {referencia, descripcion,
                {"Funcionamientos", "Funcionamiento", "Funcionamiento", "Modo de funcionamiento", 110, 0, true, false, true, ""},
                {"Formatos", "Formato", "Formato", "Formato", 80, 0, true, false, false, ""}};
            static std::vector<std::string> nombres; // keeps the texts alive for the rows below
            // Columna keeps bare pointers, and one from c_str() may stop being valid when this
            // vector grows in the next round. The call to Vista therefore has to stay in the same
            // round, where it reads the rows before another name is added.
            nombres.push_back(t);
            const char* tabla = nombres.back().c_str();
            columnas.push_back({tabla, "FlujoEmergencia", "Flujo", "Flujo en emergencia (lm)", 60, 1, true, false, true, "0"});
            columnas.push_back({tabla, "Autonomia", "Autonomía", "Autonomía", 70, 0, true, false, false, ""});
            columnas.push_back({tabla, "GradoIP", "IP", "Grado de protección", 50, 2, true, false, false, ""});
            columnas.push_back({tabla, "Dimensiones", "Medidas", "Dimensiones", 100, 2, true, false, false, ""});
            // The sheets read the series and the product type by name from the material's view.
            columnas.push_back(serie);
            columnas.push_back(familia);
            columnas.push_back(precio);
            Vista(t, columnas);
        }
    }

    // Creates a one-row table. Fields are set by position, so 0 is CLAVE and 1 is VALOR as listed
    // in the call to Crea.
    void Dbf()
    {
        auto t = plataforma::TablaDbf::Crea(carpeta_ / "XP_SP_II.dbf", {{"CLAVE", 'C', 10, 0}, {"VALOR", 'N', 6, 0}});
        if (!t)
            throw std::runtime_error("XP_SP_II.dbf");
        const int r = t->AnadeEnBlanco();
        t->AsignaTexto(r, 0, "PRUEBA");
        t->AsignaEntero(r, 1, 1);
        if (!t->Guarda())
            throw std::runtime_error("XP_SP_II.dbf");
    }

    void Cfg()
    {
        const fs::path cfg = carpeta_ / "Vuvoriru.cfg";
        // Keys are written one by one into the file, so an old one goes first; otherwise keys no
        // longer written would survive in it.
        fs::remove(cfg);
        // The && chain stops at the first key that fails, and the check below turns that into an
        // exception.
        bool bien = plataforma::EscribeCadenaIni(cfg, "General", "IDIOMA_PROGRAMA", "") &&
                    plataforma::EscribeCadenaIni(cfg, "General", "WEB", "www.brenhart.example") &&
                    plataforma::EscribeCadenaIni(cfg, "Mercado", "PAISES", m_.paises) &&
                    plataforma::EscribeCadenaIni(cfg, "Mercado", "CODRECURSOVOSK", std::to_string(m_.codRecursoVosk)) &&
                    plataforma::EscribeCadenaIni(cfg, "Mercado", "PAIS_POR_DEFECTO", m_.paisPorDefecto);
        if (!bien)
            throw std::runtime_error("Vuvoriru.cfg");
    }

    // Writes the Spanish and then the English file, each put together in memory from the same list
    // of keys.
    void Idiomas()
    {
        // Written at once (the profile functions would rewrite the file for every key).
        const auto textos = TextosIdiomaDemo();
        for (const bool espanol : {true, false}) {
            std::string texto;
            std::string seccion;
            for (const auto& c : catalogue::ClavesIdioma()) {
                // A section heading is written when the section changes from one key to the next.
                // The keys must therefore come grouped by section, or the same heading would
                // appear twice.
                if (seccion != c.seccion) {
                    seccion = c.seccion;
                    texto += (texto.empty() ? "[" : "\r\n[") + seccion + "]\r\n";
                }
                const auto t = textos.find(c.numero);
                // A key with no demonstration text gets its own name as value, so no key is
                // missing from the file.
                const std::string valor = t == textos.end() ? c.clave : espanol ? t->second.es : t->second.en;
                texto += std::string(c.clave) + "=" + valor + "\r\n";
            }
            const fs::path fichero = carpeta_ / catalogue::NombreFicheroIdioma(espanol ? "ES" : "EN");
            // The texts are UTF-8 in memory and are stored in code page 1252.
            if (!plataforma::EscribeFicheroAtomico(fichero, plataforma::Utf8A1252(texto)))
                throw std::runtime_error(fichero.string());
        }
    }

    // Writes a photometry file for each distribution and, where it has one, the polar picture. The
    // database holds the names put in by Tablas from the same list.
    void Fotometrias()
    {
        for (const auto& d : kDistribuciones) {
            const fotometria::Distribucion dist = d.forma == 0   ? fotometria::AreaAbierta(5.0)
                                                  : d.forma == 1 ? fotometria::Recorrido(5.0)
                                                                 : fotometria::Uniforme(40.0, 10.0);
            // The photometry comes before the polar check because a distribution without a
            // picture, such as 40, still needs it.
            if (!fotometria::Escribe(carpeta_ / "DGlobales" / d.global, dist))
                throw std::runtime_error(d.global);
            if (!d.polar)
                continue;
            // Distribution 20 is the one polar picture written as a bare metafile. The file takes
            // polarEnDisco, not the name stored in the database.
            Wmf(carpeta_ / "Polares" / d.polarEnDisco, d.cod != 20, 400, 400, [&](plataforma::GrabadorWMF& g) {
                g.PonPluma({plataforma::PS_SOLID, 1, plataforma::ColorRGB(128, 128, 128)});
                // Reference circles of radius 50, 100 and 150 around the centre of the 400 x 400
                // frame.
                for (int r = 50; r <= 150; r += 50)
                    g.Elipse({200 - r, 200 - r, 200 + r, 200 + r});
                g.PonPluma({plataforma::PS_SOLID, 2, plataforma::ColorRGB(200, 0, 0)});
                std::vector<plataforma::Punto> curva;
                // Steps of 10 degrees give 37 points; going on to 360 brings the line round to
                // where it began. With y growing downwards, angle 0 points down from the centre.
                for (int a = 0; a <= 360; a += 10) {
                    const double rad = a * std::numbers::pi / 180.0;
                    // The curve is a schematic shape, not drawn from the photometry file. Form 1
                    // reaches 140 along the vertical and 60 sideways, form 0 the reverse, and form
                    // 2 is a circle of 120. For form 0, angle 0 gives the point (200, 260) and 90
                    // gives (340, 200).
                    const double r = d.forma == 1 ? 60 + 80 * std::abs(std::cos(rad)) : d.forma == 0 ? 60 + 80 * std::abs(std::sin(rad)) : 120;
                    curva.push_back({static_cast<int32_t>(200 + r * std::sin(rad)), static_cast<int32_t>(200 + r * std::cos(rad))});
                }
                g.Polilinea(curva);
                g.EscribeTexto(10, 10, "cd/klm");
            });
        }
    }

    // Schemes and polar curves: most with the placeable header that programs reading
    // .wmf files expect, a few as a bare metafile. Either way the frame is the window the
    // records set (`ancho` by `alto`), and texts are in Arial at a height of a twentieth of
    // the frame, so that they keep their size wherever the picture is stretched to.
    static void Wmf(const fs::path& fichero, bool colocable, int ancho, int alto,
                    const std::function<void(plataforma::GrabadorWMF&)>& dibujo)
    {
        // Mapping, frame, font and background are recorded before the caller's drawing, because
        // metafile records apply in order and affect what follows them. The drawing function runs
        // before Wmf returns, so callers may capture locals by reference.
        plataforma::GrabadorWMF g;
        g.PonModoMapeo(plataforma::MM_ANISOTROPIC);
        g.PonOrigenVentana(0, 0);
        g.PonExtensionVentana(ancho, alto);
        g.PonExtensionVista(ancho, alto);
        plataforma::FuenteLogica fuente;
        fuente.nombre = "Arial";
        // Negative, by the GDI convention, to ask for character height and not cell height. A 300
        // x 190 frame gives -15.
        fuente.alto = -std::max(ancho, alto) / 20;
        g.PonFuente(fuente);
        g.PonModoFondo(plataforma::TRANSPARENT);
        dibujo(g);
        const std::string cuerpo = g.Termina().bytes;
        std::string s;
        if (colocable) {
            // The 22-byte placeable header: the two halves of the key 0x9AC6CDD7, a zero handle,
            // the frame from 0, 0 to ancho, alto, the units per inch and a reserved pair, closed
            // by the checksum below. Sides must fit in 16 bits.
            const uint16_t palabras[] = {0xCDD7, 0x9AC6, 0, 0, 0, static_cast<uint16_t>(ancho), static_cast<uint16_t>(alto), 1440, 0, 0};
            uint16_t suma = 0;
            for (uint16_t p : palabras) {
                // The checksum is the XOR of the ten words before it, and words go out low byte
                // first whatever the machine. For a 300 x 190 frame it comes to 0x5323.
                suma ^= p;
                s.push_back(static_cast<char>(p & 0xFF));
                s.push_back(static_cast<char>(p >> 8));
            }
            s.push_back(static_cast<char>(suma & 0xFF));
            s.push_back(static_cast<char>(suma >> 8));
        }
        s += cuerpo;
        // Binary mode keeps the bytes as they are; in text mode Windows would expand each 0x0A and
        // spoil the records. If the file cannot be opened, the stream stays failed and the check
        // below throws.
        std::ofstream out(fichero, std::ios::binary | std::ios::trunc);
        out.write(s.data(), static_cast<std::streamsize>(s.size()));
        if (!out)
            throw std::runtime_error(fichero.string());
    }

    static void Jpeg(const fs::path& fichero, const std::string& titulo, int tono, int ancho, int alto)
    {
        QImage imagen(ancho, alto, QImage::Format_RGB32);
        // The hue is reduced to the 0 to 359 that Qt accepts; the ninth series passes 360, which
        // becomes 0.
        imagen.fill(QColor::fromHsv(tono % 360, 40, 245));
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromHsv(tono % 360, 160, 200));
        p.setPen(QPen(Qt::black, 2));
        p.drawRoundedRect(ancho / 6, alto / 4, ancho * 2 / 3, alto / 2, 12, 12);
        p.setBrush(QColor(255, 255, 220));
        p.drawRect(ancho / 6 + 20, alto / 4 + 18, ancho * 2 / 3 - 40, alto / 2 - 36);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        p.drawText(QRect(0, alto - 40, ancho, 30), Qt::AlignCenter, QString::fromStdString(titulo));
        // The painter has to let go of the image before it is saved.
        p.end();
        if (!imagen.save(QString::fromStdString(fichero.string()), "JPEG", 85))
            throw std::runtime_error(fichero.string());
    }

    fs::path carpeta_;
    Mercado m_;
    BaseDatos db_;
    // Each of these three counters holds the last code given in its table, so the first row gets
    // 1.
    int fotos_ = 0;
    int esquemas_ = 0;
    int formatos_ = 0;
    // Only the products crossed from kSeries, in code order; special products and accessories are
    // not in it.
    std::vector<Producto> productos_;
    std::vector<int> especiales_;
    // References given to the regular products, used to keep them unique. Special products and
    // accessories are not checked against it, so their names must be chosen not to clash.
    std::set<std::string> referencias_;
};

} // namespace

Mercado MercadoPorDefecto()
{
    return {};
}

// Starts from the default market, so a field not set here keeps its default. The identification
// must end in a six-digit date, which Configuracion turns into FechaVersion.
Mercado MercadoReinoUnido()
{
    Mercado m;
    m.identificacion = "GBP_UK_261201";
    m.nombre = "United Kingdom";
    m.moneda = "GBP";
    m.monedaNombre = "Pound";
    m.simbolo = "£";
    m.decimales = 0;
    m.precios = "si";
    m.codRecursoVosk = 2044;
    m.paises = "44";
    m.paisPorDefecto = "44";
    return m;
}

// Returns true when every step finished. On failure it returns false and, if error is not null,
// leaves the message there; on success error is not touched. Files written before the failure are
// not removed.
bool GeneraCatalogo(const fs::path& carpeta, const Mercado& mercado, std::string* error)
{
    try {
        // A new Escritor for each call, so numbering and references start afresh.
        Escritor(carpeta, mercado).Todo();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = e.what();
        return false;
    }
}

// Writes a luminaire list with four sample rows. With antiguo it leaves out four fields, giving a
// table of the older layout; the rows set none of those four, so the same code fills both.
bool EscribeRefLumEjemplo(const fs::path& fichero, bool antiguo)
{
    std::vector<plataforma::CampoDbf> campos;
    for (const auto& c : projectdb::CamposLumpres())
        if (!antiguo || (c.nombre != "LUMENP" && c.nombre != "FICHTARVEP" && c.nombre != "TDPVELMO" && c.nombre != "CATALOGO"))
            campos.push_back(c);
    auto t = plataforma::TablaDbf::Crea(fichero, campos);
    if (!t)
        return false;
    struct Fila {
        int utilizadas;
        const char* referencia;
        const char* codigos; // nullptr: none
    };
    // The codes spell out the reference: product 1 with finishes 1, 7 and 10 in positions 1, 2 and
    // 4, and after the plus sign accessory 901, QX-10, with finish 1. They hold only while the
    // generated catalogue keeps that numbering. The last two rows have no codes, and NO-EXISTE is
    // no product of the catalogue.
    const Fila filas[] = {
        {2, "NV-100-1 (B, 1H, 230)", "1(1,7,0,10,0,0,0,0)"},
        {1, "NV-100-1 (B, 1H, 230) + QX-10", "1(1,7,0,10,0,0,0,0)+901(1,0,0,0,0,0,0,0)"},
        {3, "NV-37", nullptr},
        {0, "NO-EXISTE", nullptr},
    };
    for (const Fila& f : filas) {
        const int r = t->AnadeEnBlanco();
        // Fields are found by name because leaving some out can shift the positions of the rest.
        t->AsignaEntero(r, t->IndiceCampo("UTILIZADAS"), f.utilizadas);
        t->AsignaTexto(r, t->IndiceCampo("REFERENCIA"), f.referencia);
        if (f.codigos)
            t->AsignaTexto(r, t->IndiceCampo("CODIGOS"), f.codigos);
        t->AsignaNumero(r, t->IndiceCampo("FLUJOROTUL"), -1);
        t->AsignaTexto(r, t->IndiceCampo("CALCULABLE"), "false");
    }
    // The rows reach the disk with this call, so its result is the result of the function.
    return t->Guarda();
}

} // namespace catalogo
