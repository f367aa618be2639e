/*
 * Prints sheets laid out on a fixed grid of units. The page creates its printer context on first
 * use and keeps it for measuring, drawing and the job calls. The grid takes that context and turns
 * units into device coordinates, while type sizes come from the printer's resolution. Pictures are
 * loaded apart from drawing, either as a metafile or as a decoded image, with the size a caller
 * needs to place them.
 */
#include "catalogue/documents/HojaImpresion.h"

#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/FotoJpeg.h"
#include "catalogue/documents/ImpresoraCatalogo.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/dibujo/Reproductor.h"
#include "plataforma/impresion/ContextoImpresora.h"
#include "reports/printer/TrabajoFallido.h"

#include <QFile>
#include <QPrinter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace catalogue {

PaginaImpresora::PaginaImpresora() = default;
PaginaImpresora::~PaginaImpresora() = default;

std::string NombreTrabajo(const std::string& documento)
{
    return "Vuvoriru: " + documento;
}

plataforma::ContextoDibujo& PaginaImpresora::Contexto()
{
    if (!dc_)
        dc_ = std::make_unique<plataforma::ContextoImpresora>(ImpresoraCatalogo(), DestinoCatalogo());
    return *dc_;
}

plataforma::Tamano PaginaImpresora::Tamano() const
{
    // Measuring may come before any drawing or job, so the context is created here even though the
    // method is const.
    const_cast<PaginaImpresora*>(this)->Contexto();
    return dc_->AreaImprimible();
}

void AvisaTrabajoFallido(const std::optional<plataforma::FalloImpresion>& fallo)
{
    plataforma::CajaMensaje(reports::TextoTrabajoFallido(fallo), TextoIdioma(1),
                            plataforma::MB_OK | plataforma::MB_ICONEXCLAMATION | plataforma::MB_TOPMOST);
}

bool PaginaImpresora::IniciaTrabajo(const std::string& nombre)
{
    const bool preparado = PreparaTrabajoImpresion();
    // The context is needed even when the preparation failed, since the failure path below aborts
    // through it. One made earlier still has its old destination, hence the new one set next.
    Contexto();
    dc_->PonDestino(DestinoCatalogo());
    if (preparado && dc_->IniciaDocumento(nombre) && dc_->IniciaPagina())
        return true;
    dc_->AbortaDocumento();
    TrabajoImpresionFallido();
    AvisaTrabajoFallido();
    return false;
}

// Needs an earlier successful IniciaTrabajo, as dc_ is used without being created here.
void PaginaImpresora::TerminaTrabajo()
{
    dc_->TerminaPagina();
    if (dc_->TerminaDocumento())
        return;
    TrabajoImpresionFallido();
    AvisaTrabajoFallido(dc_->Fallo());
}

RejillaHoja::RejillaHoja(PaginaImpresion& pagina)
    : dc_(pagina.Contexto())
{
    constexpr double kAncho = 4646, kAlto = 6738, kPuntosPorPulgada = 600;
    const plataforma::Tamano t = pagina.Tamano();
    // The smaller ratio keeps the whole grid inside the printable area without distorting it.
    double escala = std::min(t.ancho / kAncho, t.alto / kAlto);
    // Less than a dot of the printer the grid is made for per unit: the type sizes would take
    // more room than the positions leave them.
    const double reduccion =
        std::min({1.0, t.ancho / dc_.PuntosPorPulgadaX() * kPuntosPorPulgada / kAncho,
                  t.alto / dc_.PuntosPorPulgadaY() * kPuntosPorPulgada / kAlto});
    // The device adjustment shrinks type and positions together, so dividing the scale by the same
    // factor leaves positions where they were. With 2400 by 3600 dots at 600 per inch, both values
    // are about 0.517: the scale becomes 1 and the adjustment 0.517. An empty area gives 0 and
    // skips the division.
    if (reduccion > 0 && reduccion < 1) {
        escala /= reduccion;
        dc_.PonAjusteDispositivo(QTransform::fromScale(reduccion, reduccion) * dc_.AjusteDispositivo());
    }
    sx_ = sy_ = static_cast<float>(escala);
}

