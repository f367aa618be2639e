#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"
#include "plataforma/dibujo/Metafichero.h"
#include "plataforma/impresion/SistemaImpresion.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

namespace plataforma {
class ContextoImpresora;
}

namespace catalogue {

// The page a printed document is drawn on: its context, its size in device units and
// its one-page job.
class PaginaImpresion
{
public:
    virtual ~PaginaImpresion() = default;
    virtual plataforma::ContextoDibujo& Contexto() = 0;
    virtual plataforma::Tamano Tamano() const = 0;
    // The job begins under its name ("Vuvoriru: " and what it prints); false when it
    // cannot, which the page has reported.
    virtual bool IniciaTrabajo(const std::string& nombre) = 0;
    // The failure of a job the print system refused or could not write is reported.
    virtual void TerminaTrabajo() = 0;
};

// A job that could not be printed is never dropped without a word, and why when that is known.
void AvisaTrabajoFallido(const std::optional<plataforma::FalloImpresion>& fallo = {});

// The name a print job of the program goes under.
std::string NombreTrabajo(const std::string& documento);

// A page of the program's current printer (a PDF set-up gets a file of its own per job).
class PaginaImpresora : public PaginaImpresion
{
public:
    PaginaImpresora();
    ~PaginaImpresora() override;
    plataforma::ContextoDibujo& Contexto() override;
    plataforma::Tamano Tamano() const override;
    bool IniciaTrabajo(const std::string& nombre) override;
    void TerminaTrabajo() override;

private:
    std::unique_ptr<plataforma::ContextoImpresora> dc_;
};

// The page grid of printed documents: 4646 units across and 6738 down, scaled to the
// page with one single-precision scale across and down (no picture is stretched one way
// more than the other); a point is truncated toward zero on the device. The grid is made
// for an A4 sheet at 600 dots per inch: on a smaller area the page is drawn as on that
// one and reduced, type sizes with the positions. One grid per page.
class RejillaHoja
{
public:
    explicit RejillaHoja(PaginaImpresion& pagina);

    plataforma::ContextoDibujo& Dc() { return dc_; }
    float Sx() const { return sx_; }
    float Sy() const { return sy_; }
    int32_t X(int32_t x) const { return static_cast<int32_t>(static_cast<float>(x) * sx_); }
    int32_t Y(int32_t y) const { return static_cast<int32_t>(static_cast<float>(y) * sy_); }

    // "Times New Roman" at that size in points.
    void Fuente(int puntos, bool negrita = false, bool subrayado = false);
    void Texto(int32_t x, int32_t y, const std::string& texto);
    // Ending at virtual x.
    void TextoDerecha(int32_t x, int32_t y, const std::string& texto);
    // Struck out alone, for discontinued lines.
    void FuenteTachada(int puntos);
    void Linea(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // At a device x, a virtual y.
    void TextoEnDispositivo(int32_t xDispositivo, int32_t y, const std::string& texto);
    // The device x 50 units after a label printed at x (measured with the current font).
    int32_t XTrasEtiqueta(int32_t x, const std::string& etiqueta) const;
    int32_t AnchoTexto(const std::string& texto) const;

private:
    plataforma::ContextoDibujo& dc_;
    float sx_;
    float sy_;
};

// A picture of the product database for a printed page.
struct ImagenHoja {
    std::optional<plataforma::Metafichero> metafichero;
    QImage imagen;
    int ancho = 0; // in the picture's own units
    int alto = 0;
};
enum class TipoImagenHoja { Metafichero, Jpeg, PorExtension };
// None when the file cannot be read as that kind, or its width is 0.
std::optional<ImagenHoja> CargaImagenHoja(const std::filesystem::path& fichero, TipoImagenHoja tipo);
// Stretched into the device rectangle.
void DibujaImagenHoja(plataforma::ContextoDibujo& dc, const ImagenHoja& imagen, const plataforma::Rectangulo& r);

} // namespace catalogue
