#include "CatalogoDemo.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "catalogue/documents/ModeloFicha.h"
#include "common/FormatoNumero.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using namespace catalogue;

namespace {

// A window's sheet controls, hidden as at design time, and its model.
struct VentanaPrueba {
    explicit VentanaPrueba(VarianteFicha variante)
    {
        // Hiding the eight pairs first means that a combo found visible later was shown by the
        // model.
        for (int i = 0; i < 8; ++i) {
            c.lblAcabado[i] = new QLabel(&padre);
            c.cbAcabado[i] = new QComboBox(&padre);
            c.lblAcabado[i]->hide();
            c.cbAcabado[i]->hide();
        }
        c.edReferencia = new QLineEdit(&padre);
        c.lblFlujoEmerg = new QLabel(&padre);
        c.edFlujoEmerg = new QLineEdit(&padre);
        c.lblFlujoPRed = new QLabel(&padre);
        c.edFlujoPRed = new QLineEdit(&padre);
        c.iCPolar = new QLabel(&padre);
        c.pFotometria = new QWidget(&padre);
        c.lblCPolares = new QLabel(&padre);
        c.sgTarifa = new QTableWidget(1, 2, &padre);
        // The controls must exist by now, because the model receives the filled structure here.
        modelo = std::make_unique<ModeloFicha>(variante, c);
        // The callback keeps a pointer to this window; the QWidget member prevents copying, so
        // that pointer cannot end up referring to another object.
        modelo->TrasCambioAcabado = [this](bool aceptado, bool flujo, bool curva) {
            cambios.push_back({aceptado, flujo, curva});
        };
        padre.show();
    }
    // The ASSERT leaves only this helper, so a test goes on after a failed load, with the failure
    // recorded. Codes left at 0 in deseados ask for nothing, and the product's defaults are taken
    // there.
    void Carga(int codProducto, const CodigosAcabado& deseados = {})
    {
        ArticuloFicha a;
        ASSERT_TRUE(LeeArticuloFicha(codProducto, a));
        modelo->CargaAcabados(a, deseados);
    }
    // The user picks a finish by name in the combo of a position (0-based).
    void Elige(int posicion, const QString& acabado)
    {
        QComboBox* cb = c.cbAcabado[posicion];
        const int k = cb->findText(acabado);
        ASSERT_GE(k, 0) << acabado.toStdString();
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is sent by hand. The index goes first so that the combo already shows the new
        // finish when the model reacts.
        cb->setCurrentIndex(k);
        emit cb->activated(k);
    }
    // A table cell has no item until one is set, so call this only after the model has written a
    // price.
    QString Precio() const { return c.sgTarifa->item(0, 1)->text(); }
    QImage Curva() const { return c.iCPolar->pixmap().toImage(); }

    // The three flags are those TrasCambioAcabado passes, in the same order.
    struct Cambio {
        bool aceptado, flujo, curva;
    };
    // Parent of the controls, which it deletes. Being declared before modelo, it is destroyed
    // after it, so the model never outlives its widgets.
    QWidget padre;
    ControlesFicha c;
    std::unique_ptr<ModeloFicha> modelo;
    std::vector<Cambio> cambios;
};

// Formats with the configured price format and the system's separators, so the comparisons do not
// depend on the machine's locale.
QString Importe(double v)
{
    return QString::fromStdString(
        common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, v, common::SeparadoresSistema()));
}

class ModeloFichaTest : public CatalogoDemo
{
};

