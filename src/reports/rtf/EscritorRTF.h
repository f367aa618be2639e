#pragma once

#include "reports/rtf/FuenteRTF.h"
#include "reports/rtf/RegistrosRTF.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {
class EscrituraAtomica;
class ModuloRecursos;
struct Metafichero;
struct MetaficheroMejorado;
} // namespace plataforma

namespace reports {

// Writes one RTF document front to back, one construct per call, beside the file
// named: Confirma() puts it in place once whole, and without it (a cancel, a failure
// half way) the file named keeps what it held. Texts are
// written as given (they may hold RTF); user and catalogue data go through
// EscapaTextoRTF first. The file holds Windows-1252.
// Measures given to the constructs pass through the virtual operations, which
// do nothing here; RTF gives them their unit.
class EscritorRTF {
public:
    explicit EscritorRTF(const std::filesystem::path& ruta);
    virtual ~EscritorRTF();
    EscritorRTF(const EscritorRTF&) = delete;
    EscritorRTF& operator=(const EscritorRTF&) = delete;

    // 1 without a file, else 0 or the last failure code.
    int Estado() const;
    // Puts the document written under the name given; false, state 2, when a write
    // failed or it cannot be put there, and the file under the name is then as it was.
    // Nothing is written after it.
    bool Confirma();
    // The document's closing brace, then Confirma(): 0, or 2 when it was not put in place.
    int CierraDocumento();

    // Page measures in centimetres.
    double AnchoPapel() const { return anchoPapel_ / 567.0; }
    double AltoPapel() const { return altoPapel_ / 567.0; }
    double MargenIzquierdo() const { return margenIzquierdo_ / 567.0; }
    double MargenDerecho() const { return margenDerecho_ / 567.0; }
    double MargenSuperior() const { return margenSuperior_ / 567.0; }
    double MargenInferior() const { return margenInferior_ / 567.0; }

    int AnadeFuente(std::string_view familia, std::string_view nombre);
    bool EligeFuente(std::string_view nombre);
    // The current font, changed by the callers through its setters; null before EligeFuente.
    FuenteRTF* FuenteActual() { return fuenteActual_ ? &*fuenteActual_ : nullptr; }

    int AnadeColor(uint32_t rojo, uint32_t verde, uint32_t azul);
    int EligeColor(uint32_t rojo, uint32_t verde, uint32_t azul) const;

    int EscribeCabeceraDocumento(double version, std::string_view juegoCaracteres);
    int PonTabulacionDefecto(double valor);
    int PonPagina(double ancho, double alto, double izquierdo, double derecho, double superior,
                  double inferior, double cabecera, double pie, bool bordeConCabecera,
                  bool bordeConPie, int primeraPagina, const BordesRTF& bordes = {});
    int EscribeCabeceraPagina(TextoRTF izquierda, TextoRTF centro, TextoRTF derecha,
                              bool conNumero, std::string_view alineacionNumero,
                              const BordesRTF& bordes = {});
    int EscribePiePagina(TextoRTF izquierda, TextoRTF centro, TextoRTF derecha, bool conNumero,
                         std::string_view alineacionNumero, const BordesRTF& bordes = {});

    int EscribeParrafo(TextoRTF texto, double sangria, double ancho, double antes,
                       double despues, std::string_view alineacion);
    int EscribeParrafoConBordes(TextoRTF texto, double sangria, double ancho, double antes,
                                double despues, std::string_view alineacion,
                                const BordesRTF& bordes);

    int AnadeTabulacion(double posicion, std::string_view alineacion);
    void LimpiaTabulaciones();
    int EscribeLineaTabulada(TextoRTF texto, double antes, double despues);
    int EscribeLineaTabuladaConBordes(TextoRTF texto, double antes, double despues,
                                      const BordesRTF& bordes);

    int AnadeColumna(std::string_view vertical, std::string_view horizontal, double ancho);
    void LimpiaColumnas();
    const std::vector<ColumnaRTF>& Columnas() const { return columnas_; }
    int IniciaTabla(int colorBorde, std::string_view alineacionFila);
    void TerminaTabla();
    int EscribeCelda(int numero, TextoRTF texto);
    int EscribeCeldaCabecera(int numero, TextoRTF texto);

    int TerminaParrafo();
    int SaltoPagina();
    int SaltoSeccion();
    int CierraGrupo();

    // Footnote marks to embed in a later text.
    static std::string NotaPie(std::string_view texto);
    static std::string NotaPieAsterisco(std::string_view texto);

    // Positioned pictures, in centimetres on the page.
    int EscribeMetafichero(const plataforma::ModuloRecursos& modulo, std::string_view recurso,
                           double x1, double x2, double y1, double y2);
    int EscribeMetaficheroHandle(const plataforma::Metafichero& metafichero, double x1, double x2,
                                 double y1, double y2);
    int EscribeMetaficheroMejorado(const plataforma::MetaficheroMejorado& metafichero, double x1,
                                   double x2, double y1, double y2);

