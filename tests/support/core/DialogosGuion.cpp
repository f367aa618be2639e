/*
 * Answers dialogs from queues filled beforehand and records each request for the test to inspect.
 * Every kind of dialog has its own queue, consumed in the order it was filled, so answers for one
 * kind never reach another. A scope object installs the script as the active dialogs, and on
 * leaving reports unused answers and restores the previous ones.
 */
#include "core/DialogosGuion.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plataforma;

namespace {

// The next scripted choice, or none (the dialog cancelled) once the script has run out.
template <class T>
std::optional<T> Siguiente(std::deque<std::optional<T>>& elegidos)
{
    // The caller cannot tell an exhausted script from a scripted cancel: both give an empty value.
    if (elegidos.empty())
        return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    auto r = std::move(elegidos.front());
    elegidos.pop_front();
    return r;
}

} // namespace

// Returning the object lets a test chain answers, queued in the order they are written.
DialogosGuion& DialogosGuion::Responde(int id)
{
    respuestas_.push_back(id);
    return *this;
}

DialogosGuion& DialogosGuion::EligeFichero(std::optional<std::filesystem::path> ruta)
{
    ficherosElegidos_.push_back(std::move(ruta));
    return *this;
}

DialogosGuion& DialogosGuion::EligeCarpeta(std::optional<std::filesystem::path> ruta)
{
    carpetasElegidas_.push_back(std::move(ruta));
    return *this;
}

DialogosGuion& DialogosGuion::EligeCreaCarpeta(std::optional<CarpetaNueva> r)
{
    carpetasNuevasElegidas_.push_back(std::move(r));
    return *this;
}

std::optional<CarpetaNueva> DialogosGuion::EligeCreaCarpeta(const PeticionCarpetaNueva& p)
{
    // The request is recorded before an answer is taken, so a cancelled dialog leaves a trace too.
    carpetasNuevas.push_back(p);
    return Siguiente(carpetasNuevasElegidas_);
}

DialogosGuion& DialogosGuion::EligeImpresora(std::optional<PreparacionImpresora> p)
{
    impresorasElegidas_.push_back(std::move(p));
    return *this;
}

std::optional<PreparacionImpresora> DialogosGuion::Impresora(const PreparacionImpresora& inicial)
{
    impresoras.push_back(inicial);
    return Siguiente(impresorasElegidas_);
}

int DialogosGuion::Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo)
{
    // Without a scripted answer the default button for the style stands.
    int r = RespuestaPorDefecto(estilo);
    if (!respuestas_.empty()) {
        r = respuestas_.front();
        respuestas_.pop_front();
        const auto botones = BotonesDeEstilo(estilo);
        // An answer the box does not offer fails the test but is still returned, so the code under
        // test carries on with it.
        if (std::find(botones.begin(), botones.end(), r) == botones.end())
            ADD_FAILURE() << "scripted answer " << r << " is not a button of the box \"" << texto
                          << "\" (style 0x" << std::hex << estilo << ")";
    }
    // Text and title are copied, as the views need not outlive the call; the record also keeps the
    // answer given.
    mensajes.push_back({std::string(texto), std::string(titulo), estilo, r});
    return r;
}

void DialogosGuion::Pitido(unsigned tipo)
{
    pitidos.push_back(tipo);
}

std::optional<std::filesystem::path> DialogosGuion::Fichero(const PeticionFichero& peticion)
{
    ficheros.push_back(peticion);
    return Siguiente(ficherosElegidos_);
}

std::optional<std::filesystem::path> DialogosGuion::Carpeta(std::string_view titulo,
                                                            const std::filesystem::path& inicial)
{
    carpetas.push_back({std::string(titulo), inicial});
    return Siguiente(carpetasElegidas_);
}

GuionDialogos::GuionDialogos()
{
    auto guion = std::make_unique<DialogosGuion>();
    // The plain pointer is taken before ownership passes to the installed seam, and stays usable
    // while the script is installed.
    guion_ = guion.get();
    anterior_ = InstalaDialogos(std::move(guion));
}

GuionDialogos::~GuionDialogos()
{
    // Pending answers are counted first: restoring the earlier dialogs hands back the script,
    // which is destroyed at once, leaving `guion_` dangling.
    if (guion_->Pendientes() != 0)
        ADD_FAILURE() << guion_->Pendientes() << " scripted dialog answer(s) never used";
    InstalaDialogos(std::move(anterior_));
}
