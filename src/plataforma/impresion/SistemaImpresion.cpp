#include "plataforma/impresion/SistemaImpresion.h"

#include <cups/cups.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace plataforma {

namespace {

// A name may carry an instance ("queue/instance"); the service knows the queue.
std::string Cola(const std::string& impresora)
{
    return impresora.substr(0, impresora.find('/'));
}

// The local print service, asked directly so that a service that is down is told from a
// printer that is gone.
class SistemaCups : public SistemaImpresion {
public:
    EstadoImpresora Consulta(const std::string& impresora) override
    {
        http_t* http = Conecta();
        if (!http)
            return EstadoImpresora::SinServicio;
        cups_dest_t* d = cupsGetNamedDest(http, Cola(impresora).c_str(), nullptr);
        const ipp_status_t estado = cupsLastError();
        httpClose(http);
        if (d) {
            cupsFreeDests(1, d);
            return EstadoImpresora::Disponible;
        }
        return estado == IPP_STATUS_OK || estado == IPP_STATUS_ERROR_NOT_FOUND ? EstadoImpresora::Desaparecida
                                                                                : EstadoImpresora::SinServicio;
    }

    std::string PorDefecto() override
    {
        http_t* http = Conecta();
        if (!http)
            return {};
        std::string nombre;
        if (cups_dest_t* d = cupsGetNamedDest(http, nullptr, nullptr)) {
            nombre = d->name;
            if (d->instance)
                nombre += std::string("/") + d->instance;
            cupsFreeDests(1, d);
        }
        httpClose(http);
        return nombre;
    }

    bool Envia(const TrabajoImpresion& t, std::string& error) override
    {
        http_t* http = Conecta();
        if (!http) {
            error = "print service not answering";
            return false;
        }
        cups_option_t* opciones = nullptr;
        int n = 0;
        n = cupsAddOption("copies", std::to_string(std::max(1, t.copias)).c_str(), n, &opciones);
        n = cupsAddOption("multiple-document-handling",
                          t.intercalar ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
                          n, &opciones);
        n = cupsAddOption("sides",
                          t.duplex == 2   ? "two-sided-long-edge"
                          : t.duplex == 3 ? "two-sided-short-edge"
                                          : "one-sided",
                          n, &opciones);
        if (!t.papel.empty())
            n = cupsAddOption("media", t.papel.c_str(), n, &opciones);
        if (!t.color)
            n = cupsAddOption("print-color-mode", "monochrome", n, &opciones);
        const int id = cupsPrintFile2(http, Cola(t.impresora).c_str(), t.pdf.c_str(), t.titulo.c_str(), n, opciones);
        if (id == 0)
            error = cupsLastErrorString() ? cupsLastErrorString() : "job refused";
        cupsFreeOptions(n, opciones);
        httpClose(http);
        return id != 0;
    }

private:
    static http_t* Conecta()
    {
        return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    }
};

std::unique_ptr<SistemaImpresion>& Instalado()
{
    static std::unique_ptr<SistemaImpresion> s = std::make_unique<SistemaCups>();
    return s;
}

} // namespace

std::unique_ptr<SistemaImpresion> InstalaSistemaImpresion(std::unique_ptr<SistemaImpresion> sistema)
{
    std::swap(Instalado(), sistema);
    return sistema;
}

SistemaImpresion& SistemaImpresionActual()
{
    return *Instalado();
}

} // namespace plataforma