    // The catalogue's documents: page set-up without page borders, and positioned shapes
    // holding a picture file or a text box. Measures in the caller's unit, relative to the
    // margins; wrap distances and text margins in the order the names give. Results: 0,
    // 2 a failed write, 5 no memory, 6 a picture that cannot be read or used, 7 no file
    // name or no such file (nothing is written then); the state keeps the last failure.
    int PonPaginaSinBordes(double ancho, double alto, double izquierdo, double derecho,
                           double superior, double inferior, double cabecera, double pie,
                           bool bordeConCabecera, bool bordeConPie, int primeraPagina);
    // Opens a shape, which the caller fills and closes with CierraForma.
    int EscribeForma(double izquierda, double derecha, double arriba, double abajo,
                     double distIzquierda, double distDerecha, double distArriba,
                     double distAbajo, double margenIzquierdo, double margenArriba,
                     double margenDerecho, double margenAbajo, bool linea);
    int CierraForma();
    // A standard or placeable Windows metafile file as the picture of a shape.
    int EscribeImagenWMF(const std::filesystem::path& ruta, double izquierda, double derecha,
                         double arriba, double abajo, double distIzquierda, double distDerecha,
                         double distArriba, double distAbajo, bool linea);
    // A JPEG file as the picture of a shape, scaled to fit it at the file's density.
    int EscribeImagenJPEG(const std::filesystem::path& ruta, double izquierda, double derecha,
                          double arriba, double abajo, double distIzquierda, double distDerecha,
                          double distArriba, double distAbajo, bool linea);
    // A text box in the current font; the text is written as given.
    int EscribeCuadroTexto(double izquierda, double arriba, double derecha, double abajo,
                           double distIzquierda, double distDerecha, double distArriba,
                           double distAbajo, double margenIzquierdo, double margenArriba,
                           double margenDerecho, double margenAbajo, bool linea,
                           std::optional<std::string_view> alineacion, TextoRTF texto);

protected:
    // The unit of the caller's measures; nothing happens here.
    virtual void ConvierteMedida(MedidaRTF& medida, double valor);
    virtual void PreparaPagina(PaginaRTF& pagina, double ancho, double alto, double izquierdo,
                               double derecho, double superior, double inferior, double cabecera,
                               double pie, bool bordeConCabecera, bool bordeConPie,
                               int primeraPagina);
    virtual void PreparaCabecera(CabeceraRTF& cabecera, int tipo, TextoRTF izquierda,
                                 TextoRTF centro, TextoRTF derecha, bool conNumero,
                                 std::string_view alineacionNumero);
    virtual void PreparaParrafo(ParrafoRTF& parrafo, double sangria, double ancho, double antes,
                                double despues, std::string_view alineacion, TextoRTF texto);
    virtual void PreparaBordes(BordesRTF& destino, const BordesRTF& origen);
    virtual int PreparaTabla(TablaRTF* tabla, int colorBorde, std::string_view alineacionFila);
    virtual void LiberaTabla(TablaRTF& tabla);
    virtual void ConvierteMedidaTipo(MedidaRTF& medida, int tipo, double valor);
    virtual void PreparaForma(FormaRTF& forma, double izquierda, double derecha, double arriba,
                              double abajo, double distIzquierda, double distDerecha,
                              double distArriba, double distAbajo, double margenIzquierdo,
                              double margenArriba, double margenDerecho, double margenAbajo,
                              bool linea);

    // Writes one composed construct; 0, or 2 after a failed write (kept in the state).
    int Escribe(std::string_view trozo);
    void PonEstado(int codigo) { estado_ = codigo; }
    std::string PiezaFuente() const;

private:
    int EscribeCabeceraOPie(int tipo, TextoRTF izquierda, TextoRTF centro, TextoRTF derecha,
                            bool conNumero, std::string_view alineacionNumero,
                            const BordesRTF& bordes);
    int EscribeLinea(TextoRTF texto, double antes, double despues, const BordesRTF& bordes);
    int EscribeCeldaTabla(int numero, TextoRTF texto, bool cabecera);
    int EscribeDatosImagen(std::string_view cabecera, std::string_view datos);
    // Bytes already in the document's encoding.
    int EscribeBytes(std::string_view bytes);
    int Salto(std::string_view salto);
    double AnchoTexto() const { return anchoPapel_ - margenDerecho_ - margenIzquierdo_; }
    std::optional<double> MargenSuperiorEscrito() const
    {
        return paginaEscrita_ ? std::optional<double>(margenSuperior_) : std::nullopt;
    }

    std::unique_ptr<plataforma::EscrituraAtomica> fichero_;
    bool conFichero_ = false;
    int estado_ = 0;
    std::vector<FuenteRTF> fuentes_;
    std::vector<ColorRTF> colores_;
    double anchoPapel_ = 11907, altoPapel_ = 16840;
    double margenIzquierdo_ = 1701, margenDerecho_ = 1701;
    double margenSuperior_ = 1417.5, margenInferior_ = 1417.5;
    // A page set-up has been written: picture frames then stand from the sheet's top.
    bool paginaEscrita_ = false;
    std::vector<TabulacionRTF> tabulaciones_;
    std::vector<ColumnaRTF> columnas_;
    std::optional<TablaRTF> tabla_;
    std::optional<FuenteRTF> fuenteActual_;
    // The last construct was a positioned picture or a table row: a break ends a plain
    // paragraph first.
    bool cierraAntesDeSalto_ = false;
};

// Escapes a plain text for an RTF construct: "\\", "{" and "}" get a backslash, a
// character that Windows-1252 cannot hold becomes "\uN?" and a byte that starts no valid
// UTF-8 sequence becomes "?". Every text that comes from the user or the catalogue passes
// here before it reaches the writer.
std::string EscapaTextoRTF(std::string_view utf8);

// Picture data as hexadecimal digits: 17 bytes on the first line, 16 on every further one;
// `desde` is where the data starts in the whole picture, when it goes out in pieces.
std::string HexadecimalRTF(std::string_view datos, size_t desde = 0);

// A measure printed as a whole number of twips: halves round away from zero (850.5 -> 851).
std::string NumeroRTF(double valor);

} // namespace reports