TEST_F(ModeloFichaTest, FinishPositionsIdentifiersAndThePriceRuleOfDifferingFinishes)
{
    // Product 1: white (with a surcharge on that default), one hour, 230 V.
    VentanaPrueba v(VarianteFicha::Ficha);
    v.Carga(1);
    const std::string ref = Db().Escalar("SELECT Referencia FROM Productos WHERE CodProducto = 1").ComoTexto();
    const double precio = Db().Escalar("SELECT Precio FROM Productos WHERE CodProducto = 1").ComoReal();
    for (int i : {0, 1, 3})
        EXPECT_FALSE(v.c.cbAcabado[i]->isHidden()) << i;
    for (int i : {2, 4, 5, 6, 7})
        EXPECT_TRUE(v.c.cbAcabado[i]->isHidden()) << i;
    EXPECT_EQ(v.c.lblAcabado[0]->text(), "Color");
    EXPECT_EQ(v.modelo->Acabados(), (CodigosAcabado{1, 7, 0, 10, 0, 0, 0, 0}));

    v.Elige(0, "Gris");
    EXPECT_EQ(v.c.edReferencia->text().toStdString(), ref + " (G, 1H, 230)");
    // Only Gris differs from its default, so the total is the base price plus its surcharge of 2.
    // The sum is done in float, as the model's price is.
    EXPECT_EQ(v.Precio(), Importe(static_cast<float>(precio) + 2.0f));
    EXPECT_FLOAT_EQ(v.modelo->Precio(), static_cast<float>(precio) + 2.0f);

    // Plata has no identifier: no empty entry is left.
    v.Elige(0, "Plata");
    // Plata is left out together with its comma, giving "(1H, 230)" and not "(, 1H, 230)".
    EXPECT_EQ(v.c.edReferencia->text().toStdString(), ref + " (1H, 230)");

    // The default again adds nothing, though it has a surcharge row; the rule of every
    // finish adds it.
    v.Elige(0, "Blanco");
    EXPECT_EQ(v.Precio(), Importe(static_cast<float>(precio)));
    float todos = 0;
    // The same finishes give two prices: the sheet shows the base price, while this function also
    // charges the 1.25 of the default white.
    ASSERT_TRUE(CalculaPrecioConAcabados(1, v.modelo->Acabados(), todos));
    EXPECT_FLOAT_EQ(todos, static_cast<float>(precio) + 1.25f);

    // A choice made by the program is no change of the user.
    const size_t cambios = v.cambios.size();
    // The combo now reads Gris, but without activated the model keeps code 1: its finishes come
    // from its own record, not from what the combos show.
    v.c.cbAcabado[0]->setCurrentIndex(v.c.cbAcabado[0]->findText("Gris"));
    EXPECT_EQ(v.cambios.size(), cambios);
    EXPECT_EQ(v.modelo->Acabados()[0], 1);
}

TEST_F(ModeloFichaTest, PositionsThreeAndSevenWithAnEmptyIdentifier)
{
    VentanaPrueba v(VarianteFicha::Ficha);
    const int cod = Codigo("NV-37");
    v.Carga(cod, {0, 0, 6, 0, 0, 0, 0, 0}); // Transparente: empty identifier
    // Position 3 takes the 6 asked for, and position 7, where 0 was asked, gets its default 12.
    EXPECT_EQ(v.modelo->Acabados(), (CodigosAcabado{0, 0, 6, 0, 0, 0, 12, 0}));
    v.modelo->PonReferenciaConAcabados();
    EXPECT_EQ(v.c.edReferencia->text(), "NV-37 (M)");
    // Here the reference is rewritten by the choice itself, without a call to
    // PonReferenciaConAcabados.
    v.Elige(6, "Brillo");
    EXPECT_EQ(v.c.edReferencia->text(), "NV-37 (BR)");
    v.Elige(2, "Opal");
    // Identifiers follow the order of the positions, not that of the choices: Opal was picked last
    // but stands first.
    EXPECT_EQ(v.c.edReferencia->text(), "NV-37 (O, BR)");
    EXPECT_EQ(v.modelo->Datos().CodAcabado, (CodigosAcabado{0, 0, 5, 0, 0, 0, 13, 0}));
}

