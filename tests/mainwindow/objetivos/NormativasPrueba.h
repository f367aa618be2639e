#pragma once

#include "common/DatosGenerales.h"
#include "common/FicherosObjetivos.h"
#include "common/Textos.h"

#include "core/CarpetaTemporalTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace mainwindow {

// The set files in a folder of the test and a set list of the given names; "CTE" is the set
// for new projects.
class NormativasPrueba : public ::testing::Test {
protected:
    void PonNormativas(std::initializer_list<const char*> nombres)
    {
        common::RestableceTextos();
        common::PonFicheroNormativas(dir / "LSTNORM_V3.DEF");
        common::PonFicheroObjetivos(dir / "OBJET.DEF");
        datos = common::ObtenDatosGenerales();
        datos->normativas = std::make_unique<common::Lista<common::Objetivos>>();
        for (const char* n : nombres) {
            auto o = std::make_unique<common::Objetivos>(common::ObjetivosIniciales());
            o->nombre = n;
            ASSERT_EQ(common::InsertaNormativa(datos->normativas.get(), std::move(o)), 0);
        }
        datos->objetivos = std::make_unique<common::Objetivos>(common::ObjetivosIniciales());
        datos->objetivos->nombre = "CTE";
    }
    void TearDown() override
    {
        datos->normativas.reset();
        datos->objetivos.reset();
    }

    CarpetaTemporalTest dir;
    common::DatosGenerales* datos = nullptr;
};

} // namespace mainwindow