void RejillaHoja::Fuente(int puntos, bool negrita, bool subrayado)
{
    plataforma::FuenteLogica f;
    f.nombre = "Times New Roman";
    // Negative means character height rather than cell height; 10 points at 600 dots per inch give
    // -83.
    f.alto = -static_cast<int32_t>(std::lround(puntos * dc_.PuntosPorPulgadaY() / 72.0));
    f.peso = negrita ? 700 : 400;
    f.subrayado = subrayado ? 1 : 0;
    dc_.PonFuente(f);
}

void RejillaHoja::Texto(int32_t x, int32_t y, const std::string& texto)
{
    dc_.EscribeTexto(X(x), Y(y), texto);
}

// Here x is the right edge in grid units. The text width is already in device units, so it is
// subtracted after scaling, and the font must be set beforehand.
void RejillaHoja::TextoDerecha(int32_t x, int32_t y, const std::string& texto)
{
    dc_.EscribeTexto(static_cast<int32_t>(static_cast<float>(x) * sx_ - static_cast<float>(AnchoTexto(texto))), Y(y),
                     texto);
}

void RejillaHoja::FuenteTachada(int puntos)
{
    Fuente(puntos);
    plataforma::FuenteLogica f = dc_.FuenteActual();
    f.tachado = 1;
    dc_.PonFuente(f);
}

void RejillaHoja::Linea(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    dc_.MueveA(X(x1), Y(y1));
    dc_.LineaA(X(x2), Y(y2));
}

// Takes an x already in device units, such as the one XTrasEtiqueta returns; only y is scaled.
void RejillaHoja::TextoEnDispositivo(int32_t xDispositivo, int32_t y, const std::string& texto)
{
    dc_.EscribeTexto(xDispositivo, Y(y), texto);
}

int32_t RejillaHoja::AnchoTexto(const std::string& texto) const
{
    return dc_.MideTexto(texto).ancho;
}

int32_t RejillaHoja::XTrasEtiqueta(int32_t x, const std::string& etiqueta) const
{
    return static_cast<int32_t>(static_cast<float>(x) * sx_ + static_cast<float>(AnchoTexto(etiqueta)) +
                                50.0f * sx_);
}

std::optional<ImagenHoja> CargaImagenHoja(const std::filesystem::path& fichero, TipoImagenHoja tipo)
{
    QFile f(QString::fromStdString(fichero.string()));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray datos = f.readAll();
    std::string extension = fichero.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ImagenHoja r;
    if (tipo == TipoImagenHoja::Metafichero || (tipo == TipoImagenHoja::PorExtension && extension == ".wmf")) {
        const std::string bytes(datos.constData(), static_cast<size_t>(datos.size()));
        const auto marco = plataforma::MarcoMetaficheroWMF(bytes);
        if (!marco)
            return std::nullopt;
        // A frame may run right to left or bottom to top, so only the distance between its edges
        // counts.
        r.ancho = std::abs(marco->marco.derecha - marco->marco.izquierda);
        r.alto = std::abs(marco->marco.abajo - marco->marco.arriba);
        r.metafichero = plataforma::Metafichero{bytes};
    } else {
        // An explicit Jpeg type overrides the file's extension; otherwise the extension without
        // its dot names the format.
        const char* formato = tipo == TipoImagenHoja::Jpeg ? "JPG" : nullptr;
        const QByteArray porExtension = QByteArray::fromStdString(extension.empty() ? "" : extension.substr(1));
        // A JPEG cut short would print its first rows over grey: it is left out as unreadable.
        const bool jpeg = formato || extension == ".jpg" || extension == ".jpeg";
        if (jpeg && !JpegEntero(std::string_view(datos.constData(), static_cast<size_t>(datos.size()))))
            return std::nullopt;
        if (!r.imagen.loadFromData(datos, formato ? formato : porExtension.constData()))
            return std::nullopt;
        r.ancho = r.imagen.width();
        r.alto = r.imagen.height();
    }
    if (r.ancho <= 0)
        return std::nullopt;
    return r;
}

// Fills the rectangle whatever the picture's proportions; a caller that wants them kept works out
// r from ancho and alto.
void DibujaImagenHoja(plataforma::ContextoDibujo& dc, const ImagenHoja& imagen, const plataforma::Rectangulo& r)
{
    if (imagen.metafichero)
        plataforma::ReproduceMetaficheroEstirado(dc, *imagen.metafichero, r);
    else
        dc.EstiraImagen(imagen.imagen, r);
}

} // namespace catalogue
