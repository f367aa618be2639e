#pragma once

#include "catalogue/core/Interfaz.h"
#include "reports/printer/ConfImpresora.h"

#include <string>
#include <vector>

// Records what the core asks of the windows and documents, one line per call.
class InterfazFalsa : public catalogue::InterfazCatalogo
{
public:
    // Keeps a reference to the InterfazFalsa that made it, which must therefore outlive the
    // window, even though the caller of CreaFicha owns the window.
    struct Ficha : catalogue::VentanaFicha {
        Ficha(std::string n, InterfazFalsa& i) : nombre(std::move(n)), interfaz(i) {}
        const std::string& Nombre() const override { return nombre; }
        bool Visible() const override { return visible; }
        bool Minimizada() const override { return minimizada; }
        // With name F, product 2, material M, finishes 1,7,0,10,0,0,0,0 and no accessories the
        // line is "CargaFicha F 2 M (1,7,0,10,0,0,0,0) 0". Accessories are only counted, not
        // listed.
        void CargaFicha(int producto, const std::string& material, const catalogue::CodigosAcabado& acabados,
                        const std::vector<catalogue::ElementoConjunto>& accesorios) override
        {
            std::string s = "CargaFicha " + nombre + " " + std::to_string(producto) + " " + material + " (";
            for (int a : acabados)
                s += std::to_string(a) + ",";
            // Turns the comma left after the last finish into the closing parenthesis, so it
            // counts on at least one finish.
            s.back() = ')';
            s += " " + std::to_string(accesorios.size());
            interfaz.llamadas.push_back(s);
        }
        void Muestra() override
        {
            // Nothing in this class sets it back to false; a test that needs the window hidden
            // again has to write the field.
            visible = true;
            interfaz.llamadas.push_back("Muestra " + nombre);
        }
        void Restaura() override
        {
            // The flag is tested before it is cleared, so a second Restaura in a row leaves no
            // line.
            if (minimizada)
                interfaz.llamadas.push_back("Restaura " + nombre);
            minimizada = false;
        }
        void AlFrente() override { interfaz.llamadas.push_back("AlFrente " + nombre); }

        std::string nombre;
        InterfazFalsa& interfaz;
        bool visible = false;
        bool minimizada = false;
    };

    void CreaVentanas() override { llamadas.push_back("CreaVentanas"); }
    void MuestraEntrada(bool enlazado, bool minimizada) override
    {
        // The std::string around the first literal is what lets the pieces be joined with +.
        // Linked and minimised gives "MuestraEntrada ondix minimizada".
        llamadas.push_back(std::string("MuestraEntrada ") + (enlazado ? "ondix" : "catalogo") + (minimizada ? " minimizada" : ""));
    }
    void AbreVentanaOndix() override
    {
        ondixVisible = true;
        llamadas.push_back("AbreVentanaOndix");
    }
    void CierraVentanaOndix() override
    {
        ondixVisible = false;
        llamadas.push_back("CierraVentanaOndix");
    }
    bool VentanaOndixVisible() const override { return ondixVisible; }
    void CierraRefLum() override { llamadas.push_back("CierraRefLum"); }
    void AbreRefLum() override { llamadas.push_back("AbreRefLum"); }
    std::optional<catalogue::FilaEntradaOndix> FilaActualRefLum() const override { return filaActual; }
    void RelocalizaRefLum(const catalogue::FilaEntradaOndix& f) override
    {
        llamadas.push_back("RelocalizaRefLum " + f.referencia + ";" + f.codigos);
    }
    void RestauraEntradas() override { llamadas.push_back("RestauraEntradas"); }
    void TraeAplicacionAlFrente() override { llamadas.push_back("TraeAplicacionAlFrente"); }
    std::unique_ptr<catalogue::VentanaFicha> CreaFicha(const std::string& nombre) override
    {
        llamadas.push_back("CreaFicha " + nombre);
        return std::make_unique<Ficha>(nombre, *this);
    }
    bool PonImpresora(const reports::ConfImpresora* conf) override
    {
        // A null configuration and one without a device both give "(defecto)". The pointer is
        // tested first, so null is never dereferenced.
        llamadas.push_back("PonImpresora " + (conf && conf->Dispositivo() ? *conf->Dispositivo() : std::string("(defecto)")));
        return true;
    }
    bool EligeImpresora() override
    {
        // Recorded before answering, so a call that returns false is in the list as well.
        llamadas.push_back("EligeImpresora");
        return eligeImpresora;
    }
    bool EligeImpresoraDesde(const reports::ConfImpresora* conf) override
    {
        llamadas.push_back("EligeImpresoraDesde " +
                           (conf && conf->Dispositivo() ? *conf->Dispositivo() : std::string("(defecto)")));
        return eligeImpresora;
    }
    void ImprimeFichaTecnica(const catalogue::DatosFicha& d, const std::vector<catalogue::ElementoConjunto>& a) override
    {
        llamadas.push_back("ImprimeFichaTecnica " + std::to_string(d.CodProducto) + " " + std::to_string(a.size()));
    }
    int ExportaFichaTecnicaRTF(const catalogue::DatosFicha& d, const std::vector<catalogue::ElementoConjunto>& a) override
    {
        llamadas.push_back("ExportaFichaTecnicaRTF " + std::to_string(d.CodProducto) + " " + std::to_string(a.size()));
        return resultadoRTF;
    }
    void ImprimePresupuesto(const catalogue::ListaPresupuesto& art, const catalogue::ListaPresupuesto& acc,
                            const std::string& parametros, int total) override
    {
        llamadas.push_back("ImprimePresupuesto " + Lineas(art, acc) + " " + parametros + " " + std::to_string(total));
    }
    int ExportaPresupuestoRTF(const catalogue::ListaPresupuesto& art, const catalogue::ListaPresupuesto& acc,
                              const std::string& parametros, int total, const std::string& fichero) override
    {
        llamadas.push_back("ExportaPresupuestoRTF " + Lineas(art, acc) + " " + parametros + " " + std::to_string(total) +
                           " [" + fichero + "]");
        // Runs after the line is recorded and before the result is read, so the hook can see this
        // export in llamadas and still change resultadoRTF. It is tested first because calling an
        // empty std::function throws.
        if (alExportar)
            alExportar();
        return resultadoRTF;
    }
    void MuestraExportacion(const std::string& parametros, const std::string& fichero) override
    {
        llamadas.push_back("MuestraExportacion " + parametros + " [" + fichero + "]");
    }
    void ExportaPorReferencias(const std::string& parametros, const std::string& fichero) override
    {
        llamadas.push_back("ExportaPorReferencias " + parametros + " [" + fichero + "]");
    }

    // The bar is written even when a list is empty: four NV-100-1 and three QX-10 give
    // "NV-100-1x4;|QX-10x3;", and two empty lists give "|".
    static std::string Lineas(const catalogue::ListaPresupuesto& art, const catalogue::ListaPresupuesto& acc)
    {
        std::string s;
        for (const auto& l : art)
            s += l.Clave + "x" + std::to_string(l.Cantidad) + ";";
        s += "|";
        for (const auto& l : acc)
            s += l.Clave + "x" + std::to_string(l.Cantidad) + ";";
        return s;
    }

    std::vector<std::string> llamadas;
    bool ondixVisible = false;
    std::optional<catalogue::FilaEntradaOndix> filaActual;
    int resultadoRTF = 0;
    bool eligeImpresora = true;
    std::function<void()> alExportar;
};
