/*
 * Keeps the strip selection and one vertex-editing session in a single static Estado, and passes
 * strip operations on to the data module, which is fetched anew in each call that needs it. An
 * edit runs in a fixed order: a strip stands at the front of the selection, EditaTramoSeleccionado
 * notes its id, CargaVerticesTramo reads its points, and SeleccionaVertice picks the one that the
 * move and delete calls act on. TerminaEdicionTramo then clears the session. Picking a strip or a
 * vertex with the pointer is measured in pixels, while inserting a vertex is worked out in the
 * vertices' own coordinates.
 */
#include "projectdb/TramosProductos.h"

#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/ProyectoActual.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Texto1252.h"
#include "plataforma/bd/ErrorBD.h"
#include "projectdb/IdNuevo.h"
#include "projectdb/ListasDbf.h"

#include <algorithm>
#include <cmath>

using plataforma::ErrorBD;
using plataforma::Resultado;

namespace projectdb {

namespace {

// Largest distance, in pixels, at which BuscaTramoEnPunto still accepts a strip; exactly 15 counts
// as a hit.
constexpr double kDistanciaTramo = 15.0;
// Pixels per axis, compared with a strict less-than, so whole-pixel offsets of up to 2 in x and in
// y pick a vertex.
constexpr int kDistanciaVertice = 3;
constexpr double kCoincidenciaVertice = 0.1;
// Starting value for the nearest-distance searches. It also comes back as the result when there is
// no segment to measure, which keeps such a strip far outside kDistanciaTramo.
constexpr double kDistanciaInicial = 100000000.0;
// Half of pi, the angle Pendiente gives when both x are equal and the quotient would divide by
// zero.
constexpr double kVertical = 1.5707963267948966;

struct Estado
{
    // No value means that no selection is open, which differs from an open but empty one:
    // CambiaSeleccionTramo adds nothing until a selection has been opened.
    std::optional<std::vector<std::string>> seleccion;
    std::string editado;
    std::vector<VerticeTramo> vertices;
    int numVertices = 0;
    // A copy of the point, not a pointer into vertices, so it outlives a reload of that vector.
    std::optional<VerticeTramo> verticeSeleccionado;
    int indiceVertice = 0;
    std::optional<std::vector<std::string>> idsPlano;
};

Estado& E()
{
    // Built on first use and kept until the program ends, so pointers handed out to its members
    // stay tied to this one object.
    static Estado e;
    return e;
}

// Slope angle of the line through two points: that of a line, without direction.
double Pendiente(double ax, double ay, double bx, double by)
{
    // Two coinciding points also take the vertical branch, so the result is defined for them too.
    return bx == ax ? kVertical : std::atan((by - ay) / (bx - ax));
}

struct Segmento
{
    // AnadeVerticeTramo needs more than the distance: from d1 (A to P), a2 (the slope of AB) and
    // th (the angle between AP and AB) it works out where the new vertex goes.
    double distancia;
    double d1;
    double a2;
    double th;
};

// Distance from P to the segment AB by the rule of the plan windows: the
// perpendicular when its foot falls inside, else the distance to an end.
Segmento DistanciaSegmento(double px, double py, double ax, double ay, double bx, double by)
{
    const double d1 = std::hypot(px - ax, py - ay);
    const double d2 = std::hypot(px - bx, py - by);
    const double l = std::hypot(bx - ax, by - ay);
    const double a1 = Pendiente(ax, ay, px, py);
    const double a2 = Pendiente(ax, ay, bx, by);
    // Both slopes lie above -pi/2 and at most at pi/2, so th stays from 0 to below pi and its sine
    // is not negative. For P (4, 3) and the segment (0, 0) to (10, 0), d1 is 5, sin(th) is 0.6 and
    // the distance comes to 3.
    const double th = std::fabs(a1 - a2);
    const double p1 = std::fabs(std::cos(th) * d1);
    const double p2 = std::fabs(std::cos(th) * d2);
    double d;
    if (p1 <= l && p2 <= l)
        d = std::sin(th) * d1;
    else if (p1 <= l)
        d = d1;
    else
        d = d2;
    return {d, d1, a2, th};
}

void Avisa()
{
    // Called after creating, duplicating or deleting strips and after changing their product. The
    // height, move, scale and align wrappers do not call it.
    AvisaReleerCatalogo();
}

} // namespace

// ---------------------------------------------------------------- selection

const std::vector<std::string>* ObtenSeleccionTramos()
{
    // The pointer leads into the shared state: toggling a strip changes the list behind it, and
    // LiberaSeleccionTramos ends its life.
    return E().seleccion ? &*E().seleccion : nullptr;
}

int NumTramosSeleccionados()
{
    return E().seleccion ? static_cast<int>(E().seleccion->size()) : 0;
}

bool TramoSeleccionado(const std::string& tramo)
{
    if (!E().seleccion)
        return false;
    return std::any_of(E().seleccion->begin(), E().seleccion->end(),
                       [&](const std::string& s) { return plataforma::IgualesSinMayusculas(s, tramo); });
}

// Toggles a strip: returns 1 when it was added, and 0 when it was removed or no selection is open.
int CambiaSeleccionTramo(const std::string& tramo)
{
    if (!E().seleccion)
        return 0;
    auto& s = *E().seleccion;
    const auto i = std::find_if(s.begin(), s.end(),
                                [&](const std::string& t) { return plataforma::IgualesSinMayusculas(t, tramo); });
    if (i != s.end()) {
        s.erase(i);
        return 0;
    }
    // New strips go to the front because PrimerTramoSeleccionado, and with it the editing calls,
    // takes the front one. Ids are kept to 37 characters, the same cut as in ListaTramosPlano and
    // BuscaTramoEnPunto.
    s.insert(s.begin(), tramo.substr(0, 37));
    return 1;
}

void NuevaSeleccionTramos()
{
    E().seleccion.emplace();
}

void LiberaSeleccionTramos()
{
    E().seleccion.reset();
}

std::string PrimerTramoSeleccionado()
{
    return E().seleccion && !E().seleccion->empty() ? E().seleccion->front() : std::string();
}

void SeleccionaTramosRect(const std::string& plano, const Rectangulo& r)
{
    NuevaSeleccionTramos();
    AmpliaSeleccionTramosRect(plano, r);
}

// Adds the plan's strips that lie inside the rectangle and keeps those already selected. Returns
// -1 without a data module, otherwise 0, even when nothing was added.
int AmpliaSeleccionTramosRect(const std::string& plano, const Rectangulo& r)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -1;
    if (!E().seleccion)
        NuevaSeleccionTramos();
    const Resultado tramos = m->Bd().Consulta("SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?",
                                              {plano});
    for (int i = 0; i < tramos.NumRegistros(); ++i) {
        const std::string id = tramos.En(i, 0).ComoTexto();
        // The first test is needed because CambiaSeleccionTramo toggles: calling it for a selected
        // strip would take that strip out.
        if (!TramoSeleccionado(id) && TramoDentroRect(id, r))
            CambiaSeleccionTramo(id);
    }
    return 0;
}

