// The content of a plan's drawing: what the LAYER table holds and every entity, each kind
// on its own layer, written through the program's primitives.
#include "dxf/ExportacionDXF.h"

#include "calculation/Isolux.h"
#include "calculation/Trama.h"
#include "common/ExtensionPlano.h"
#include "common/Geometria.h"
#include "common/Plano.h"
#include "common/Textos.h"
#include "dxf/TextosDXF.h"
#include "plataforma/base/Numeros.h"
#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"
#include "projectdb/TramosProductos.h"

#include <array>
#include <cmath>

namespace dxf {

namespace {

// Message ids of the layer names and their colours.
constexpr int kCapaAreas = 426, kCapaRef = 427, kCapaProductos = 428, kCapaSeguridad = 429,
              kCapaRecorridos = 430, kCapaIsolux = 431, kCapaLeyenda = 432, kCapaBalizamiento = 1159,
              kCapaEtiquetas = 1160;
// kColorObjetivo sets the curves at one of the plan's target levels apart from the other isolux
// curves.
constexpr int kColorAreas = 76, kColorProductos = 253, kColorSeguridad = 10, kColorRecorridos = 170,
              kColorIsolux = 50, kColorObjetivo = 151, kColorLeyenda = 255, kColorBalizamiento = 220;
constexpr int kBloquePuntoSeguridad = 433, kBloqueCuadro = 479;

constexpr double kAlturaTexto = 0.05;
constexpr double kBajaEtiqueta = 0.165;
// 180 / pi: the plan keeps its angles in radians, while an INSERT takes degrees.
constexpr double kRadianesAGrados = 57.2957795131;
constexpr size_t kCaracteresLinea = 85;

// Names follow the language in effect. The layer table and the entities both take them from here,
// so the texts must not be reloaded halfway through a drawing.
const std::string& Capa(int id) { return common::TextoPorId(id); }

std::vector<PuntoDXF> Puntos(const common::Lista<common::PuntoElemento>& lista)
{
    std::vector<PuntoDXF> v;
    // One place more than the points, for the one EscribeAreas adds to close an outline.
    v.reserve(static_cast<size_t>(lista.NumElementosLista()) + 1);
    for (const common::PuntoElemento& p : lista)
        v.push_back({p.x, p.y});
    return v;
}

bool HayPuntoTipo(const common::Plano& plano, std::initializer_list<int> tipos)
{
    for (const common::PuntoSeguridad& p : plano.puntosSeguridad)
        for (int t : tipos)
            if (p.tipo == t)
                return true;
    return false;
}

// The result of a content writer that ran out of a list wins over a failed entity.
int Combina(int a, int b) { return a == 2 || b == 2 ? 2 : (a | b); }

} // namespace

// The plan and both grids are kept as plain pointers and not deleted here, so they must outlive
// the export.
ExportacionDXF::ExportacionDXF(const std::filesystem::path& fichero, common::Plano* plano,
                               calculation::Trama* plano1, calculation::Trama* plano2)
    : DXFVelmo(fichero), plano_(plano), plano1_(plano1), plano2_(plano2)
{
}

std::string ExportacionDXF::NombreCapaIsolux(double altura)
{
    // Splits the height into whole units and hundredths for a text that must take two integers:
    // 1.5 gives 150, then 1 and 50. The cast cuts further decimals instead of rounding them.
    const int c = static_cast<int>(altura * 100);
    return plataforma::FormatoC(common::TextoPorId(kCapaIsolux).c_str(), c / 100, c % 100);
}

// Keeps the reference inside a symbol from standing upside down: an angle strictly between 90 and
// 270 degrees, of either sign, gets another half turn. The half turn would point the tilt mark the
// opposite way, so its suffix is swapped in nombre. With gamma 3.0 and a tilt, REF3_ALFAP becomes
// REF3_ALFAN and the angle 6.14. The result is not brought back below a full turn.
double ExportacionDXF::GiroProducto(double gamma, double alfa, std::string& nombre)
{
    const double g = std::fabs(gamma);
    if (!(g > 1.5707963267948966 && g < 4.71238898038469))
        return gamma;
    if (alfa != 0) {
        // The second search must be an else, or it would find the suffix just written and swap it
        // back.
        if (const auto p = nombre.find("_ALFAP"); p != std::string::npos)
            nombre.replace(p, 6, "_ALFAN");
        else if (const auto n = nombre.find("_ALFAN"); n != std::string::npos)
            nombre.replace(n, 6, "_ALFAP");
    }
    return gamma + 3.141592653589793;
}

namespace {

int NumAlturas(const common::Plano& plano)
{
    // A plan without targets has no second height to give and passes -1.
    return calculation::NumeroAlturas(plano.objetivos ? plano.objetivos->alturaPlano2 : -1.0);
}

} // namespace

bool CalculoValidoPlano(const common::Plano* plano, const calculation::Trama* plano1,
                        const calculation::Trama* plano2)
{
    // The pointers are tested first because the rest of the expression dereferences them.
    return plano && plano1 && plano2 && calculation::CalculoValido(*plano1, *plano2, NumAlturas(*plano));
}

calculation::Trama* ExportacionDXF::TramaValida(int p) const
{
    // The validity test also covers a null plan, so it must stay ahead of NumAlturas. The second
    // condition turns away plane 2 when the plan uses a single height.
    if (!CalculoValidoPlano(plano_, plano1_, plano2_) || p > NumAlturas(*plano_))
        return nullptr;
    return p == 1 ? plano1_ : plano2_;
}

int ExportacionDXF::EscribeEntradasCapas()
{
    int f = EscribeCapa(Capa(kCapaAreas), kColorAreas);
    f |= EscribeCapa(Capa(kCapaRef), kColorProductos);
    f |= EscribeCapa(Capa(kCapaProductos), kColorProductos);
    f |= EscribeCapa(Capa(kCapaSeguridad), kColorSeguridad);
    f |= EscribeCapa(Capa(kCapaRecorridos), kColorRecorridos);
    // Only planes with a valid calculation get a layer, under the same name EscribeIsolux uses.
    // The negative colour of the second plane is how DXF marks a layer that is switched off. With
    // both planes the table has ten entries, within the 14 that EscribeTables declares.
    for (int p = 1; p <= 2; ++p)
        if (calculation::Trama* t = TramaValida(p))
            f |= EscribeCapa(NombreCapaIsolux(t->altura), p == 1 ? kColorIsolux : -kColorIsolux);
    f |= EscribeCapa(Capa(kCapaLeyenda), kColorLeyenda);
    f |= EscribeCapa(Capa(kCapaBalizamiento), kColorBalizamiento);
    f |= EscribeCapa(Capa(kCapaEtiquetas), kColorBalizamiento);
    return f ? 1 : 0;
}

int ExportacionDXF::EscribeContenidoEntidades()
{
    // The writers called below use plano_ without testing it.
    if (!plano_)
        return 1;
    // Each kind is written even if an earlier one failed; Combina keeps the 2 of a missing product
    // list above a plain 1.
    int r = EscribeAreas();
    r = Combina(r, EscribeProductos());
    r = Combina(r, EscribeTramos(plano_->id));
    r = Combina(r, EscribeRecorridos());
    r = Combina(r, EscribePuntosSeguridad());
    r = Combina(r, EscribeIsolux());
    r = Combina(r, EscribeLeyenda());
    return r;
}

int ExportacionDXF::EscribeAreas()
{
    int f = 0;
    for (const common::ElementoPlano& e : plano_->elementos) {
        if (e.tipo != common::ElementoArea)
            continue;
        std::vector<PuntoDXF> puntos = Puntos(e.puntos);
        // The polyline header carries no closed flag, so the outline is closed by repeating its
        // first point: a triangle is written with four vertices.
        if (e.cerrado != 0 && !puntos.empty())
            puntos.push_back(puntos.front());
        f |= Polilinea(puntos, 0, Capa(kCapaAreas), kColorAreas);
    }
    return f ? 1 : 0;
}

int ExportacionDXF::EscribeProductos()
{
    int f = 0;
    for (const common::ProductoColocado& c : plano_->productos) {
        std::optional<std::string> nombre = NombreBloqueProducto(c);
        // No name means no product base, which the remaining items would lack too, so the loop
        // ends here.
        if (!nombre)
            return 1;
        // Must be a statement of its own before the insert: it may change the suffix in nombre,
        // and the order in which a call evaluates its arguments is not fixed.
        const double giro = GiroProducto(c.gamma, c.alfa, *nombre);
        const bool baliza = c.tipo == projectdb::Baliza;
        f |= Insercion(c.x, c.y, c.z, 1.0, giro * kRadianesAGrados, *nombre,
                       Capa(baliza ? kCapaBalizamiento : kCapaProductos),
                       baliza ? kColorBalizamiento : kColorProductos);
        // The label goes straight below the item whatever its rotation, on the reference layer; a
        // beacon's label keeps the beacon colour.
        f |= Texto(c.x, c.y - kBajaEtiqueta, kAlturaTexto, c.referencia, Capa(kCapaRef),
                   baliza ? kColorBalizamiento : kColorProductos);
    }
    return f ? 1 : 0;
}

int ExportacionDXF::EscribeTramos(const std::string& idPlano)
{
    int f = 0;
    // The pointer is used only up to the release below. A null list gives 0, as a plan without
    // strips does.
    const std::vector<std::string>* tramos = projectdb::ListaTramosPlano(idPlano);
    if (tramos)
        for (const std::string& t : *tramos)
            f |= EscribeTramo(t) ? 1 : 0;
    projectdb::LiberaListaTramosPlano();
    return f;
}

int ExportacionDXF::EscribeTramo(const std::string& tramo)
{
    projectdb::TModuloDatos* m = projectdb::ModuloDatos();
    // The strip's data all come from the database module, so without it nothing can be drawn.
    if (!m)
        return 1;
    const std::optional<std::string> bloque = NombreBloqueTramo(tramo);
    const std::string referencia = m->NombreRefTramo(tramo).value_or(std::string());
    const std::optional<std::string> etiqueta = m->EtiquetaTramo(tramo);
    const int unidades = m->UnidadesTramo(tramo);
    const int n = m->NumVertices(tramo);
    if (n < 0)
        return 1;
    // A strip with no vertices yet draws nothing and fails only if its block has no name.
    if (n == 0)
        return bloque ? 0 : 1;
    const double z = m->AlturaTramo(tramo);
    std::vector<projectdb::VerticeTramo> v;
    if (m->Polilinea(tramo, v) < 0 || v.empty())
        return 1;
    // A strip without a block still gets its line and labels; it counts as a failure.
    int f = bloque ? 0 : 1;
    std::vector<PuntoDXF> puntos;
    puntos.reserve(v.size());
    for (const auto& p : v)
        puntos.push_back({p.X, p.Y});
    const std::string& capa = Capa(kCapaBalizamiento);
    const std::string& capaEtiquetas = Capa(kCapaEtiquetas);
    f |= Polilinea(puntos, z, capa, kColorBalizamiento);

    // The labels go halfway along the strip by length, not at its middle vertex. With straight
    // segments through (0, 0), (4, 0) and (4, 2) the length is 6, and the point at distance 3 is
    // (3, 0).
    double longitud = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        longitud += projectdb::LongitudSegmento(v, i);
    // A strip with a single vertex keeps that vertex as its middle.
    projectdb::VerticeTramo medio = v.front();
    if (v.size() > 1)
        projectdb::PuntoADistanciaTramo(v, longitud / 2, medio);

    // A strip with no units, or whose block has no name, is drawn without symbols but keeps its
    // line and texts.
    const bool simbolos = unidades != 0 && bloque;
    if (simbolos) {
        f |= Insercion(v.front().X, v.front().Y, z, 1.0, 0, *bloque, capa, kColorBalizamiento);
        f |= Insercion(medio.X, medio.Y, z, 1.0, 0, *bloque, capa, kColorBalizamiento);
    }
    f |= Texto(medio.X, medio.Y - kBajaEtiqueta, kAlturaTexto, referencia, Capa(kCapaRef), kColorBalizamiento);
    // DXFVelmo::Texto does not centre texts on this layer across, so it is done here. A single
    // line is centred by its own length; several all use the full 85 characters, 85 * 0.05 * 0.5 =
    // 2.125 to the left, and so share a left edge. Three lines go 0.4, 0.3 and 0.2 above the
    // middle point, which leaves 0.1 for the quantity.
    if (etiqueta) {
        const std::vector<std::string> lineas = TrozosTexto(*etiqueta, kCaracteresLinea, 3);
        const size_t j = lineas.size();
        for (size_t k = 0; k < j; ++k) {
            const double w = j == 1 ? static_cast<double>(CaracteresUtf8(lineas[k])) : kCaracteresLinea;
            f |= Texto(medio.X - w * kAlturaTexto * 0.5, medio.Y + static_cast<double>(j - k + 1) * 0.1,
                       kAlturaTexto, lineas[k], capaEtiquetas, kColorBalizamiento);
        }
    }
    // Text 1162 is used as a format and must take exactly one integer, in every language.
    const std::string cantidad = plataforma::FormatoC(common::TextoPorId(1162).c_str(), unidades);
    f |= Texto(medio.X - static_cast<double>(CaracteresUtf8(cantidad)) * kAlturaTexto * 0.5, medio.Y + 0.1,
               kAlturaTexto, cantidad, capaEtiquetas, kColorBalizamiento);
    if (simbolos)
        f |= Insercion(v.back().X, v.back().Y, z, 1.0, 0, *bloque, capa, kColorBalizamiento);
    return f ? 1 : 0;
}

int ExportacionDXF::EscribeRecorridos()
{
    const std::string& capa = Capa(kCapaRecorridos);
    for (const common::ElementoPlano& e : plano_->elementos) {
        if (e.tipo != common::ElementoRecorrido)
            continue;
        // A failure here ends the routes at once, while areas and products go on to the next item.
        if (Polilinea(Puntos(e.puntos), 0, capa, kColorRecorridos))
            return 1;
        // The head is an open line through three points; when PuntaFlechaMundo gives none, the
        // route stays without it.
        std::array<common::PuntoElemento, 3> flecha;
        if (common::PuntaFlechaMundo(flecha, &e, 0.2)
            && Polilinea({{flecha[0].x, flecha[0].y}, {flecha[1].x, flecha[1].y}, {flecha[2].x, flecha[2].y}}, 0,
                         capa, kColorRecorridos))
            return 1;
    }
    return 0;
}

int ExportacionDXF::EscribePuntosSeguridad()
{
    for (const common::PuntoSeguridad& p : plano_->puntosSeguridad) {
        // Test points are left out of the drawing. Of the rest, only the electrical panel has its
        // own block; the others share one.
        if (p.tipo == common::PuntoPrueba)
            continue;
        const int bloque = p.tipo == common::PuntoCuadroElectrico ? kBloqueCuadro : kBloquePuntoSeguridad;
        // The insert finds its block by name, so these ids must stay the ones BloquePuntoSeguridad
        // and BloqueCuadroElectrico use.
        if (Insercion(p.x, p.y, p.h, 1.0, 0, common::TextoPorId(bloque), Capa(kCapaSeguridad), kColorSeguridad))
            return 1;
    }
    return 0;
}

int ExportacionDXF::EscribeIsolux()
{
    const std::string* texto = common::ObtenValoresIsolux(plano_);
    const char* c = texto ? texto->c_str() : nullptr;
    const std::vector<double>* niveles = calculation::ValoresIsoluxPlano(c);
    // The plan's own levels are read when its text has not been yet.
    if (!niveles && calculation::LeeValoresIsolux(c) == 0)
        niveles = calculation::ValoresIsoluxPlano(c);
    if (!niveles)
        niveles = &calculation::ValoresIsoluxDefecto();
    // Without targets both are 0, which the tests below take as no target.
    const double objetivos[2] = {plano_->objetivos ? plano_->objetivos->luxPlano : 0.0,
                                 plano_->objetivos ? plano_->objetivos->luxRecorridos : 0.0};
    int f = 0;
    for (int p = 1; p <= 2; ++p) {
        calculation::Trama* t = TramaValida(p);
        if (!t || t->estadistica.luxMax == 0)
            continue;
        const std::string capa = NombreCapaIsolux(t->altura);
        bool escrito[2] = {false, false};
        for (double nivel : *niveles) {
            // The first level that is not above zero ends the list, and any after it are ignored.
            if (!(nivel > 0))
                break;
            bool objetivo = false;
            for (int k = 0; k < 2; ++k)
                if (nivel == objetivos[k]) {
                    // No break here: both targets may equal this level, and each must be marked or
                    // it would be drawn again below.
                    objetivo = true;
                    escrito[k] = true;
                }
            f |= EscribeCurvaIsolux(*t, nivel, capa, objetivo ? kColorObjetivo : kColorIsolux);
        }
        // Adds the targets the list did not hold, once if they are equal. With levels 1 and 5 and
        // targets 1 and 0.5, level 1 is drawn in the target colour, 5 in the ordinary one, and
        // then 0.5 in the target colour.
        for (int k = 0; k < 2; ++k)
            if (objetivos[k] > 0 && !escrito[k] && !(k == 1 && objetivos[1] == objetivos[0]))
                f |= EscribeCurvaIsolux(*t, objetivos[k], capa, kColorObjetivo);
    }
    return f ? 1 : 0;
}

int ExportacionDXF::EscribeCurvaIsolux(calculation::Trama& trama, double nivel, const std::string& capa, int color)
{
    int f = 0;
    const std::string rotulo = plataforma::FormatoC("%.1lf", nivel);
    // A level may have several separate curves: each call hands over another one, until null.
    while (const std::vector<calculation::PuntoXY>* curva = calculation::TrazaIsolux(trama, nivel)) {
        if (curva->empty())
            continue;
        std::vector<PuntoDXF> puntos;
        puntos.reserve(curva->size());
        for (const auto& p : *curva)
            puntos.push_back({p.x, p.y});
        // The curve lies at the height of its plane; its label, written by Texto, stays at z 0.
        f |= Polilinea(puntos, trama.altura, capa, color);
        // Point number k / 2 counted from 1; a single point carries its own label.
        const size_t k = curva->size() / 2;
        const calculation::PuntoXY& q = (*curva)[k == 0 ? 0 : k - 1];
        f |= Texto(q.x, q.y, kAlturaTexto, rotulo, capa, color);
    }
    return f ? 1 : 0;
}

int ExportacionDXF::EscribeLeyenda()
{
    double caja[4];
    common::ExtensionTotal(plano_, caja);
    // x0 is the centre of the symbol column and y the current row. Each row below first lowers y
    // and then draws, so a row that does not apply leaves no gap.
    const double x0 = caja[2] + 2.0;
    double y = caja[3] - 2.0;
    const std::string& capa = Capa(kCapaLeyenda);
    // Texts on the legend layer are not centred, so they start here, clear of the symbol's half
    // width of 0.165.
    const double xTexto = x0 + 0.33 + 0.1;
    int f = Texto(x0, y, 0.2, common::TextoPorId(kCapaLeyenda), capa, kColorLeyenda);
    auto fila = [&](const std::string& texto) { f |= Texto(xTexto, y, 0.1, texto, capa, kColorLeyenda); };
    // The sample line lies on the legend layer but takes the colour of what it explains.
    auto linea = [&](int color, int idTexto) {
        y -= 0.4;
        f |= Polilinea({{x0 - 0.165, y}, {x0 + 0.165, y}}, 0, capa, color);
        fila(common::TextoPorId(idTexto));
    };
    if (plano_->puntosSeguridad.NumElementosLista() > 0) {
        // Both kinds are drawn with the same block and so share one row.
        if (HayPuntoTipo(*plano_, {common::PuntoBIE, common::PuntoExtintor})) {
            y -= 2 * 0.4;
            f |= Insercion(x0, y, 0, 1.0, 0, common::TextoPorId(kBloquePuntoSeguridad), capa, kColorSeguridad);
            fila(MayusculasAZ(common::TextoPorId(409)));
        }
        if (HayPuntoTipo(*plano_, {common::PuntoCuadroElectrico})) {
            y -= 0.4;
            f |= Insercion(x0, y, 0, 1.0, 0, common::TextoPorId(kBloqueCuadro), capa, kColorSeguridad);
            const auto trozos = TrozosTexto(common::TextoPorId(472), 255, 1);
            fila(MayusculasAZ(trozos.empty() ? std::string() : trozos.front()));
        }
    }
    if (common::NumElementosTipo(&plano_->elementos, common::ElementoRecorrido) > 0)
        linea(kColorRecorridos, 1163);
    if (projectdb::NumTramosPlano(plano_->id) > 0)
        linea(kColorBalizamiento, 1161);
    // LeyendaProductos draws before it lowers y, so its first row is opened here. With the title
    // at 10 and every row present, the symbols go at 9.2 and 8.8, the lines at 8.4 and 8.0, and
    // the first product at 7.6.
    y -= 0.4;
    const int r = LeyendaProductos(x0, y);
    return Combina(f ? 1 : 0, r);
}

int ExportacionDXF::LeyendaProductos(double x0, double& y)
{
    std::unique_ptr<projectdb::ListaProductosT> productos = projectdb::ProductosDelPlano(plano_);
    if (!productos)
        return 2;
    const std::string& capa = Capa(kCapaLeyenda);
    int r = 0;
    int n = 0;
    for (const projectdb::Producto& p : *productos) {
        // Counted before unused products are skipped, because the block name holds the position in
        // the whole list: if only the third product is used, its block is REF3, as in
        // EscribeBloquesProductos.
        ++n;
        if (p.Utilizados == 0)
            continue;
        r |= Insercion(x0, y, 0, 1.0, 0, NombreBloqueRef(&p, n), capa, kColorProductos);
        r |= Texto(x0 + 0.33 + 0.1, y, 0.1, p.Referencia, capa, kColorLeyenda);
        // y belongs to the caller and is left at the first free row.
        y -= 0.4;
    }
    return r ? 1 : 0;
}

} // namespace dxf
