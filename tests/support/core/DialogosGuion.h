#pragma once

#include "plataforma/base/Dialogos.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Scripted dialogs for tests: answers are queued beforehand, and everything
// shown is recorded. With no answer queued a message box takes its default
// button and a file or folder dialog is cancelled.
class DialogosGuion : public plataforma::Dialogos {
public:
    struct Mensaje {
        std::string texto;
        std::string titulo;
        unsigned estilo = 0;
        int respuesta = 0;
        unsigned Icono() const { return estilo & plataforma::MB_ICONMASK; }
        unsigned Botones() const { return estilo & plataforma::MB_TYPEMASK; }
    };
    struct Carpeta {
        std::string titulo;
        std::filesystem::path inicial;
    };

    // The next message box answers `id` (a failure when the box has no such button).
    DialogosGuion& Responde(int id);
    // The next file dialog returns `ruta` (nothing: cancelled).
    DialogosGuion& EligeFichero(std::optional<std::filesystem::path> ruta);
    DialogosGuion& EligeCarpeta(std::optional<std::filesystem::path> ruta);
    // The next "choose or create a folder" dialog returns this (nothing: cancelled).
    DialogosGuion& EligeCreaCarpeta(std::optional<plataforma::CarpetaNueva> r);
    // The next print dialog returns this (nothing: cancelled).
    DialogosGuion& EligeImpresora(std::optional<plataforma::PreparacionImpresora> p);

    std::vector<Mensaje> mensajes;
    std::vector<plataforma::PeticionFichero> ficheros;
    std::vector<Carpeta> carpetas;
    std::vector<unsigned> pitidos;
    std::vector<plataforma::PeticionCarpetaNueva> carpetasNuevas;
    std::vector<plataforma::PreparacionImpresora> impresoras; // the set-ups the dialogs started from

    // Scripted answers that no dialog has taken yet.
    size_t Pendientes() const
    {
        return respuestas_.size() + ficherosElegidos_.size() + carpetasElegidas_.size() + carpetasNuevasElegidas_.size() +
               impresorasElegidas_.size();
    }

    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override;
    void Pitido(unsigned tipo) override;
    std::optional<std::filesystem::path> Fichero(const plataforma::PeticionFichero& peticion) override;
    std::optional<std::filesystem::path> Carpeta(std::string_view titulo,
                                                 const std::filesystem::path& inicial) override;
    std::optional<plataforma::CarpetaNueva> EligeCreaCarpeta(const plataforma::PeticionCarpetaNueva& p) override;
    std::optional<plataforma::PreparacionImpresora> Impresora(const plataforma::PreparacionImpresora& inicial) override;

private:
    std::deque<int> respuestas_;
    std::deque<std::optional<std::filesystem::path>> ficherosElegidos_;
    std::deque<std::optional<std::filesystem::path>> carpetasElegidas_;
    std::deque<std::optional<plataforma::CarpetaNueva>> carpetasNuevasElegidas_;
    std::deque<std::optional<plataforma::PreparacionImpresora>> impresorasElegidas_;
};

// Installs a DialogosGuion for the scope of the object and puts back the
// seam that was there before. Unused scripted answers are reported as failures.
class GuionDialogos {
public:
    GuionDialogos();
    ~GuionDialogos();
    GuionDialogos(const GuionDialogos&) = delete;
    GuionDialogos& operator=(const GuionDialogos&) = delete;

    DialogosGuion& operator*() { return *guion_; }
    DialogosGuion* operator->() { return guion_; }

private:
    DialogosGuion* guion_;
    std::unique_ptr<plataforma::Dialogos> anterior_;
};
