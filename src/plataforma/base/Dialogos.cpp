/*
 * Keeps the one installed Dialogos object and sends message boxes and beeps to it. Until a program
 * installs its own, a version without interface answers at once, taking the default button worked
 * out from the style bits.
 */
#include "plataforma/base/Dialogos.h"

#include <cstdio>

namespace plataforma {

namespace {

// Without a user interface: the message goes to the standard error and the
// default answer is taken, so nothing waits for a user who is not there.
class DialogosSinInterfaz : public Dialogos {
public:
    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override
    {
        // The views need not end in NUL, so their lengths are passed as precisions.
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(titulo.size()), titulo.data(),
                     static_cast<int>(texto.size()), texto.data());
        return RespuestaPorDefecto(estilo);
    }
    void Pitido(unsigned) override {}
    std::optional<std::filesystem::path> Fichero(const PeticionFichero&) override { return std::nullopt; }
    std::optional<std::filesystem::path> Carpeta(std::string_view, const std::filesystem::path&) override
    {
        return std::nullopt;
    }
};

std::unique_ptr<Dialogos>& Instalados()
{
    static std::unique_ptr<Dialogos> d = std::make_unique<DialogosSinInterfaz>();
    return d;
}

} // namespace

std::vector<int> BotonesDeEstilo(unsigned estilo)
{
    switch (estilo & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int RespuestaPorDefecto(unsigned estilo)
{
    const std::vector<int> botones = BotonesDeEstilo(estilo);
    // The default button's bits become an index from 0: MB_YESNO | MB_DEFBUTTON2 is 0x104, which
    // gives 1 and so IDNO. MB_OKCANCEL with MB_DEFBUTTON3 gives 2, past its two buttons, and falls
    // back to IDOK.
    const size_t n = (estilo & MB_DEFMASK) >> 8;
    return n < botones.size() ? botones[n] : botones.front();
}

std::vector<FiltroFichero> FiltrosDesdeWindows(std::string_view filtro)
{
    std::vector<FiltroFichero> r;
    if (filtro.empty())
        return r;
    const char sep = filtro.back();
    std::vector<std::string> partes;
    size_t i = 0;
    while (i < filtro.size()) {
        // "RTF|*.rtf|" splits into "RTF" and "*.rtf"; the closing separator leaves i at the end,
        // so no empty part follows.
        const size_t fin = filtro.find(sep, i);
        const size_t hasta = fin == std::string_view::npos ? filtro.size() : fin;
        partes.emplace_back(filtro.substr(i, hasta - i));
        i = hasta + 1;
    }
    // An empty part ends the list, as a double NUL did.
    for (size_t k = 0; k < partes.size() && !partes[k].empty(); k += 2) {
        const bool conPatron = k + 1 < partes.size() && !partes[k + 1].empty();
        r.push_back({partes[k], conPatron ? partes[k + 1] : partes[k]});
        if (!conPatron)
            break;
    }
    return r;
}

std::unique_ptr<Dialogos> InstalaDialogos(std::unique_ptr<Dialogos> dialogos)
{
    // Null is replaced before the swap, so the holder is never empty and DialogosActuales can
    // dereference it unchecked.
    if (!dialogos)
        dialogos = std::make_unique<DialogosSinInterfaz>();
    // After the swap `dialogos` holds the previous object; the caller owns it and may install it
    // again later, while dropping it ends any reference got from DialogosActuales.
    std::swap(Instalados(), dialogos);
    return dialogos;
}

Dialogos& DialogosActuales()
{
    return *Instalados();
}

int CajaMensaje(std::string_view texto, std::string_view titulo, unsigned estilo)
{
    return DialogosActuales().Mensaje(texto, titulo, estilo);
}

void Pitido(unsigned tipo)
{
    DialogosActuales().Pitido(tipo);
}

} // namespace plataforma
