/*
 * The constructor works in steps that lean on the ones before: environment variables, generated
 * files, program folder, country source, language, database. A step that fails sets error rather
 * than throwing, so error must be empty before Db() is used. The destructor closes the database
 * first and clears the program folder last.
 */
#pragma once

#include "GeneradorCatalogo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"

#include <string>

// The demo catalogue generated into `carpeta`/prog, in Spanish, with its product database
// open and scripted dialogs; all put back on leaving. `error` tells what failed, if anything.
class CatalogoAbierto
{
public:
    explicit CatalogoAbierto(const std::filesystem::path& carpeta)
        : windir_("windir", carpeta.c_str()), temp_("TEMP", carpeta.c_str())
    {
        // Returning here still completes the object, so the destructor runs its full teardown even
        // though no database was opened.
        if (!catalogo::GeneraCatalogo(carpeta / "prog", catalogo::MercadoPorDefecto())) {
            error = "no demo catalogue";
            return;
        }
        plataforma::FijaCarpetaPrograma(carpeta / "prog");
        catalogue::FijaFuentePais([] { return std::optional<std::string>("34"); });
        catalogue::CargaIdioma("ES");
        if (!catalogue::ProductosMDB().DataModuleCreate())
            error = "the product database did not open";
    }
    ~CatalogoAbierto()
    {
        catalogue::ProductosMDB().CierraBaseRefLum();
        catalogue::ProductosMDB().DataModuleDestroy();
        catalogue::ObtenConfiguracion() = {};
        catalogue::FijaFuentePais({});
        plataforma::FijaCarpetaPrograma({});
    }
    CatalogoAbierto(const CatalogoAbierto&) = delete;
    CatalogoAbierto& operator=(const CatalogoAbierto&) = delete;

    static plataforma::BaseDatos& Db() { return catalogue::ProductosMDB().dbProductos(); }

    std::string error;
    GuionDialogos dialogos;

private:
    // As members these are set before the constructor body and destroyed after the destructor
    // body, so they cover the database's opening and closing.
    VariableEntorno windir_;
    VariableEntorno temp_;
};
