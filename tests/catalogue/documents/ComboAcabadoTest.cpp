/*
 * Fills a finish combo three times for one product of the generated catalogue and checks
 * visibility, contents, selection and the message shown. The test has no fixture, so its body both
 * prepares the shared catalogue state and resets it at the end.
 */
#include "GeneradorCatalogo.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Pais.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ComboAcabado.h"
#include "core/CarpetaTemporalTest.h"
#include "core/DialogosGuion.h"
#include "plataforma/base/Carpetas.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

TEST(ComboAcabado, TheRefusedWantedFinishGivesWayToTheDefaultAndAnUnusedPositionStaysHidden)
{
    CarpetaTemporalTest dir;
    VariableEntorno windir("windir", dir.Ruta().c_str());
    ASSERT_TRUE(catalogo::GeneraCatalogo(dir / "prog", catalogo::MercadoPorDefecto()));
    plataforma::FijaCarpetaPrograma(dir / "prog");
    FijaFuentePais([] { return std::optional<std::string>("34"); });
    CargaIdioma("ES");
    GuionDialogos dialogos;
    ASSERT_TRUE(ProductosMDB().DataModuleCreate());
    const int stanza = ProductosMDB().dbProductos().Escalar("SELECT CodProducto FROM Productos WHERE Referencia = 'ST-160-1'").ComoEntero();

    QWidget padre;
    auto* etiqueta = new QLabel(&padre);
    auto* combo = new QComboBox(&padre);
    // Hidden explicitly, so padre.show() does not reveal them and the isHidden checks below depend
    // on CargaComboAcabado alone.
    etiqueta->hide();
    combo->hide();
    padre.show();
    CargaComboAcabado(etiqueta, combo, stanza, 1, 0, 0);
    EXPECT_TRUE(etiqueta->isHidden());
    EXPECT_TRUE(combo->isHidden());

    // Finish 2 is asked for with 1 as the fallback. Since 2 is not offered for this product, the
    // selection lands on finish 1, Blanco, and one message is raised; the earlier call with zeros
    // raised none.
    CargaComboAcabado(etiqueta, combo, stanza, 1, 2, 1);
    EXPECT_FALSE(etiqueta->isHidden());
    EXPECT_FALSE(combo->isHidden());
    EXPECT_EQ(etiqueta->text(), "Color");
    EXPECT_EQ(combo->count(), 3); // Blanco, Gris, Plata: black is refused for the product
    EXPECT_EQ(combo->currentText(), "Blanco");
    EXPECT_EQ(combo->currentData().toInt(), 1);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].titulo, TextoIdioma(149));

    // Filled again, the combo holds the list once, ordered by name.
    CargaComboAcabado(etiqueta, combo, stanza, 1, 3, 1);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "Blanco");
    EXPECT_EQ(combo->currentText(), "Gris");

    ProductosMDB().DataModuleDestroy();
    ObtenConfiguracion() = {};
    FijaFuentePais({});
    plataforma::FijaCarpetaPrograma({});
}

} // namespace
