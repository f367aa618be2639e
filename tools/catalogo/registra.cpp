// Announces the catalogue installed in a folder in the user's WIN.INI, as the catalogue
// program does at every start, so that Velmo finds it before the catalogue first runs.
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/Programa.h"
#include "catalogue/core/TextosIdioma.h"
#include "plataforma/base/Carpetas.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s CARPETA_DEL_CATALOGO\n", argv[0]);
        return 2;
    }
    const std::filesystem::path carpeta = std::filesystem::absolute(argv[1]);
    plataforma::FijaCarpetaPrograma(carpeta);
    catalogue::FijaRutaPrograma((carpeta / "vuvoriru").string());
    catalogue::CargaIdioma(catalogue::CodigoIdiomaInicial());
    try {
        auto& modulo = catalogue::ProductosMDB();
        const bool bien = modulo.CreaDSNProductos() && modulo.LeeConfiguracion() &&
                          !catalogue::ObtenConfiguracion().Identificacion.empty();
        modulo.DataModuleDestroy();
        if (!bien) {
            std::fprintf(stderr, "%s: no se puede registrar el catálogo de %s\n", argv[0], carpeta.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    std::printf("%s\n", catalogue::ObtenConfiguracion().Identificacion.c_str());
    return 0;
}
