#pragma once

#include "../core/EntornoCatalogo.h"

#include "catalogue/browse/TEntrada.h"
#include "catalogue/browse/TValorCondicion.h"
#include "catalogue/core/Interfaz.h"

#include <memory>

// The demo catalogue started for a browser: the filters' value dialog at hand, the program's
// end counted instead of quitting, and no sheet or accessories window left open on leaving.
class NavegadorArrancado : public CatalogoArrancado
{
protected:
    void SetUp() override
    {
        CatalogoArrancado::SetUp();
        valor = std::make_unique<catalogue::TValorCondicion>();
        catalogue::FijaValorCondicion(valor.get());
        catalogue::FijaFinPrograma([this] { ++fines; });
    }
    void TearDown() override
    {
        catalogue::AccesoriosAbiertos().clear();
        catalogue::FichasAbiertas().clear();
        catalogue::FijaFinPrograma({});
        catalogue::FijaValorCondicion(nullptr);
        valor.reset();
        CatalogoArrancado::TearDown();
    }

    std::unique_ptr<catalogue::TValorCondicion> valor;
    int fines = 0;
};