TEST_F(ModeloFichaTest, TwoMatchingFluxRowsHideTheFlux)
{
    VentanaPrueba v(VarianteFicha::Ficha);
    v.Carga(Codigo("NV-DOBLE"));
    // Text put in beforehand shows that the field is emptied as well as hidden.
    v.c.edFlujoEmerg->setText("123");
    EXPECT_FALSE(v.modelo->CalculaFlujo());
    EXPECT_TRUE(v.c.edFlujoEmerg->isHidden());
    EXPECT_TRUE(v.c.lblFlujoEmerg->isHidden());
    EXPECT_TRUE(v.c.edFlujoEmerg->text().isEmpty());
    EXPECT_EQ(v.modelo->Datos().FlujoEmerg, 0.0f);

    // Another colour: the specific row no longer matches, one row is left.
    v.Elige(0, "Gris");
    // Calling back() on an empty vector is undefined, so the test must stop here if no change was
    // reported.
    ASSERT_FALSE(v.cambios.empty());
    EXPECT_TRUE(v.cambios.back().flujo);
    EXPECT_FALSE(v.c.edFlujoEmerg->isHidden());
    EXPECT_GT(v.modelo->Datos().FlujoEmerg, 0.0f);
}

TEST_F(ModeloFichaTest, ARefusedCombinationPutsThePreviousFinishBack)
{
    VentanaPrueba v(VarianteFicha::Ficha);
    v.Carga(1);
    v.Elige(0, "Negro");
    const QString referencia = v.c.edReferencia->text();
    const QString precio = v.Precio();
    v.Elige(1, "3 horas");
    // A refused choice is reported too, with aceptado false, so both picks are counted.
    ASSERT_EQ(v.cambios.size(), 2u);
    EXPECT_FALSE(v.cambios.back().aceptado);
    // The combo, the stored code, the reference and the price must all return to the state after
    // Negro; a partial return would leave the sheet describing a combination that was refused.
    EXPECT_EQ(v.c.cbAcabado[1]->currentText(), "1 hora");
    EXPECT_EQ(v.modelo->Acabados()[1], 7);
    EXPECT_EQ(v.c.edReferencia->text(), referencia);
    EXPECT_EQ(v.Precio(), precio);
    ASSERT_EQ(dialogos->mensajes.size(), 1u);
    EXPECT_EQ(dialogos->mensajes[0].titulo, TextoIdioma(147));
    // The message names the two finishes in conflict and leaves out the third visible position.
    EXPECT_EQ(dialogos->mensajes[0].texto, "'Negro' '3 horas'  " + TextoIdioma(148));
    EXPECT_EQ(dialogos->mensajes[0].Icono(), 0u);
}

TEST_F(ModeloFichaTest, TheAccessoryRuleScalesTheArticlesFluxAndLeavesAnArticleWithoutFluxAlone)
{
    VentanaPrueba v(VarianteFicha::Accesorio);
    v.Carga(Codigo("QX-10"));
    v.c.edFlujoEmerg->setText("sin tocar");
    // With both article fluxes at 0 there is nothing to scale: the calculation reports false and
    // the field keeps its text, where the Ficha variant would hide it.
    v.modelo->PonArticuloBase(0, 0, 1);
    EXPECT_FALSE(v.modelo->CalculaFlujo());
    EXPECT_EQ(v.c.edFlujoEmerg->text(), "sin tocar");
    v.Elige(0, "Blanco");
    ASSERT_EQ(v.cambios.size(), 1u);
    EXPECT_FALSE(v.cambios[0].flujo);
    EXPECT_FALSE(v.cambios[0].curva);
    EXPECT_TRUE(v.c.iCPolar->pixmap().isNull());

    v.modelo->PonArticuloBase(1000, 2000, 1);
    EXPECT_TRUE(v.modelo->CalculaFlujo());
    const auto sep = common::SeparadoresSistema();
    // The fields show the scaled fluxes, 0.85 x 1000 = 850 and 0.85 x 2000 = 1700.
    EXPECT_EQ(v.c.edFlujoEmerg->text().toStdString(), common::NumeroComoTexto(0.85f * 1000, sep));
    EXPECT_EQ(v.c.edFlujoPRed->text().toStdString(), common::NumeroComoTexto(0.85f * 2000, sep));
    // The sheet record carries the article's own fluxes.
    EXPECT_EQ(v.modelo->Datos().FlujoEmerg, 1000.0f);
    EXPECT_EQ(v.modelo->Datos().CodFotometria, 1);
}