// The whole strip must lie inside, since one vertex outside is enough to reject it. The order of
// the rows does not matter for this test.
bool TramoDentroRect(const std::string& tramo, const Rectangulo& r)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return false;
    const Resultado v = m->Bd().Consulta(
        "SELECT X, Y FROM TRAMOSPRODUCTOSPOLILINEAS WHERE CodTramoProducto = ? ORDER BY X, Y", {tramo});
    for (int i = 0; i < v.NumRegistros(); ++i) {
        const double x = v.En(i, 0).ComoReal();
        const double y = v.En(i, 1).ComoReal();
        // The edges count as inside. With r = {0, 10, 20, 0}, the point (5, 10) passes and (5, 11)
        // fails, because r[3] is the lower y bound and r[1] the upper one.
        if (!(r[0] <= x && x <= r[2] && r[3] <= y && y <= r[1]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- strip operations

int NumTramosPlano(const std::string& plano)
{
    TModuloDatos* m = ModuloDatos();
    return m ? m->CuentaTramosPlano(plano) : -3;
}

// The list lives in the shared state, so the next call replaces its contents and
// LiberaListaTramosPlano ends it. A caller that needs it longer must copy it.
const std::vector<std::string>* ListaTramosPlano(const std::string& plano)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return nullptr;
    const Resultado tramos = m->Bd().Consulta("SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ?",
                                              {plano});
    E().idsPlano.emplace();
    for (int i = 0; i < tramos.NumRegistros(); ++i)
        E().idsPlano->push_back(tramos.En(i, 0).ComoTexto().substr(0, 37));
    return &*E().idsPlano;
}

void LiberaListaTramosPlano()
{
    E().idsPlano.reset();
}

int CreaTramo(std::string& idOut, const std::string& plano, const Texto& codRef, const Texto& nombreRef, int tipo,
              int unidades, const Texto& etiqueta, double z)
{
    const Texto id = NuevoId();
    TModuloDatos* m = ModuloDatos();
    if (!id || !m)
        return -3;
    // Set before the insert, so the caller holds the new id even when the returned code reports a
    // failure. With no id or no module, idOut is left as it was.
    idOut = *id;
    const int r = m->InsertaTramo(idOut, plano, codRef, nombreRef, tipo, unidades, etiqueta, z);
    Avisa();
    return r;
}

int DuplicaTramoDePlano(const std::string& tramo, std::string& nuevoId, const std::string& plano)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -3;
    const int r = m->DuplicaTramo(tramo, nuevoId, plano);
    if (r == 0)
        Avisa();
    return r;
}

int BorraTramoDePlano(const std::string& plano, const std::string& tramo)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -3;
    const int r = m->BorraTramos(plano, tramo);
    Avisa();
    return r;
}

