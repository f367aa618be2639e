#pragma once

#include "plataforma/dibujo/Grabador.h"
#include "plataforma/dibujo/Metafichero.h"

#include <optional>

namespace plataforma {

// Records the drawing as an enhanced metafile on a 96-dots-per-inch reference device.
class GrabadorEMF : public Grabador {
public:
    // The picture's frame in hundredths of a millimetre; without one, the bounds of
    // what was drawn.
    explicit GrabadorEMF(std::optional<MarcoMetafichero> marco = std::nullopt);

    MetaficheroMejorado Termina();
    // Grows the frame to hold everything drawn so far: a reader clips the picture to its
    // frame, and would cut off what was drawn outside it.
    void AmpliaMarcoALoDibujado();

    int PonModoMapeo(int modo) override;
    Punto PonOrigenVentana(int32_t x, int32_t y) override;
    Tamano PonExtensionVentana(int32_t ancho, int32_t alto) override;
    Punto PonOrigenVista(int32_t x, int32_t y) override;
    Tamano PonExtensionVista(int32_t ancho, int32_t alto) override;
    int Guarda() override;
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
    void QuitaRecorte() override;

private:
    void Registro(uint32_t tipo, const BytesLE& parametros);
    void Registro(uint32_t tipo, std::initializer_list<int32_t> parametros);
    void Puntos(uint32_t tipo, const std::vector<Punto>& puntos);
    MarcoMetafichero MarcoDibujado() const;

    std::optional<MarcoMetafichero> marco_;
    BytesLE registros_;
    uint32_t numeroRegistros_ = 0;
};

} // namespace plataforma
