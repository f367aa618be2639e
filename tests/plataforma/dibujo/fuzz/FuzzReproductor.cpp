// libFuzzer target: a picture from outside (a catalogue's scheme or polar curve, a report's
// picture) never crashes, hangs or asks for memory out of proportion, whichever way it is
// played: as a metafile where it was drawn, stretched into a rectangle, or as an enhanced one.
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/Reproductor.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Texts need the fonts of a GUI application; none is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam)
{
    const std::string bytes(reinterpret_cast<const char*>(datos), tam);
    QImage imagen(160, 120, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    plataforma::ContextoImagen dc(imagen);
    plataforma::ReproduceMetafichero(dc, plataforma::Metafichero{bytes});
    plataforma::ReproduceMetaficheroEstirado(dc, plataforma::Metafichero{bytes}, {0, 0, 160, 120});
    plataforma::ReproduceMetaficheroMejorado(dc, plataforma::MetaficheroMejorado{bytes}, {0, 0, 160, 120});
    return 0;
}