// Deletes just the front strip of the selection and returns 0 when there is none. The selection
// still holds the id afterwards, so BorraVerticeSeleccionado opens a new one after this call.
int BorraTramoSeleccionado(const std::string& plano)
{
    const std::string tramo = PrimerTramoSeleccionado();
    if (tramo.empty())
        return 0;
    return BorraTramoDePlano(plano, tramo);
}

int CambiaProductoTramos(const std::string& plano, const std::vector<std::string>& tramos, const Texto& codRef,
                         const Texto& nombreRef, int unidades)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -3;
    const int r = m->ModificaTramos(plano, tramos, codRef, nombreRef, unidades);
    Avisa();
    return r;
}

int FijaAlturaTramos(const std::vector<std::string>& tramos, double z)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -3;
    // Stops at the first strip that fails and returns its code; the strips before it have already
    // been given the new height.
    for (const std::string& t : tramos)
        if (const int r = m->FijaAlturaTramo(t, z); r != 0)
            return r;
    return 0;
}

int QuitaUltimoVerticeTramo(const std::string& tramo, VerticeTramo& out)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -3;
    // When the delete fails, its code is returned and out is not touched. After a success, out
    // takes the vertex at index -1 and the result is the number of vertices left.
    if (const int r = m->BorraVertice(tramo, -1); r != 0)
        return r;
    VerticeTramo v;
    m->Vertice(tramo, -1, v);
    out = v;
    return m->NumVertices(tramo);
}

int NumVerticesTramoSeleccionado()
{
    const std::string tramo = PrimerTramoSeleccionado();
    TModuloDatos* m = ModuloDatos();
    if (tramo.empty() || !m)
        return 0;
    return m->NumVertices(tramo);
}

int PrimerVerticeTramo(const std::string& tramo, VerticeTramo& out)
{
    TModuloDatos* m = ModuloDatos();
    return m ? m->Vertice(tramo, 0, out) : -3;
}

double ObtenAlturaTramo(const std::string& tramo)
{
    TModuloDatos* m = ModuloDatos();
    return m ? m->AlturaTramo(tramo) : -3.0;
}

Producto* ProductoDeTramo(const std::string& tramo)
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return nullptr;
    // The product is looked up by the two references read from the strip, not by the strip's id.
    Texto codigos = m->CodRefTramo(tramo);
    Texto referencia = m->NombreRefTramo(tramo);
    return BuscaProducto(codigos, referencia);
}

int MueveTramosPlano(const std::string& plano, double dx, double dy)
{
    TModuloDatos* m = ModuloDatos();
    return m ? m->DesplazaTramosPlano(plano, dx, dy) : -3;
}

int EscalaTramos(const std::string& plano, double f)
{
    TModuloDatos* m = ModuloDatos();
    return m ? m->EscalaTramosPlano(plano, f) : -3;
}

