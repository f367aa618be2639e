/*
 * Stands in for the application's work area in tests: building one registers it with planedit, and
 * destroying it registers null, so two should not overlap. Panel texts and the title stay in
 * public fields for a test to read, while the other calls answer fixed values or do nothing.
 */
#pragma once

#include "planedit/base/AreaTrabajo.h"

#include <array>
#include <string>

// A work area that only keeps what it is told.
class AreaFalsa : public planedit::AreaTrabajo {
public:
    AreaFalsa() { planedit::PonAreaTrabajo(this); }
    ~AreaFalsa() override { planedit::PonAreaTrabajo(nullptr); }

    QWidget* Ventana() override { return nullptr; }
    // at() throws for a panel outside 0 to 5.
    void PonTextoPanel(int panel, const std::string& texto) override { paneles.at(panel) = texto; }
    std::string TextoPanel(int panel) const override { return paneles.at(panel); }
    void LimpiaBarraAyuda() override { paneles = {}; }
    void PonTitulo(const std::string& t) override { titulo = t; }
    uint32_t VerRejilla() const override { return 0; }
    void PonVerRejilla(bool) override {}
    uint32_t VerPlantillaDXF() const override { return 0; }
    void PonVerPlantillaDXF(bool) override {}
    uint8_t VistaActual() const override { return planedit::VistaRecintos; }
    planedit::TFormPaletaControl* PaletaActual() const override { return paleta; }
    planedit::TFormVenEdicion* VentanaActual() const override { return nullptr; }
    void MuestraVenRecintos() override {}
    void MuestraVenProductos() override {}
    void MuestraVenResultados() override {}

    std::array<std::string, 6> paneles;
    std::string titulo;
    // Null unless a test sets it; not freed here.
    planedit::TFormPaletaControl* paleta = nullptr;
};
