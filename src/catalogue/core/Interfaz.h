#pragma once

#include "catalogue/core/Conjunto.h"

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace reports {
class ConfImpresora;
}

namespace catalogue {

using ListaPresupuesto = std::list<LineaPresupuesto>;

// A document window the program keeps in its lists (technical sheets, accessory windows).
class VentanaDocumento
{
public:
    virtual ~VentanaDocumento() = default;
    virtual const std::string& Nombre() const = 0;
    virtual bool Visible() const = 0;
    virtual bool Minimizada() const = 0;
};

// A technical-sheet window.
class VentanaFicha : public VentanaDocumento
{
public:
    virtual void CargaFicha(int codProducto, const std::string& codTipoMaterial, const CodigosAcabado& acabados,
                            const std::vector<ElementoConjunto>& accesorios) = 0;
    // Shown (made visible), set to the normal state when minimized, and brought to the front.
    virtual void Muestra() = 0;
    virtual void Restaura() = 0;
    virtual void AlFrente() = 0;
};

// The exchange row under the linked browser's cursor.
struct FilaEntradaOndix {
    std::string referencia;
    std::string codigos;
};

// What the catalogue core asks of the windows and documents. The program installs the one
// of its windows; tests install a fake.
class InterfazCatalogo
{
public:
    virtual ~InterfazCatalogo() = default;

    // The windows created hidden at start, after the hidden main window: the two browsers,
    // the filter value dialog, the photo and about windows and the budget export window.
    virtual void CreaVentanas() = 0;
    // First timer tick: the linked browser (TEntradaOndix) or the stand-alone one.
    virtual void MuestraEntrada(bool enlazado, bool minimizada) = 0;
    // Velmo_AbreVentanaOndix: application restored, linked browser shown normal and in front.
    virtual void AbreVentanaOndix() = 0;
    virtual void CierraVentanaOndix() = 0;
    virtual bool VentanaOndixVisible() const = 0;
    // The linked browser's exchange query.
    virtual void CierraRefLum() = 0;
    virtual void AbreRefLum() = 0;
    virtual std::optional<FilaEntradaOndix> FilaActualRefLum() const = 0;
    // Closes and reopens the query and locates the row (ignoring case).
    virtual void RelocalizaRefLum(const FilaEntradaOndix& fila) = 0;
    // A minimized browser back to the normal state: the linked one, then the stand-alone one.
    virtual void RestauraEntradas() = 0;
    virtual void TraeAplicacionAlFrente() = 0;

    virtual std::unique_ptr<VentanaFicha> CreaFicha(const std::string& nombre) = 0;

    // The current printer: the set-up given (Velmo's [ONDIX] IMPRESORA, applied with
    // ConfImpresora::Aplica), or the default printer for none, or, where there is none
    // either, the one the user chooses in the print dialog. A set-up that names a PDF
    // file prints to a new file beside it, never over Velmo's. False: nothing to print on.
    virtual bool PonImpresora(const reports::ConfImpresora* conf) = 0;
    // The print dialog from the current printer; false when cancelled.
    virtual bool EligeImpresora() = 0;
    // The print dialog from the set-up given, or the default printer for none; false when
    // cancelled.
    virtual bool EligeImpresoraDesde(const reports::ConfImpresora* conf) = 0;
    virtual void ImprimeFichaTecnica(const DatosFicha& datos, const std::vector<ElementoConjunto>& accesorios) = 0;
    // 0 when the document was written.
    virtual int ExportaFichaTecnicaRTF(const DatosFicha& datos, const std::vector<ElementoConjunto>& accesorios) = 0;
    virtual void ImprimePresupuesto(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                                    const std::string& parametros, int total) = 0;
    // 0 on success; an empty file name writes PROYTMP/PRESUPUESTO.RTF in the temporary folder.
    virtual int ExportaPresupuestoRTF(const ListaPresupuesto& articulos, const ListaPresupuesto& accesorios,
                                      const std::string& parametros, int total, const std::string& fichero) = 0;
    // The budget export window: shown with these texts (FIEBDC-3), or its text export run at once.
    virtual void MuestraExportacion(const std::string& parametros, const std::string& fichero) = 0;
    virtual void ExportaPorReferencias(const std::string& parametros, const std::string& fichero) = 0;
};

void InstalaInterfaz(std::unique_ptr<InterfazCatalogo> interfaz);
// The installed one; throws std::logic_error when none is.
InterfazCatalogo& Interfaz();
bool HayInterfaz();

// The program's sheet and accessory windows, visible or hidden.
std::vector<std::unique_ptr<VentanaFicha>>& FichasAbiertas();
std::vector<std::unique_ptr<VentanaDocumento>>& AccesoriosAbiertos();
// Destroy the windows no longer visible; the others keep their order.
void PurgaFichasCerradas();
void PurgaAccesoriosCerrados();
// On a restore of the application: the browsers come back from minimized unless a sheet
// window is visible and not minimized.
void RestauraVentanasEntrada();

} // namespace catalogue
