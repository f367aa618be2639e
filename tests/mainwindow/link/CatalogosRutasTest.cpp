#include "common/Configuracion.h"
#include "core/CarpetaTemporalTest.h"
#include "mainwindow/link/CatalogoTrabajo.h"
#include "mainwindow/link/Catalogos.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Ini.h"

#include <gtest/gtest.h>

namespace mainwindow {
namespace {

// A catalogue program installed under a folder of any script stays in the list, and the
// list of catalogues in the settings file is not rewritten without it.
TEST(CatalogosRutas, AProgramUnderANonLatinFolderIsKept)
{
    CarpetaTemporalTest raiz;
    VariableEntorno windir{"windir", raiz.Ruta().c_str()};
    plataforma::FijaCarpetaPrograma(raiz / "velmo");
    LiberaVersionCatalogoTrabajo();
    const auto ini = common::FicheroConfiguracion();
    for (const char* carpeta : {"Catálogo", "Каталог", "カタログ"}) {
        SCOPED_TRACE(carpeta);
        const auto programa = raiz.Escribe(std::string(carpeta) + "/vuvoriru", "#!/bin/sh\n");
        std::filesystem::permissions(programa, std::filesystem::perms::owner_all); // a program must be able to run
        plataforma::EscribeCadenaIni(ini, "ONDIX", "PROGCATALOGO_EUR_A_080101", programa.string());
        plataforma::EscribeCadenaIni(ini, "ONDIX", "CATALOGOS", "EUR_A_080101");
        ListaCatalogosInstalados lista = ListaCatalogos();
        ASSERT_FALSE(lista.Vacia());
        EXPECT_EQ(lista.PrimeroLista()->id, "EUR_A_080101");
        EXPECT_EQ(lista.PrimeroLista()->programa, programa.string());
        EXPECT_EQ(plataforma::LeeCadenaIni(ini, "ONDIX", "CATALOGOS", ""), "EUR_A_080101");
    }
    plataforma::FijaCarpetaPrograma({});
}

} // namespace
} // namespace mainwindow
