/*
 * Declares the object that main installs before running the catalogue and removes once it returns.
 * Constructing it makes no window: the pointers stay empty until CreaVentanas fills them, and from
 * then on this object owns the windows until it is destroyed.
 */
#pragma once

#include "catalogue/browse/TEntrada.h"
#include "catalogue/browse/TEntradaOndix.h"
#include "catalogue/browse/TValorCondicion.h"
#include "catalogue/core/Interfaz.h"
#include "catalogue/documents/AcercaDe.h"
#include "catalogue/documents/Exportacion.h"
#include "catalogue/documents/Foto.h"
#include "plataforma/bus/Bus.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

// The program's side of the catalogue core's window interface: the two browsers, the value
// dialog, the sheet windows and the documents.
class VentanasVuvoriru : public catalogue::InterfazCatalogo
{
public:
    VentanasVuvoriru();
    ~VentanasVuvoriru() override;

    void CreaVentanas() override;
    void MuestraEntrada(bool enlazado, bool minimizada) override;
    void AbreVentanaOndix() override;
    void CierraVentanaOndix() override;
    bool VentanaOndixVisible() const override;
    void CierraRefLum() override;
    void AbreRefLum() override;
    std::optional<catalogue::FilaEntradaOndix> FilaActualRefLum() const override;
    void RelocalizaRefLum(const catalogue::FilaEntradaOndix& fila) override;
    void RestauraEntradas() override;
    void TraeAplicacionAlFrente() override;
    // The caller owns the returned sheet; no pointer to it is kept here.
    std::unique_ptr<catalogue::VentanaFicha> CreaFicha(const std::string& nombre) override;
    bool PonImpresora(const reports::ConfImpresora* conf) override;
    bool EligeImpresora() override;
    bool EligeImpresoraDesde(const reports::ConfImpresora* conf) override;
    void ImprimeFichaTecnica(const catalogue::DatosFicha& datos,
                             const std::vector<catalogue::ElementoConjunto>& accesorios) override;
    int ExportaFichaTecnicaRTF(const catalogue::DatosFicha& datos,
                               const std::vector<catalogue::ElementoConjunto>& accesorios) override;
    void ImprimePresupuesto(const catalogue::ListaPresupuesto& articulos, const catalogue::ListaPresupuesto& accesorios,
                            const std::string& parametros, int total) override;
    int ExportaPresupuestoRTF(const catalogue::ListaPresupuesto& articulos,
                              const catalogue::ListaPresupuesto& accesorios, const std::string& parametros, int total,
                              const std::string& fichero) override;
    void MuestraExportacion(const std::string& parametros, const std::string& fichero) override;
    // Unlike MuestraExportacion, this starts the export directly instead of going through the
    // export window's Muestra.
    void ExportaPorReferencias(const std::string& parametros, const std::string& fichero) override;

    // Both accessors return null before CreaVentanas. The windows stay owned by this object, so
    // callers must not delete them.
    catalogue::TFoto* Foto() const { return foto_.get(); }
    catalogue::TfrmAcercaDe* AcercaDe() const { return acercaDe_.get(); }

private:
    // The browsers are given plain pointers to each other, so neither should be replaced or
    // released alone without renewing that link.
    std::unique_ptr<catalogue::TEntradaCatalogo> entradaCatalogo_;
    std::unique_ptr<catalogue::TEntradaOndix> entradaOndix_;
    // Also lent as a plain pointer through FijaValorCondicion; replacing this dialog means setting
    // that pointer again.
    std::unique_ptr<catalogue::TValorCondicion> valorCondicion_;
    std::unique_ptr<catalogue::TFoto> foto_;
    std::unique_ptr<catalogue::TfrmAcercaDe> acercaDe_;
    std::unique_ptr<catalogue::TfrmExportacion> exportacion_;
};