TEST_F(ModeloFichaTest, ThePanelShowsTheMainsCurveInPlaceOfTheEmergencyOne)
{
    // Looks for a product with a polar file for its mains curve and one of three given emergency
    // curves. Without an ORDER BY it may be whichever row comes first, so the checks below rely on
    // no particular product.
    const int cod = static_cast<int>(
        Db().Escalar("SELECT a.CodProducto FROM AcabadosDistribucion a JOIN DistribucionesFotometricas d "
                     "ON a.CodFotometriaConRed = d.CodFotometria JOIN DistribucionesFotometricas e "
                     "ON a.CodFotometria = e.CodFotometria WHERE d.FicheroPolar IS NOT NULL "
                     "AND e.CodFotometria IN (2, 3, 15) LIMIT 1")
            .ComoEntero());
    ASSERT_GT(cod, 0);
    // The polar picture of the product's curve kept in that column of its finish.
    const auto curva = [&](const std::string& columna) {
        const plataforma::Resultado r = Db().Consulta(
            "SELECT d.PathPolar, d.FicheroPolar FROM AcabadosDistribucion a JOIN DistribucionesFotometricas d "
            "ON a." + columna + " = d.CodFotometria WHERE a.CodProducto = ?",
            {cod});
        return CargaImagenCatalogo(RutaImagenCatalogo(r.Campo("PathPolar"), r.Campo("FicheroPolar")));
    };
    const auto red = curva("CodFotometriaConRed");
    ASSERT_TRUE(red);
    // Emergency curves of that kind are drawn otherwise than the mains one.
    const auto emergencia = curva("CodFotometria");
    ASSERT_TRUE(emergencia);
    // If both pictures were equal, the comparisons below could not tell which curve a variant had
    // drawn.
    ASSERT_NE(*emergencia, *red);

    VentanaPrueba panel(VarianteFicha::Panel);
    panel.Carga(cod);
    EXPECT_TRUE(panel.modelo->CargaDistribucion());
    EXPECT_FALSE(panel.c.pFotometria->isHidden());
    // The pixmap may hold another pixel format, and QImage counts images of different formats as
    // unequal, so the expected picture is converted first.
    EXPECT_EQ(panel.Curva(), red->convertToFormat(panel.Curva().format()));

    VentanaPrueba ficha(VarianteFicha::Ficha);
    ficha.Carga(cod);
    EXPECT_TRUE(ficha.modelo->CargaDistribucion());
    EXPECT_EQ(ficha.Curva(), emergencia->convertToFormat(ficha.Curva().format()));
    // The record names the emergency distribution.
    EXPECT_EQ(ficha.modelo->Datos().CodFotometria,
              Db().Escalar("SELECT CodFotometria FROM AcabadosDistribucion WHERE CodProducto = ?", {cod}).ComoEntero());
}

// Without finishes (every default 0) and with a flux row whose emergency flux is 0.
class ModeloFichaSinAcabados : public CatalogoDemo
{
protected:
    ModeloFichaSinAcabados()
        : CatalogoDemo([](plataforma::BaseDatos& db) {
              // Position 2 gets NULL and the others 0, so both ways of storing no default are
              // covered.
              db.Ejecuta("UPDATE Productos SET CodAcabado1Defecto = 0, CodAcabado2Defecto = NULL, "
                         "CodAcabado3Defecto = 0, CodAcabado4Defecto = 0, CodAcabado5Defecto = 0, "
                         "CodAcabado6Defecto = 0, CodAcabado7Defecto = 0, CodAcabado8Defecto = 0 "
                         "WHERE Referencia = 'NV-FUERA'");
              db.Ejecuta("UPDATE AcabadosFlujo SET Flujo = 0, FlujoConRed = 0 WHERE CodProducto = "
                         "(SELECT CodProducto FROM Productos WHERE Referencia = 'NV-37')");
          })
    {
    }
};

