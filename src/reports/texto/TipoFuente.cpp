/*
 * Keeps a logical font description and lends it to a drawing context, saving the font it replaces
 * so that release can put it back. The weight, italic and underline setters change the description
 * and, while it is selected, swap it out and in again. The context is kept by address and must
 * outlive the selection, because the destructor still writes to it.
 */
#include "reports/texto/TipoFuente.h"

namespace reports {

namespace {

std::string Cara(std::string_view nombre)
{
    // The face name field holds 31 characters and a terminator.
    return std::string(nombre.substr(0, 31));
}

} // namespace

TipoFuente::TipoFuente(std::string_view nombre, int32_t alto, int32_t ancho)
{
    PonValoresDefecto();
    lf_.alto = alto;
    lf_.ancho = ancho;
    lf_.calidad = 2;
    lf_.nombre = Cara(nombre);
}

TipoFuente::TipoFuente(std::string_view nombre)
{
    PonValoresDefecto();
    lf_.nombre = Cara(nombre);
}

TipoFuente::~TipoFuente()
{
    if (seleccionada_)
        Libera();
}

void TipoFuente::PonValoresDefecto()
{
    lf_ = plataforma::FuenteLogica{};
    lf_.peso = 400;
    lf_.pasoYFamilia = 18; // variable pitch, roman family
    lf_.nombre = "Times New Roman";
}

void TipoFuente::Selecciona(plataforma::ContextoDibujo& dc)
{
    // Without this release, a second selection would save this object's own font in anterior_ and
    // lose the one that was there before.
    if (seleccionada_)
        Libera();
    anterior_ = dc.PonFuente(lf_);
    dc_ = &dc;
    seleccionada_ = true;
}

void TipoFuente::Libera()
{
    if (!seleccionada_ || !dc_)
        return;
    dc_->PonFuente(anterior_);
    seleccionada_ = false;
}

void TipoFuente::Reselecciona()
{
    if (seleccionada_ && dc_) {
        plataforma::ContextoDibujo& dc = *dc_;
        Libera();
        Selecciona(dc);
    }
}

void TipoFuente::PonPeso(int32_t peso)
{
    // A negative weight becomes a huge unsigned value, so -1 and 1000 both give 900, while 700
    // stays.
    lf_.peso = static_cast<uint32_t>(peso) > 900u ? 900 : peso;
    Reselecciona();
}

void TipoFuente::PonCursiva(uint8_t cursiva)
{
    lf_.cursiva = cursiva;
    Reselecciona();
}

void TipoFuente::PonSubrayado(uint8_t subrayado)
{
    lf_.subrayado = subrayado;
    Reselecciona();
}

void TipoFuente::PonColores(plataforma::Color texto, plataforma::Color fondo, int32_t modoFondo)
{
    if (!dc_)
        return;
    if (texto != plataforma::ColorNinguno)
        dc_->PonColorTexto(texto);
    if (fondo != plataforma::ColorNinguno)
        dc_->PonColorFondo(fondo);
    if (modoFondo != -1)
        dc_->PonModoFondo(modoFondo);
}

} // namespace reports
