/*
 * Keeps the PLANOS table in step with the plan files of a project: adds, edits, looks up and
 * deletes plan rows, and builds the plan list for a folder. Registration settles the id of a Plano
 * against the caller's list before a row is written. Deleting a plan with its products first takes
 * its placed products and strips off the counts in productos, then removes the rows those counts
 * were read from. Some methods turn ErrorBD into a result value and others let it through.
 */
#include "projectdb/ModuloDatos.h"

#include "common/FicherosProyecto.h"
#include "common/Plano.h"
#include "plataforma/bd/ErrorBD.h"

using common::EntradaPlano;
using common::Plano;
using plataforma::ErrorBD;
using plataforma::Resultado;

namespace projectdb {

int TModuloDatos::InsertaFilaPlano(const Plano* plano, const Texto& observaciones)
{
    return Bd().Ejecuta("INSERT INTO PLANOS (IdPlano, NombrePlano, NombreFichPlano, Descripcion, Observaciones) "
                        "VALUES (?, ?, ?, ?, ?)",
                        {plano->id, plano->nombre, plano->fichero, plano->descripcion, observaciones});
}

bool TModuloDatos::InsertaPlano(const Plano* plano, const Texto& observaciones)
{
    if (!plano)
        return false;
    TransaccionOperacion t(Bd());
    InsertaFilaPlano(plano, observaciones);
    t.Confirma();
    return true;
}

bool TModuloDatos::ModificaPlano(const Plano* plano, const Texto& observaciones)
{
    if (!plano)
        return false;
    TransaccionOperacion t(Bd());
    // Absent observaciones leave the stored column as it is; a present text, even an empty one,
    // replaces it.
    if (observaciones)
        db_.Ejecuta("UPDATE PLANOS SET NombrePlano = ?, Descripcion = ?, Observaciones = ?, NombreFichPlano = ? "
                    "WHERE IdPlano = ?",
                    {plano->nombre, plano->descripcion, *observaciones, plano->fichero, plano->id});
    else
        db_.Ejecuta("UPDATE PLANOS SET NombrePlano = ?, Descripcion = ?, NombreFichPlano = ? WHERE IdPlano = ?",
                    {plano->nombre, plano->descripcion, plano->fichero, plano->id});
    t.Confirma();
    return true;
}

bool TModuloDatos::InsertaPlanoCabecera(const Plano* plano, const Texto& observaciones)
{
    return plano && InsertaFilaPlano(plano, observaciones) == 1;
}

Texto TModuloDatos::ObservacionesPlano(const Plano* plano)
{
    if (!plano)
        return std::nullopt;
    const std::string texto =
        Bd().Escalar("SELECT observaciones FROM PLANOS WHERE idPlano = ?", {plano->id}).ComoTexto();
    if (texto.empty())
        return std::nullopt;
    return texto;
}

std::vector<std::string> TModuloDatos::IdsPlanoPorFichero(const Plano* plano)
{
    std::vector<std::string> ids;
    if (!plano)
        return ids;
    Resultado r = Bd().Consulta("SELECT IdPlano FROM PLANOS WHERE NombreFichPlano = ?", {plano->fichero});
    // Ids are cut to 37 characters, and RegistraPlano compares plano->id with this cut form.
    for (r.Primero(); !r.Eof(); r.Siguiente())
        ids.push_back(r.Campo("IdPlano").ComoTexto().substr(0, 37));
    return ids;
}

// Gives -1 on failure or a null plan, 0 when the file is already registered under this id alone,
// and 1 when an id was assigned or a row added.
int TModuloDatos::RegistraPlano(common::Lista<EntradaPlano>* planos, Plano* plano)
{
    if (!plano)
        return -1;
    auto insertaNuevo = [&] {
        common::NuevoIdPlano(planos, plano);
        plano->modificado = 1;
        return InsertaPlanoCabecera(plano, std::nullopt) ? 1 : -1;
    };
    if (plano->id.empty()) {
        // A plan without id takes the first id stored for its file that PonIdPlano accepts; its
        // row exists already, so nothing is inserted.
        for (const std::string& id : IdsPlanoPorFichero(plano))
            if (common::PonIdPlano(planos, plano, id) == 0) {
                plano->modificado = 1;
                return 1;
            }
        return insertaNuevo();
    }
    if (common::PonIdPlano(planos, plano, plano->id) != 0)
        return insertaNuevo();
    const auto ids = IdsPlanoPorFichero(plano);
    // Only a single row with this same id counts as registered. With no row for the file, or with
    // two, an insert under the current id is tried.
    if (ids.size() == 1 && ids.front() == plano->id)
        return 0;
    return InsertaPlanoCabecera(plano, std::nullopt) ? 1 : -1;
}

// Each row of PRODUCTOSUTILIZADOS counts as one unit: three rows of the same codProd lower its
// utilizados from 10 to 7. Must run before BorraColocadosDePlano, which deletes the rows counted
// here.
void TModuloDatos::RestaColocadosDePlano(const std::string& idPlano)
{
    Resultado grupos = Bd().Consulta(
        "SELECT codProd, count(*) AS CUANTOS FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ? GROUP BY codProd", {idPlano});
    for (grupos.Primero(); !grupos.Eof(); grupos.Siguiente())
        db_.Ejecuta("UPDATE productos SET utilizados = utilizados - ? WHERE codProd = ?",
                    {grupos.Campo("CUANTOS").ComoEntero(), grupos.Campo("codProd")});
}

void TModuloDatos::BorraColocadosDePlano(const std::string& idPlano)
{
    Bd().Ejecuta("DELETE FROM PRODUCTOSUTILIZADOS WHERE IdPlano = ?", {idPlano});
}

// Everything of the plan goes in one transaction: a failure leaves the plan whole.
bool TModuloDatos::BorraPlanoPorId(const std::string& idPlano)
{
    TransaccionOperacion t(Bd());
    RestaColocadosDePlano(idPlano);
    BorraColocadosDePlano(idPlano);
    // Returning before Confirma gives up the whole deletion, including the counts already lowered
    // above.
    if (BorraTramos(idPlano, "") != 0)
        return false;
    db_.Ejecuta("DELETE FROM PLANOS WHERE IdPlano = ?", {idPlano});
    t.Confirma();
    return true;
}

// The steps share no transaction. With conProductos, a failure in the placed products stops before
// PLANOS is touched, while one in the strips still lets the plan row go and only makes the result
// false.
bool TModuloDatos::BorraPlanoPorFichero(const std::string& idPlano, const Texto& fichero, bool conProductos)
{
    if (!fichero)
        return false;
    bool resultado = true;
    if (conProductos) {
        try {
            RestaColocadosDePlano(idPlano);
            BorraColocadosDePlano(idPlano);
        } catch (const ErrorBD&) {
            return false;
        }
        try {
            if (BorraTramos(idPlano, "") != 0)
                resultado = false;
        } catch (const ErrorBD&) {
            resultado = false;
        }
    }
    try {
        Bd().Ejecuta("DELETE FROM PLANOS WHERE IdPlano = ? AND NombreFichPlano = ?", {idPlano, *fichero});
    } catch (const ErrorBD&) {
        resultado = false;
    }
    return resultado;
}

int TModuloDatos::BorraPlanosAusentes(common::Lista<EntradaPlano>* planos)
{
    Resultado filas = Bd().Consulta("SELECT idPlano, NombreFichPlano FROM PLANOS");
    const int entradas = planos ? planos->NumElementosLista() : 0;
    // Rows are compared only when the table holds more of them than the list has entries. A null
    // list counts as zero entries, so every stored row is then absent.
    if (filas.NumRegistros() <= entradas)
        return 0;
    int resultado = 0;
    for (filas.Primero(); !filas.Eof(); filas.Siguiente()) {
        const std::string id = filas.Campo("idPlano").ComoTexto();
        const std::string fichero = filas.Campo("NombreFichPlano").ComoTexto();
        const EntradaPlano* entrada = nullptr;
        if (planos)
            for (const EntradaPlano& e : *planos)
                if (e.id == id) {
                    entrada = &e;
                    break;
                }
        if (entrada && entrada->fichero == fichero)
            continue;
        // When the id is still listed under another file, only the row goes; products and strips
        // stay, because the listed plan has that id. The deletion's own result does not change the
        // 1 returned.
        BorraPlanoPorFichero(id, fichero, entrada == nullptr);
        resultado = 1;
    }
    return resultado;
}

common::Lista<EntradaPlano> TModuloDatos::ListaPlanos(const std::filesystem::path& carpeta)
{
    std::vector<common::PlanRegistrado> registrados;
    try {
        Resultado filas = Bd().Consulta("SELECT IdPlano, NombrePlano, NombreFichPlano FROM PLANOS");
        for (filas.Primero(); !filas.Eof(); filas.Siguiente())
            registrados.push_back({filas.Campo("NombreFichPlano").ComoTexto(), filas.Campo("NombrePlano").ComoTexto(),
                                   filas.Campo("IdPlano").ComoTexto()});
    } catch (const ErrorBD&) {
        // A failed read drops the rows gathered so far, so the folder is listed with all the
        // registrations or with none.
        registrados.clear();
    }
    return common::ListaPlanosDir(carpeta, registrados);
}

} // namespace projectdb
