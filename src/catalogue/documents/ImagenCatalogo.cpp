/*
 * Turns picture and value fields of the product database into something a document can show.
 * RutaImagenCatalogo builds the path on disk, and CargaImagenCatalogo reads the whole file found
 * there and chooses the decoder from its bytes first, its extension second. The functions share no
 * state, and a failed open, decode or playback comes back as an empty optional.
 */
#include "catalogue/documents/ImagenCatalogo.h"

#include "catalogue/core/Programa.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Resolutor.h"
#include "plataforma/bd/Valor.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"

#include <QFile>

#include <algorithm>

namespace catalogue {

std::filesystem::path RutaImagenCatalogo(const plataforma::Valor& path, const plataforma::Valor& fichero)
{
    return plataforma::RutaExistenteOIgual(
        CarpetaPrograma() / plataforma::RutaDesdeWindows(path.ComoTexto() + fichero.ComoTexto()));
}

std::string TextoCampo(const plataforma::Valor& v)
{
    // Only real values need number formatting; other values, integers included, use the field's
    // own text.
    if (v.EsReal())
        return common::NumeroComoTexto(v.ComoReal(), common::SeparadoresSistema());
    return v.ComoTexto();
}

std::optional<QImage> CargaImagenCatalogo(const std::filesystem::path& fichero, int anchoMetafichero)
{
    QFile f(QString::fromStdString(fichero.string()));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray datos = f.readAll();
    const std::string_view bytes(datos.constData(), static_cast<size_t>(datos.size()));
    if (plataforma::EsMetafichero(bytes)) {
        const auto marco = plataforma::MarcoMetaficheroWMF(bytes);
        if (!marco)
            return std::nullopt;
        const auto& m = marco->marco;
        const int ancho = std::max(1, std::abs(m.derecha - m.izquierda));
        const int alto = std::max(1, std::abs(m.abajo - m.arriba));
        // The height follows the frame's proportions: at 400 across, a 2000 by 1000 frame gives
        // 200, while a 10 by 5000 one would give 200000 and is held to 1600. The product is taken
        // as long long so that it cannot overflow an int.
        const int w = std::max(1, anchoMetafichero);
        // A frame from outside may be a line wide and thousands tall: the picture is never
        // taller than four times its width, which no real scheme or curve comes near.
        const int h = static_cast<int>(std::clamp(static_cast<long long>(w) * alto / ancho, 1LL, 4LL * w));
        QImage imagen(w, h, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        {
            // The inner block destroys the drawing context before the image is returned.
            plataforma::ContextoImagen dc(imagen);
            if (!plataforma::ReproduceMetaficheroEstirado(dc, plataforma::Metafichero{std::string(bytes)},
                                                          {0, 0, w, h}))
                return std::nullopt;
        }
        return imagen;
    }
    // The extension without its dot, in lower case, is the format name given to Qt: ".JPG" becomes
    // "jpg".
    const QByteArray formato = QString::fromStdString(fichero.extension().string()).mid(1).toLower().toLatin1();
    QImage imagen;
    if (!imagen.loadFromData(datos, formato.constData()))
        return std::nullopt;
    return imagen;
}

} // namespace catalogue