void RectanguloTramos(const std::string& plano, Rectangulo& out)
{
    // Without a data module out keeps the caller's values, so it should hold something sensible
    // before the call.
    if (TModuloDatos* m = ModuloDatos())
        m->LimitesTramosPlano(plano, out);
}

int AlineaTramosSeleccionados(double valor, char eje)
{
    TModuloDatos* m = ModuloDatos();
    // The selection is passed as a pointer, which is null when none is open.
    return m ? m->AlineaTramos(ObtenSeleccionTramos(), eje, valor) : -3;
}

// ---------------------------------------------------------------- hit tests

double DistanciaPuntoPolilinea(PuntoPixel p, const std::vector<PuntoPixel>& v)
{
    double mejor = kDistanciaInicial;
    // Starts at the second vertex, as each step measures the segment that ends at i. With fewer
    // than two vertices the loop does not run and the starting distance is returned.
    for (size_t i = 1; i < v.size(); ++i) {
        const Segmento s = DistanciaSegmento(p.x, p.y, v[i - 1].x, v[i - 1].y, v[i].x, v[i].y);
        if (s.distancia < mejor)
            mejor = s.distancia;
    }
    return mejor;
}

// Finds the strip nearest to a point given in plan coordinates. The result 0 only says that the
// search ran: out is empty when no strip was near enough. A missing module or plan gives -3 and a
// database error gives -1.
int BuscaTramoEnPunto(const common::Plano* plano, double x, double y, std::string& out)
{
    out.clear();
    TModuloDatos* m = ModuloDatos();
    if (!m || !plano)
        return -3;
    Resultado ids;
    Resultado vertices;
    try {
        ids = m->Bd().Consulta(
            "SELECT CodTramoProducto FROM TRAMOSPRODUCTOS1 WHERE CodPlano = ? ORDER BY CodTramoProducto", {plano->id});
        // One query reads the vertices of the whole plan. Its order keeps the rows of a strip
        // together and in drawing order, which the row scan below depends on.
        vertices = m->Bd().Consulta(
            "SELECT v.CodTramoProducto, v.X, v.Y FROM TRAMOSPRODUCTOSPOLILINEAS v "
            "JOIN TRAMOSPRODUCTOS1 t ON t.CodTramoProducto = v.CodTramoProducto WHERE t.CodPlano = ? "
            "ORDER BY v.CodTramoProducto, v.Orden",
            {plano->id});
    } catch (const ErrorBD&) {
        return -1;
    }
    // The point and the vertices are both turned into pixels, so the tolerance is the same on
    // screen at whatever scale the plan is shown.
    const PuntoPixel p{common::MundoAPixelX(plano, x), common::MundoAPixelY(plano, y)};
    double mejor = kDistanciaInicial;
    std::string elegido;
    for (int i = 0; i < ids.NumRegistros(); ++i) {
        const std::string id = ids.En(i, 0).ComoTexto().substr(0, 37);
        std::vector<PuntoPixel> pixeles;
        int fila = 0;
        // Skips to the first row of this strip, then takes rows while the id stays the same. A
        // strip without rows runs to the end and gets an empty polyline, which cannot win.
        while (fila < vertices.NumRegistros()
               && !plataforma::IgualesSinMayusculas(vertices.En(fila, 0).ComoTexto(), id))
            ++fila;
        for (; fila < vertices.NumRegistros()
               && plataforma::IgualesSinMayusculas(vertices.En(fila, 0).ComoTexto(), id);
             ++fila)
            pixeles.push_back({common::MundoAPixelX(plano, vertices.En(fila, 1).ComoReal()),
                               common::MundoAPixelY(plano, vertices.En(fila, 2).ComoReal())});
        const double d = DistanciaPuntoPolilinea(p, pixeles);
        // The strict comparison leaves a tie with the strip that comes first in id order.
        if (d < mejor) {
            mejor = d;
            elegido = id;
        }
    }
    // The limit is applied to the winner only: with strips at 20 and 12 pixels the second is
    // returned, while with a nearest one at 15.2 out stays empty.
    if (!elegido.empty() && mejor <= kDistanciaTramo)
        out = elegido;
    return 0;
}

