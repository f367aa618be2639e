#include "plataforma/impresion/SistemaImpresion.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace plataforma {

namespace {

// A name may carry an instance ("queue/instance"); the service knows the queue.
std::string Cola(const std::string& impresora)
{
    return impresora.substr(0, impresora.find('/'));
}

// The print system's library, loaded the first time something is printed or asked about:
// linked at start it brings some thirty libraries (TLS, Kerberos, service discovery) into
// every start of the programs. Only the few functions used here are taken from it.
class LibreriaCups {
public:
    static const LibreriaCups* Carga()
    {
        static const LibreriaCups l;
        return l.lib_ ? &l : nullptr;
    }

    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsPrintFile2) cupsPrintFile2 = nullptr;

private:
    LibreriaCups()
    {
        void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        bool todas = true;
        auto toma = [&](auto& funcion, const char* nombre) {
            funcion = reinterpret_cast<std::remove_reference_t<decltype(funcion)>>(dlsym(lib, nombre));
            todas = todas && funcion;
        };
        toma(httpConnect2, "httpConnect2");
        toma(httpClose, "httpClose");
        toma(cupsServer, "cupsServer");
        toma(ippPort, "ippPort");
        toma(cupsEncryption, "cupsEncryption");
        toma(cupsGetNamedDest, "cupsGetNamedDest");
        toma(cupsFreeDests, "cupsFreeDests");
        toma(cupsLastError, "cupsLastError");
        toma(cupsLastErrorString, "cupsLastErrorString");
        toma(cupsAddOption, "cupsAddOption");
        toma(cupsFreeOptions, "cupsFreeOptions");
        toma(cupsPrintFile2, "cupsPrintFile2");
        // Kept loaded for the rest of the run, as a linked library would be.
        if (todas)
            lib_ = lib;
        else
            dlclose(lib);
    }

    void* lib_ = nullptr;
};

// A connection to the local print service, closed when it goes; none without the
// print system's library.
class Conexion {
public:
    Conexion()
        : c_(LibreriaCups::Carga())
        , http_(c_ ? c_->httpConnect2(c_->cupsServer(), c_->ippPort(), nullptr, AF_UNSPEC, c_->cupsEncryption(),
                                      1, 5000, nullptr)
                   : nullptr)
    {
    }
    ~Conexion()
    {
        if (http_)
            c_->httpClose(http_);
    }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    explicit operator bool() const { return http_ != nullptr; }
    const LibreriaCups& Cups() const { return *c_; }
    http_t* Http() const { return http_; }

private:
    const LibreriaCups* c_;
    http_t* http_;
};

// The local print service, asked directly so that a service that is down is told from a
// printer that is gone. Without its library there is no service to ask.
class SistemaCups : public SistemaImpresion {
public:
    EstadoImpresora Consulta(const std::string& impresora) override
    {
        const Conexion cx;
        if (!cx)
            return EstadoImpresora::SinServicio;
        // No name: a service that answers has no such printer.
        const std::string cola = Cola(impresora);
        if (cola.empty())
            return EstadoImpresora::Desaparecida;
        const LibreriaCups& c = cx.Cups();
        cups_dest_t* d = c.cupsGetNamedDest(cx.Http(), cola.c_str(), nullptr);
        const ipp_status_t estado = c.cupsLastError();
        if (d) {
            c.cupsFreeDests(1, d);
            return EstadoImpresora::Disponible;
        }
        return estado == IPP_STATUS_OK || estado == IPP_STATUS_ERROR_NOT_FOUND ? EstadoImpresora::Desaparecida
                                                                                : EstadoImpresora::SinServicio;
    }

    std::string PorDefecto() override
    {
        const Conexion cx;
        if (!cx)
            return {};
        const LibreriaCups& c = cx.Cups();
        std::string nombre;
        if (cups_dest_t* d = c.cupsGetNamedDest(cx.Http(), nullptr, nullptr)) {
            nombre = d->name;
            if (d->instance)
                nombre += std::string("/") + d->instance;
            c.cupsFreeDests(1, d);
        }
        return nombre;
    }

    bool Envia(const TrabajoImpresion& t, FalloImpresion& fallo) override
    {
        const Conexion cx;
        if (!cx) {
            fallo = {FalloImpresion::Causa::SinServicio, {}};
            return false;
        }
        const LibreriaCups& c = cx.Cups();
        cups_option_t* opciones = nullptr;
        int n = 0;
        n = c.cupsAddOption("copies", std::to_string(std::max(1, t.copias)).c_str(), n, &opciones);
        n = c.cupsAddOption("multiple-document-handling",
                            t.intercalar ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
                            n, &opciones);
        n = c.cupsAddOption("sides",
                            t.duplex == 2   ? "two-sided-long-edge"
                            : t.duplex == 3 ? "two-sided-short-edge"
                                            : "one-sided",
                            n, &opciones);
        if (!t.papel.empty())
            n = c.cupsAddOption("media", t.papel.c_str(), n, &opciones);
        if (!t.color)
            n = c.cupsAddOption("print-color-mode", "monochrome", n, &opciones);
        const int id = c.cupsPrintFile2(cx.Http(), Cola(t.impresora).c_str(), t.pdf.c_str(), t.titulo.c_str(), n,
                                        opciones);
        if (id == 0) {
            const char* motivo = c.cupsLastErrorString();
            fallo = motivo && *motivo ? FalloImpresion{FalloImpresion::Causa::Motivo, motivo}
                                      : FalloImpresion{FalloImpresion::Causa::Rechazado, {}};
        }
        c.cupsFreeOptions(n, opciones);
        return id != 0;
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
