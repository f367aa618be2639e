#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace mainwindow {

// What the hidden window asks of the windows above it, installed once they exist
// (tests install fakes). Absent members are skipped.
struct ServiciosVentanaMensajes {
    std::function<void()> actualizaListas = {};         // the main window's plan and product lists
    std::function<void()> recargaProductosPresel = {};  // the preselected-products frames
    std::function<void()> refDescatalogadas = {};       // the discontinued-references dialog, modal
    std::function<void()> vaciaTablaAuxiliar = {};      // the preselected frame's display table
    std::function<std::filesystem::path()> rutaUltimoRTF = {}; // the last RTF report written
};
void InstalaServiciosVentanaMensajes(ServiciosVentanaMensajes servicios);

// The bus endpoint the catalogue program answers to (class "VentanaOndix"), made after
// the main window; it registers the catalogue messages. False when it could not be published.
bool CreaVentanaMensajes();
void DestruyeVentanaMensajes();
bool HayVentanaMensajes();

// The endpoint's handler: Velmo's reaction to each catalogue message.
void ProcVentanaMensajes(unsigned mensaje, const std::string& texto);

} // namespace mainwindow