double LongitudSegmento(const std::vector<VerticeTramo>& v, size_t i)
{
    // Measures from vertex i to i + 1; at() throws std::out_of_range when i is the last vertex or
    // beyond.
    return std::hypot(v.at(i + 1).X - v.at(i).X, v.at(i + 1).Y - v.at(i).Y);
}

// Walks along the polyline and interpolates the point at the given distance from its start.
// Returns 1 and leaves out alone when the distance equals or exceeds the total length.
int PuntoADistanciaTramo(const std::vector<VerticeTramo>& v, double distancia, VerticeTramo& out)
{
    double recorrido = 0.0;
    for (size_t i = 1; i < v.size(); ++i) {
        const double l = LongitudSegmento(v, i - 1);
        recorrido += l;
        if (recorrido > distancia) {
            // The fraction of this segment still to go. For (0, 0), (10, 0), (10, 10) and distance
            // 14, the sum reaches 20 on the second segment, f is (14 - 10) / 10 = 0.4 and the
            // point is (10, 4). For distances from zero up, a zero-length segment does not get
            // here, as it adds nothing to the sum.
            const double f = (distancia - (recorrido - l)) / l;
            out = {v[i - 1].X + (v[i].X - v[i - 1].X) * f, v[i - 1].Y + (v[i].Y - v[i - 1].Y) * f};
            return 0;
        }
    }
    return 1;
}

// ---------------------------------------------------------------- vertex editing

void EditaTramoSeleccionado()
{
    E().editado = PrimerTramoSeleccionado();
}

int CuentaVerticesTramo()
{
    E().numVertices = NumVerticesTramoSeleccionado();
    return E().numVertices;
}

// Fills the editing copy. The count comes from the front strip of the selection and the points
// from the edited one, so both must be the same strip, as they are right after
// EditaTramoSeleccionado.
int CargaVerticesTramo()
{
    LiberaVerticesTramo();
    const int n = CuentaVerticesTramo();
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return -3;
    std::vector<VerticeTramo> v;
    const int r = m->Polilinea(E().editado, v);
    // Makes the vector as long as numVertices says. The lower limit of 0 matters because a
    // negative count would turn into a huge size_t.
    v.resize(static_cast<size_t>(std::max(n, 0)));
    E().vertices = std::move(v);
    return r;
}

void LiberaVerticesTramo()
{
    E().vertices.clear();
}

// Ends the session but leaves the strip selection open, so the same strip can be edited again.
void TerminaEdicionTramo()
{
    LiberaVerticesTramo();
    E().verticeSeleccionado.reset();
    E().editado.clear();
    E().numVertices = 0;
}

std::string ObtenTramoEditado()
{
    return E().editado;
}

int NumVerticesEditados()
{
    return E().numVertices;
}

const std::vector<VerticeTramo>& VerticesEditados()
{
    return E().vertices;
}

const VerticeTramo* SeleccionaVertice(PuntoPixel p)
{
    // Cleared first, so a click that hits no vertex also drops the earlier selection.
    E().verticeSeleccionado.reset();
    const common::Plano* plano = common::ObtenPlanoActual();
    for (size_t i = 0; plano && i < E().vertices.size(); ++i) {
        const VerticeTramo& v = E().vertices[i];
        if (std::abs(common::MundoAPixelX(plano, v.X) - p.x) < kDistanciaVertice
            && std::abs(common::MundoAPixelY(plano, v.Y) - p.y) < kDistanciaVertice) {
            E().verticeSeleccionado = v;
            E().indiceVertice = static_cast<int>(i);
            // Points at the copy in the shared state, valid until that selection is cleared. When
            // several vertices are within reach, the first along the strip wins.
            return &*E().verticeSeleccionado;
        }
    }
    return nullptr;
}

const VerticeTramo* ObtenVerticeSeleccionado()
{
    return E().verticeSeleccionado ? &*E().verticeSeleccionado : nullptr;
}

bool HayVerticeSeleccionado()
{
    return E().verticeSeleccionado.has_value();
}

int IndiceVerticeSeleccionado()
{
    // Means something only while HayVerticeSeleccionado is true, since clearing the selected
    // vertex does not reset the index.
    return E().indiceVertice;
}

