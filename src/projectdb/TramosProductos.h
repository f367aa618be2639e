#pragma once

#include "projectdb/BaseProductos.h"
#include "projectdb/ModuloDatos.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace common {
struct Plano;
}

namespace projectdb {

// The beacon-strip work of the plan windows: the selection of strips, the
// strip whose vertices are being edited, the hit tests and the thin wrappers
// over the strip operations of the program's data module. Program-wide state,
// used from the user-interface thread only.

using Rectangulo = std::array<double, 4>; // xMin, yMax, xMax, yMin
struct PuntoPixel
{
    int32_t x = 0;
    int32_t y = 0;
};

// --- selection (the newest selected strip stands first)
const std::vector<std::string>* ObtenSeleccionTramos();
int NumTramosSeleccionados();
bool TramoSeleccionado(const std::string& tramo);
int CambiaSeleccionTramo(const std::string& tramo);
void NuevaSeleccionTramos();
void LiberaSeleccionTramos();
std::string PrimerTramoSeleccionado();
void SeleccionaTramosRect(const std::string& plano, const Rectangulo& r);
int AmpliaSeleccionTramosRect(const std::string& plano, const Rectangulo& r);
bool TramoDentroRect(const std::string& tramo, const Rectangulo& r);

// --- strip operations (results as the data module gives them)
int NumTramosPlano(const std::string& plano);
const std::vector<std::string>* ListaTramosPlano(const std::string& plano);
void LiberaListaTramosPlano();
int CreaTramo(std::string& idOut, const std::string& plano, const Texto& codRef, const Texto& nombreRef, int tipo,
              int unidades, const Texto& etiqueta, double z);
int DuplicaTramoDePlano(const std::string& tramo, std::string& nuevoId, const std::string& plano);
int BorraTramoDePlano(const std::string& plano, const std::string& tramo);
int BorraTramoSeleccionado(const std::string& plano);
int CambiaProductoTramos(const std::string& plano, const std::vector<std::string>& tramos, const Texto& codRef,
                         const Texto& nombreRef, int unidades);
int FijaAlturaTramos(const std::vector<std::string>& tramos, double z);
int QuitaUltimoVerticeTramo(const std::string& tramo, VerticeTramo& out);
int NumVerticesTramoSeleccionado();
int PrimerVerticeTramo(const std::string& tramo, VerticeTramo& out);
double ObtenAlturaTramo(const std::string& tramo);
Producto* ProductoDeTramo(const std::string& tramo);
int MueveTramosPlano(const std::string& plano, double dx, double dy);
int EscalaTramos(const std::string& plano, double f);
void RectanguloTramos(const std::string& plano, Rectangulo& out);
int AlineaTramosSeleccionados(double valor, char eje);

// --- hit tests and polyline geometry
double DistanciaPuntoPolilinea(PuntoPixel p, const std::vector<PuntoPixel>& vertices);
int BuscaTramoEnPunto(const common::Plano* plano, double x, double y, std::string& out);
double LongitudSegmento(const std::vector<VerticeTramo>& v, size_t i);
int PuntoADistanciaTramo(const std::vector<VerticeTramo>& v, double distancia, VerticeTramo& out);

// --- vertex editing
void EditaTramoSeleccionado();
int CuentaVerticesTramo();
int CargaVerticesTramo();
void LiberaVerticesTramo();
void TerminaEdicionTramo();
std::string ObtenTramoEditado();
int NumVerticesEditados();
const std::vector<VerticeTramo>& VerticesEditados();
const VerticeTramo* SeleccionaVertice(PuntoPixel p);
const VerticeTramo* ObtenVerticeSeleccionado();
bool HayVerticeSeleccionado();
int IndiceVerticeSeleccionado();
bool EsVerticeSeleccionado(double x, double y);
void MueveVerticeSeleccionado(double x, double y);
int AnadeVerticeTramo(double x, double y);
void BorraVerticeSeleccionado();

} // namespace projectdb
