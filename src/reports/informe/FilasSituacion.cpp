/*
 * Reads from the database the rows of a plan's three situation tables: point products, beacons and
 * strips. LeeTablasSituacion passes one counter through all three, so the order of the reads fixes
 * the numbers. Colocados serves the first two tables with different queries; strips are read in
 * two steps, first their ids in order and then each one's row. Producto fills the reference and
 * manufacturer for all of them.
 */
#include "reports/informe/Informe.h"
#include "reports/informe/SituacionInforme.h"

#include "plataforma/bd/BaseDatos.h"
#include "projectdb/BaseProductos.h"

namespace reports {

namespace {

// Turns radians into degrees: 1.5708 becomes 90.
constexpr double kGrados = 57.2957795131;

// The product of the row's code and reference; the lookup trims the row's copies,
// which are then shown.
const projectdb::Producto* Producto(std::optional<std::string>& codigo,
                                    std::optional<std::string>& referencia, FilaSituacion& f)
{
    const projectdb::Producto* p = projectdb::BuscaProducto(codigo, referencia);
    f.referencia = referencia.value_or(std::string());
    // When no product is found, the row still gets the maker's own name.
    f.fabricante = NombreFabricante(p ? std::optional<std::string_view>(p->Fabricante) : std::nullopt);
    return p;
}

std::vector<FilaSituacion> Colocados(plataforma::BaseDatos& bd, const char* sql, const std::string& idPlano,
                                     bool puntuales, int& numero)
{
    std::vector<FilaSituacion> filas;
    // Each query must take the plan first and the beacon type second; the same two values serve
    // both the <> and the = condition.
    plataforma::Resultado r = bd.Consulta(sql, {idPlano, int(projectdb::Baliza)});
    for (r.Primero(); !r.Eof(); r.Siguiente()) {
        FilaSituacion f;
        f.numero = ++numero;
        std::optional<std::string> codigo = r.Campo("codRef").ComoTextoONulo();
        std::optional<std::string> referencia = r.Campo("Ref").ComoTextoONulo();
        const projectdb::Producto* p = Producto(codigo, referencia, f);
        f.x = r.Campo("CoordenadaX").ComoReal();
        f.y = r.Campo("CoordenadaY").ComoReal();
        f.z = r.Campo("coordenadaZ").ComoReal();
        if (puntuales) {
            // Uses the copies already trimmed by Producto, so it must come after that call. Other
            // products get no angles.
            if (projectdb::EsPuntualProducto(codigo ? &*codigo : nullptr, referencia ? &*referencia : nullptr))
                f.angulos = std::array<double, 3>{r.Campo("Gamma").ComoReal() * kGrados,
                                                  r.Campo("Alfa").ComoReal() * kGrados,
                                                  r.Campo("Beta").ComoReal() * kGrados};
            // Either the placed row or its catalogue product is enough to set the label flag.
            f.rotulo = r.Campo("rotulo").ComoReal() != 0 || (p && p->ConRotulo != 0);
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

} // namespace

TablasSituacion LeeTablasSituacion(plataforma::BaseDatos& bd, const std::string& idPlano)
{
    TablasSituacion t;
    int numero = 0;
    // Point products come first: with three of them, numbered 1 to 3, the first beacon is 4.
    // IdColocado settles ties in position, which keeps the numbering repeatable.
    t.puntuales = Colocados(bd,
                            "SELECT * FROM productosutilizados WHERE idPlano = ? AND TDpVelmo <> ? "
                            "ORDER BY TDpVelmo, CoordenadaX, CoordenadaY, IdColocado",
                            idPlano, true, numero);
    t.balizas = Colocados(bd,
                          "SELECT * FROM productosutilizados WHERE idPlano = ? AND TDpVelmo = ? "
                          "ORDER BY CoordenadaX, CoordenadaY, IdColocado",
                          idPlano, false, numero);
    // Strips are ordered by their point with ORDEN 0; one without such a point is not listed or
    // numbered.
    plataforma::Resultado ids =
        bd.Consulta("SELECT CodTramoProducto FROM TRAMOSPRODUCTOSPOLILINEAS WHERE ORDEN = 0 AND CodTramoProducto IN "
                    "(SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?) "
                    "ORDER BY X, Y, CodTramoProducto",
                    {idPlano});
    for (ids.Primero(); !ids.Eof(); ids.Siguiente()) {
        plataforma::Resultado r = bd.Consulta("SELECT * FROM tramosproductos1 WHERE codTramoProducto = ?",
                                              {ids.Campo("CodTramoProducto").ComoTexto()});
        // The picture numbers every strip of the order, so the number moves on even for
        // a strip that went away meanwhile.
        ++numero;
        r.Primero();
        // The gap stays visible: if strip 7 is gone, the table goes from 6 to 8.
        if (r.Eof())
            continue;
        FilaSituacion f;
        f.numero = numero;
        std::optional<std::string> codigo = r.Campo("codRef").ComoTextoONulo();
        std::optional<std::string> referencia = r.Campo("nombreRef").ComoTextoONulo();
        // Called for what it writes into f; strips don't need the product itself.
        Producto(codigo, referencia, f);
        f.z = r.Campo("Z").ComoReal();
        f.unidades = static_cast<int>(r.Campo("Unidades").ComoEntero());
        f.etiqueta = r.Campo("Etiqueta").ComoTextoONulo();
        t.tramos.push_back(std::move(f));
    }
    return t;
}

} // namespace reports