bool EsVerticeSeleccionado(double x, double y)
{
    const auto& s = E().verticeSeleccionado;
    // Compares coordinates with a tolerance, not by index, so a second vertex at almost the same
    // place also answers true.
    return s && std::fabs(x - s->X) < kCoincidenciaVertice && std::fabs(y - s->Y) < kCoincidenciaVertice;
}

void MueveVerticeSeleccionado(double x, double y)
{
    TModuloDatos* m = ModuloDatos();
    if (!m || !E().verticeSeleccionado)
        return;
    // The data module is changed first, and a failure leaves the copy in memory and the selected
    // vertex as they were, so the two keep agreeing.
    if (m->FijaVertice(E().editado, E().indiceVertice, x, y) != 0)
        return;
    const size_t i = static_cast<size_t>(E().indiceVertice);
    if (i < E().vertices.size())
        E().vertices[i] = {x, y};
    E().verticeSeleccionado = VerticeTramo{x, y};
}

// Inserts a vertex on the segment nearest to the point and selects it. The new vertex is placed on
// the line of that segment, not at the point itself.
int AnadeVerticeTramo(double x, double y)
{
    const auto& v = E().vertices;
    TModuloDatos* m = ModuloDatos();
    // With fewer than two vertices there is no segment to put the vertex on.
    if (!m || v.size() < 2)
        return -1;
    size_t mejorI = 1;
    Segmento mejor{kDistanciaInicial, 0, 0, 0};
    for (size_t i = 1; i < v.size(); ++i) {
        const Segmento s = DistanciaSegmento(x, y, v[i - 1].X, v[i - 1].Y, v[i].X, v[i].Y);
        if (s.distancia < mejor.distancia) {
            mejor = s;
            mejorI = i;
        }
    }
    const VerticeTramo& a = v[mejorI - 1];
    const VerticeTramo& b = v[mejorI];
    // The length along the segment, d1 * cos(th), is split into its x part t and y part s by the
    // slope a2. For the segment (0, 0) to (10, 0) and the point (4, 3), t is 5 * 0.8 = 4 and s is
    // 0, which gives the vertex (4, 0).
    const double t = std::fabs(std::cos(mejor.th) * std::cos(std::fabs(mejor.a2))) * mejor.d1;
    const double s = std::fabs(std::cos(mejor.th) * std::sin(std::fabs(mejor.a2))) * mejor.d1;
    // Slopes carry no direction, so the signs come from comparing a with b. This must be computed
    // before CargaVerticesTramo, because a and b refer to elements of the vector it replaces.
    const VerticeTramo nuevo{a.X < b.X ? a.X + t : a.X - t, b.Y < a.Y ? a.Y - s : a.Y + s};
    const int r = m->InsertaVertice(E().editado, static_cast<int>(mejorI), nuevo.X, nuevo.Y);
    E().verticeSeleccionado = nuevo;
    E().indiceVertice = static_cast<int>(mejorI);
    CuentaVerticesTramo();
    CargaVerticesTramo();
    return r;
}

void BorraVerticeSeleccionado()
{
    TModuloDatos* m = ModuloDatos();
    if (!m)
        return;
    // A strip needs two vertices to have a segment, so removing one of the last two means deleting
    // the strip, and the user is asked first.
    if (E().numVertices < 3) {
        const int respuesta = plataforma::CajaMensaje("Si borras este punto se borrará el tramo.\n\n¿Continuar?",
                                                      "VELMO", plataforma::MB_YESNOCANCEL | plataforma::MB_ICONQUESTION);
        if (respuesta != plataforma::IDYES)
            return;
        const common::Plano* plano = common::ObtenPlanoActual();
        // Must come before NuevaSeleccionTramos, because the strip to delete is read from the
        // front of the selection.
        BorraTramoSeleccionado(plano ? plano->id : std::string());
        TerminaEdicionTramo();
        NuevaSeleccionTramos();
        return;
    }
    m->BorraVertice(E().editado, E().indiceVertice);
    E().verticeSeleccionado.reset();
    --E().indiceVertice;
    --E().numVertices;
    // Reads the points again, so the indices in memory follow the shortened strip.
    CargaVerticesTramo();
}

} // namespace projectdb
