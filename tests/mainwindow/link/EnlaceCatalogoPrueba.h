#pragma once

#include "core/CatalogoPar.h"
#include "core/ParBus.h"
#include "mainwindow/link/ArranqueCatalogo.h"
#include "mainwindow/link/EstadoCatalogo.h"
#include "mainwindow/link/PeticionesCatalogo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"
#include "plataforma/bus/Bus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace mainwindow::enlaceprueba {

constexpr const char* kId = "EUR_X_061001";
constexpr const char* kOtroId = "USD_A_070101";

// The catalogue program is the test peer, started through a script that lies in a folder
// whose name has blanks: a start through a shell line would break on it.
class EnlaceCatalogo : public ::testing::Test {
protected:
    void SetUp() override
    {
        anteriorWindir_ = std::getenv("windir") ? std::optional<std::string>(std::getenv("windir")) : std::nullopt;
        std::filesystem::create_directories(bus_.Carpeta() / "windows");
        setenv("windir", (bus_.Carpeta() / "windows").c_str(), 1);
        PonEsperasCatalogo({10000, 0, 0, 10 * 60 * 1000});
        LimpiaCatalogoActual();
        PonAtenderMensajesCatalogo(1);
        InstalaCargaProductosUsados({});
    }

    void TearDown() override
    {
        ::prueba::MataProgramasDelBus();
        LimpiaCatalogoActual();
        PonEsperasCatalogo({});
        InstalaCargaProductosUsados({});
        if (anteriorWindir_)
            setenv("windir", anteriorWindir_->c_str(), 1);
        else
            unsetenv("windir");
    }

    // Installs catalogue `id` whose program publishes a window titled `titulo`
    // (or exits at once when `titulo` is empty).
    std::filesystem::path Instala(const std::string& id, const std::string& titulo,
                                  const std::vector<std::string>& reglas = {}, int arranqueMs = 0)
    {
        return ::prueba::InstalaCatalogoPar(bus_.Carpeta(), plataforma::FicheroWinIni(), VELMO_BUS_PEER,
                                          {id, titulo, Registro(titulo), reglas, "Catálogo de prueba", 20000, arranqueMs});
    }

    void HazTrabajo(const std::string& id, const std::filesystem::path& programa)
    {
        PonCatalogoActual(id, "EUR", 2, 1, "Catálogo de prueba", programa.string());
    }

    std::string Catalogos() const
    {
        return plataforma::LeeCadenaIni(plataforma::FicheroWinIni(), "ONDIX", "CATALOGOS", "");
    }

    std::filesystem::path Registro(const std::string& titulo) const { return bus_.Carpeta() / (titulo + ".log"); }

    ::prueba::BusPrivado bus_;
    std::optional<std::string> anteriorWindir_;
};

} // namespace mainwindow::enlaceprueba
