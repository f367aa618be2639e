/*
 * Recorder that writes drawing calls, as they come, into a 16-bit metafile held in memory: the
 * constructor starts the header, the overrides append records, and Termina closes the stream, so
 * it must be called last.
 */
#pragma once

#include "plataforma/dibujo/Grabador.h"
#include "plataforma/dibujo/Metafichero.h"

namespace plataforma {

// Records the drawing as a Windows metafile (16-bit coordinates, texts in Windows-1252).
class GrabadorWMF : public Grabador {
public:
    GrabadorWMF();

    // The finished metafile; the recorder is not used afterwards.
    Metafichero Termina();

    int PonModoMapeo(int modo) override;
    Punto PonOrigenVentana(int32_t x, int32_t y) override;
    Tamano PonExtensionVentana(int32_t ancho, int32_t alto) override;
    Punto PonOrigenVista(int32_t x, int32_t y) override;
    Tamano PonExtensionVista(int32_t ancho, int32_t alto) override;
    int Guarda() override;
    // A positive level names a saved state and a negative one counts back from the current; the
    // default undoes the last Guarda.
    bool Restaura(int nivel = -1) override;
    int PonRop2(int rop) override;
    Color PonColorTexto(Color c) override;
    Color PonColorFondo(Color c) override;
    int PonModoFondo(int modo) override;
    unsigned PonAlineacionTexto(unsigned alineacion) override;
    int PonRellenoPoligono(int modo) override;

    void MueveA(int32_t x, int32_t y) override;
    void LineaA(int32_t x, int32_t y) override;
    void Polilinea(const std::vector<Punto>& puntos) override;
    void Poligono(const std::vector<Punto>& puntos) override;
    void DibujaRectangulo(const Rectangulo& r) override;
    void Elipse(const Rectangulo& r) override;
    void Arco(const Rectangulo& r, Punto inicio, Punto fin) override;
    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override;

protected:
    void CreaObjeto(const Objeto& o, uint32_t indice) override;
    void SeleccionaObjeto(uint32_t indice) override;
    void RecorteRectangulo(const Rectangulo& r) override;

private:
    // One record: its function and its 16-bit parameters.
    void Registro(uint16_t funcion, const BytesLE& parametros);
    // For parameters that take one 16-bit word each; colours and texts need the form above.
    void Registro(uint16_t funcion, std::initializer_list<int32_t> parametros);
    void Puntos(uint16_t funcion, const std::vector<Punto>& puntos);

    // Header first, then the records in drawing order; Termina fills in the header on a copy.
    BytesLE datos_;
    // Longest record in words, for the header; it starts at 3, the size of the closing record.
    uint32_t mayorRegistro_ = 3;
};

} // namespace plataforma