TEST_F(ModeloFichaSinAcabados, NoPositionNoIdentifierNoSurchargeAndEveryRowMatches)
{
    VentanaPrueba v(VarianteFicha::Ficha);
    const int cod = Codigo("NV-FUERA");
    // Finishes 2 and 8 are asked for in positions the product does not have; they are ignored, and
    // the record ends with eight zeros.
    v.Carga(cod, {2, 8, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(v.c.cbAcabado[i]->isHidden()) << i;
    v.modelo->PonReferenciaConAcabados();
    // With no identifiers the parentheses are left out too.
    EXPECT_EQ(v.c.edReferencia->text(), "NV-FUERA");
    v.modelo->CalculaPrecio();
    EXPECT_EQ(v.Precio(), Importe(static_cast<float>(
                              Db().Escalar("SELECT Precio FROM Productos WHERE CodProducto = ?", {cod}).ComoReal())));
    // Three autonomy rows, none held back by a finish: more than one row, no flux.
    EXPECT_FALSE(v.modelo->CalculaFlujo());
    EXPECT_TRUE(v.modelo->CompruebaCombinacionAcabados());
    EXPECT_EQ(v.modelo->Datos().CodAcabado, CodigosAcabado{});
}

TEST_F(ModeloFichaSinAcabados, AZeroFluxHidesItInTheWindowButThePanelCountsTheRow)
{
    const int cod = Codigo("NV-37");
    VentanaPrueba ficha(VarianteFicha::Ficha);
    ficha.Carga(cod);
    EXPECT_FALSE(ficha.modelo->CalculaFlujo());
    EXPECT_TRUE(ficha.c.edFlujoEmerg->isHidden());
    VentanaPrueba panel(VarianteFicha::Panel);
    panel.Carga(cod);
    // The return value and the visibility differ here: the panel reports that a flux row was
    // found, yet hides the field because its value is 0.
    EXPECT_TRUE(panel.modelo->CalculaFlujo());
    EXPECT_TRUE(panel.c.edFlujoEmerg->isHidden());
}

// A product database without the table of finish surcharges.
class ModeloFichaSinRecargos : public CatalogoDemo
{
protected:
    ModeloFichaSinRecargos() : CatalogoDemo([](plataforma::BaseDatos& db) { db.Ejecuta("DROP TABLE AcabadosAlteraPrecio"); }) {}
};

TEST_F(ModeloFichaSinRecargos, AFinishChangeReportsTheDatabaseErrorAndTheWindowGoesOn)
{
    for (VarianteFicha variante : {VarianteFicha::Ficha, VarianteFicha::Panel, VarianteFicha::Accesorio}) {
        SCOPED_TRACE(static_cast<int>(variante));
        // The recorded messages outlive each pass of the loop, so they are cleared to make the
        // counts below belong to one variant.
        dialogos->mensajes.clear();
        VentanaPrueba v(variante);
        v.Carga(1);
        // Negro is not the default, so its surcharge is looked up in the dropped table; the error
        // must end in one message and not escape from the signal handler.
        v.Elige(0, "Negro");
        ASSERT_EQ(dialogos->mensajes.size(), 1u);
        EXPECT_NE(dialogos->mensajes[0].texto.find("AcabadosAlteraPrecio"), std::string::npos) << dialogos->mensajes[0].texto;
        // The choice back to the default needs no surcharge: the window works on.
        v.Elige(0, "Blanco");
        EXPECT_EQ(dialogos->mensajes.size(), 1u);
        // Two choices leave one recorded change: the one that ended in the error did not get as
        // far as TrasCambioAcabado.
        EXPECT_EQ(v.cambios.size(), 1u);
    }
}

} // namespace
