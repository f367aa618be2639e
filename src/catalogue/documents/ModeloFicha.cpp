/*
 * Keeps a product sheet in step with the finishes chosen in its eight combos. CargaAcabados must
 * run first: it stores the product and fills the combos. After that each choice by the user goes
 * through CambiaAcabado, which checks the combination, refreshes reference, price, flux and polar
 * curve, and then tells the window through TrasCambioAcabado. Whether a position counts is read
 * from its combo not being hidden, so hiding one also takes it out of the queries. The accessory
 * variant works on the flux and distribution of an article, given beforehand through
 * PonArticuloBase.
 */
#include "catalogue/documents/ModeloFicha.h"

#include "catalogue/core/Abreviaturas.h"
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Guarda.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ComboAcabado.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "common/FormatoNumero.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/ui/TextoEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>

namespace catalogue {

namespace {

// Accepts null for a control that the window does not have.
void PonVisible(QWidget* w, bool visible)
{
    if (w)
        w->setVisible(visible);
}

} // namespace

bool LeeArticuloFicha(int codProducto, ArticuloFicha& articulo)
{
    // When the product does not exist the record given is left untouched.
    const plataforma::Resultado r = Db().Consulta("Select * From Productos Where CodProducto = ?", {codProducto});
    if (r.NumRegistros() == 0)
        return false;
    articulo.CodProducto = codProducto;
    articulo.CodTipoMaterial = static_cast<int>(r.Campo("CodTipoMaterial").ComoEntero());
    articulo.Referencia = r.Campo("Referencia").ComoTexto();
    articulo.Precio = static_cast<float>(r.Campo("Precio").ComoReal());
    // Index 0 holds the column CodAcabado1Defecto, and index 7 holds CodAcabado8Defecto.
    for (int i = 0; i < 8; ++i)
        articulo.Defecto[i] = static_cast<int>(r.Campo("CodAcabado" + std::to_string(i + 1) + "Defecto").ComoEntero());
    return true;
}

ModeloFicha::ModeloFicha(VarianteFicha variante, const ControlesFicha& controles, QObject* padre)
    : QObject(padre), variante_(variante), c_(controles)
{
    // Qt emits activated only for a choice made by the user, so filling or setting a combo from
    // code starts no recalculation.
    for (int i = 0; i < 8; ++i)
        if (c_.cbAcabado[i])
            connect(c_.cbAcabado[i], &QComboBox::activated, this, [this, i] { Protegido([this, i] { CambiaAcabado(i); }); });
}

void ModeloFicha::CargaAcabados(const ArticuloFicha& articulo, const CodigosAcabado& deseados)
{
    articulo_ = articulo;
    // The tariff a sheet shows at its load, until a finish change prices the choice.
    precio_ = articulo.Precio;
    for (int i = 0; i < 8; ++i) {
        // A window that shows another product keeps no position of the previous one.
        c_.lblAcabado[i]->hide();
        c_.cbAcabado[i]->hide();
        actual_[i] = 0;
        tipos_[i] = 0;
        const int defecto = articulo.Defecto[i];
        // A default of 0 means that the product has no finish at this position, which then stays
        // hidden with code 0.
        if (defecto == 0)
            continue;
        const int tipo = static_cast<int>(
            Db().Escalar("Select CodTipoAcabado From Acabados Where CodAcabado = ?", {defecto}).ComoEntero());
        tipos_[i] = tipo;
        CargaComboAcabado(c_.lblAcabado[i], c_.cbAcabado[i], articulo.CodProducto, tipo, deseados[i], defecto);
        // The combo was hidden above, so it counts as in use only if the loading has shown it. The
        // code is read back from the combo because its selection need not be the finish asked for.
        if (EnUso(i))
            actual_[i] = c_.cbAcabado[i]->currentData().toInt();
    }
}

bool ModeloFicha::EnUso(int posicion) const
{
    // isHidden() reports only an explicit hide. isVisible() would also be false while the window
    // itself is not on screen, and a sheet loaded before being shown would seem to have no
    // finishes.
    return !c_.cbAcabado[posicion]->isHidden();
}

CodigosAcabado ModeloFicha::Acabados() const
{
    CodigosAcabado a{};
    for (int i = 0; i < 8; ++i)
        a[i] = EnUso(i) ? actual_[i] : 0;
    return a;
}

// Returns SQL to append to a Where clause and adds its values to p in the same order. The caller
// must already have put in p the values for the question marks that come earlier in the statement.
// A Null column accepts any finish, and positions not in use add no condition. With positions 1
// and 3 in use, the text tests CodAcabado1 and CodAcabado3 and p grows by two values.
std::string ModeloFicha::CondicionAcabados(plataforma::Parametros& p) const
{
    std::string s;
    for (int i = 0; i < 8; ++i) {
        if (!EnUso(i))
            continue;
        const std::string columna = "CodAcabado" + std::to_string(i + 1);
        s += " AND (" + columna + "=? OR " + columna + " IS Null)";
        p.emplace_back(actual_[i]);
    }
    return s;
}

void ModeloFicha::PonReferenciaConAcabados()
{
    std::string ids;
    for (int i = 0; i < 8; ++i) {
        if (!EnUso(i))
            continue;
        const std::string id =
            Db().Escalar("Select IDEnReferencia From Acabados Where CodAcabado = ?", {actual_[i]}).ComoTexto();
        // A finish without an identifier leaves no gap in the list: identifiers BL, none and GR
        // give "X-10 (BL, GR)". With none at all the reference stands without parentheses.
        if (id.empty())
            continue;
        ids += (ids.empty() ? "" : ", ") + id;
    }
    const std::string r = ids.empty() ? articulo_.Referencia : articulo_.Referencia + " (" + ids + ")";
    plataforma::PonTextoEdit(c_.edReferencia, QString::fromStdString(r));
}

// The product's price stands for its default finishes, and each other finish adds its own amount
// if the table has one: 100 with a supplement of 12.5 gives 112.5. Only the panel variant obeys
// the setting that turns prices off, and its price is then 0.
void ModeloFicha::CalculaPrecio()
{
    float precio = 0;
    if (variante_ != VarianteFicha::Panel || ObtenConfiguracion().Precios) {
        precio = articulo_.Precio;
        for (int i = 0; i < 8; ++i) {
            if (!EnUso(i) || actual_[i] == articulo_.Defecto[i])
                continue;
            const plataforma::Resultado r =
                Db().Consulta("Select * From AcabadosAlteraPrecio Where CodProducto = ? AND CodAcabado = ?",
                              {articulo_.CodProducto, actual_[i]});
            if (r.NumRegistros() > 0)
                precio += static_cast<float>(r.Campo("AlteraPrecio").ComoReal());
        }
    }
    precio_ = precio;
    // The price is stored even when the window has no tariff table to show it in.
    if (!c_.sgTarifa)
        return;
    auto* celda = c_.sgTarifa->item(0, 1);
    // A table cell has no item until one is set; setItem then gives the table ownership of it.
    if (!celda) {
        celda = new QTableWidgetItem;
        c_.sgTarifa->setItem(0, 1, celda);
    }
    celda->setText(QString::fromStdString(
        common::FormateaNumero(ObtenConfiguracion().FormatoPrecio, precio, common::SeparadoresSistema())));
}

// Label, box and stored value change together: a null, empty or zero flux hides both controls and
// stores 0, so Datos() never hands on a flux that the sheet does not show.
void ModeloFicha::PonFlujo(QLabel* etiqueta, QLineEdit* caja, const plataforma::Valor& v, float& guardado)
{
    const std::string texto = v.EsNulo() ? std::string() : TextoCampo(v);
    const bool mostrado = !v.EsNulo() && !texto.empty() && v.ComoEntero() != 0;
    etiqueta->setVisible(mostrado);
    caja->setVisible(mostrado);
    caja->setText(mostrado ? QString::fromStdString(texto) : QString());
    guardado = mostrado ? static_cast<float>(v.ComoReal()) : 0.0f;
}

bool ModeloFicha::CalculaFlujo()
{
    if (variante_ == VarianteFicha::Accesorio) {
        // With no flux in the article there is nothing to scale; false also makes CambiaAcabado
        // leave the curve alone.
        if (flujoEmergArticulo_ == 0 && flujoPRedArticulo_ == 0)
            return false;
        plataforma::Parametros p{articulo_.CodProducto};
        const plataforma::Resultado r = Db().Consulta(
            "Select * From AccesoriosAlteraFlujo Where AccesoriosAlteraFlujo.CodProducto = ?" + CondicionAcabados(p), p);
        // The factor applies only when exactly one row matches the finishes; none or several leave
        // the flux as it is. A factor of 0.8 turns 150 into 120.
        const double factor = r.NumRegistros() == 1 ? r.Campo("Factor").ComoReal() : 1.0;
        flujoEmerg_ = static_cast<float>(factor * flujoEmergArticulo_);
        flujoPRed_ = static_cast<float>(factor * flujoPRedArticulo_);
        const auto sep = common::SeparadoresSistema();
        c_.edFlujoEmerg->setText(QString::fromStdString(common::NumeroComoTexto(flujoEmerg_, sep)));
        c_.edFlujoPRed->setText(QString::fromStdString(common::NumeroComoTexto(flujoPRed_, sep)));
        return true;
    }
    plataforma::Parametros p{articulo_.CodProducto};
    const plataforma::Resultado r =
        Db().Consulta("Select * From AcabadosFlujo Where AcabadosFlujo.CodProducto = ?" + CondicionAcabados(p), p);
    // No row, or more than one, settles no flux. Texts and stored values are cleared as well as
    // hidden, so that those of the previous finish do not remain.
    if (r.NumRegistros() != 1) {
        for (QWidget* w : {static_cast<QWidget*>(c_.lblFlujoEmerg), static_cast<QWidget*>(c_.lblFlujoPRed),
                           static_cast<QWidget*>(c_.edFlujoEmerg), static_cast<QWidget*>(c_.edFlujoPRed)})
            w->hide();
        c_.edFlujoEmerg->clear();
        c_.edFlujoPRed->clear();
        flujoEmerg_ = flujoPRed_ = 0;
        return false;
    }
    PonFlujo(c_.lblFlujoEmerg, c_.edFlujoEmerg, r.Campo("Flujo"), flujoEmerg_);
    PonFlujo(c_.lblFlujoPRed, c_.edFlujoPRed, r.Campo("FlujoConRed"), flujoPRed_);
    // The panel reports success once a single row was found, even if both fluxes are hidden; the
    // other variants need at least one on show.
    if (variante_ == VarianteFicha::Panel)
        return true;
    return !c_.edFlujoEmerg->isHidden() || !c_.edFlujoPRed->isHidden();
}

bool ModeloFicha::CargaCurva(const std::string& sql, const plataforma::Parametros& p, const char* campo, int& codigo)
{
    const plataforma::Resultado r = Db().Consulta(sql, p);
    // The code is set before the checks that can return early, so it follows the first row even
    // when no curve can be shown, and is 0 when there is no row. The picture changes only on
    // success.
    codigo = r.NumRegistros() > 0 ? static_cast<int>(r.Campo(campo).ComoEntero()) : 0;
    if (r.NumRegistros() != 1 || r.Campo("FicheroPolar").EsNulo())
        return false;
    // A curve file that cannot be read is left out, like a missing one.
    const auto imagen = CargaImagenCatalogo(RutaImagenCatalogo(r.Campo("PathPolar"), r.Campo("FicheroPolar")));
    if (!imagen)
        return false;
    c_.iCPolar->setPixmap(QPixmap::fromImage(*imagen));
    return true;
}

bool ModeloFicha::CargaDistribucion()
{
    if (variante_ == VarianteFicha::Accesorio) {
        // Values go in the order of the question marks: the initial distribution, the product,
        // then the finishes added by the condition.
        plataforma::Parametros p{codFotometriaArticulo_, articulo_.CodProducto};
        plataforma::Resultado r = Db().Consulta(
            "Select * From AccesoriosAlteraDistribucion, DistribucionesFotometricas Where "
            "AccesoriosAlteraDistribucion.CodFotometriaInicial= ? AND "
            "AccesoriosAlteraDistribucion.CodFotometriaFinal = DistribucionesFotometricas.CodFotometria AND "
            "CodProducto = ?"
                + CondicionAcabados(p),
            p);
        // When no single change applies to these finishes, the article's own distribution is shown
        // instead.
        if (r.NumRegistros() != 1)
            r = Db().Consulta("Select * From DistribucionesFotometricas Where DistribucionesFotometricas.CodFotometria =?",
                              {codFotometriaArticulo_});
        if (r.NumRegistros() != 1)
            return false;
        const auto imagen = CargaImagenCatalogo(RutaImagenCatalogo(r.Campo("PathPolar"), r.Campo("FicheroPolar")));
        if (imagen)
            c_.iCPolar->setPixmap(QPixmap::fromImage(*imagen));
        return imagen.has_value();
    }
    const std::string desde = "Select * From AcabadosDistribucion, DistribucionesFotometricas Where ";
    const std::string resto = "= DistribucionesFotometricas.CodFotometria AND CodProducto = ?";
    plataforma::Parametros p{articulo_.CodProducto};
    const std::string condicion = CondicionAcabados(p);
    bool curva =
        CargaCurva(desde + "AcabadosDistribucion.CodFotometria" + resto + condicion, p, "CodFotometria", codFotometria_);
    // The new call stands on the left of the "or" so that it always runs. On the right it would be
    // skipped whenever the first curve had loaded, and codFotometriaRed_ would keep an old code.
    // When both curves load, the second one stays in the picture.
    if (variante_ == VarianteFicha::Panel)
        curva = CargaCurva(desde + "AcabadosDistribucion.CodFotometriaConRed" + resto + condicion, p,
                           "CodFotometriaConRed", codFotometriaRed_) ||
                curva;
    // Without a curve these are hidden, as the picture may still hold the one loaded before.
    PonVisible(c_.pFotometria, curva);
    PonVisible(c_.lblCPolares, curva);
    return curva;
}

// Each row of the table is a forbidden combination, in which 0 or Null stands for any finish. A
// row with 33 in the first column, 41 in the second and Null in the others refuses the product
// whenever those two positions hold 33 and 41. It tests the codes in actual_, so the new choice
// must be there before the call, and it shows the message itself.
bool ModeloFicha::CompruebaCombinacionAcabados()
{
    plataforma::Parametros p{articulo_.CodProducto};
    std::string condicion;
    for (int i = 0; i < 8; ++i) {
        if (!EnUso(i))
            continue;
        const std::string columna = "CodAcabado" + std::to_string(i + 1);
        condicion += " AND (" + columna + "=0 OR " + columna + " IS NULL OR " + columna + "=?)";
        p.emplace_back(actual_[i]);
    }
    if (variante_ == VarianteFicha::Accesorio) {
        const plataforma::Resultado r =
            Db().Consulta("Select * From AcabadosCombiNoValidas Where CodProducto = ?" + condicion, p);
        if (r.NumRegistros() == 0)
            return true;
        plataforma::CajaMensaje("Combinación de acabados no valida", "Combinación de acabados no valida",
                                plataforma::MB_OK);
        return false;
    }
    std::string sql = "Select AcabadosCombiNoValidas.*";
    std::string desde = " From AcabadosCombiNoValidas";
    // The finishes table is joined once per position under its own alias, to name each finish in
    // the message. The joins are outer because a Null column has no finish to join, and an inner
    // join would lose the row and let the combination pass.
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        sql += ", Acabado" + n + ".Acabado as Acabado" + n;
        desde += " LEFT OUTER JOIN Acabados Acabado" + n + " on AcabadosCombiNoValidas.CodAcabado" + n + "=Acabado" +
                 n + ".CodAcabado";
    }
    const plataforma::Resultado r =
        Db().Consulta(sql + desde + " Where AcabadosCombiNoValidas.CodProducto = ?" + condicion, p);
    if (r.NumRegistros() == 0)
        return true;
    // The message names the finishes of the first matching row only, leaving out its Null columns.
    std::string mensaje;
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        if (!r.Campo("CodAcabado" + n).EsNulo())
            mensaje += "'" + r.Campo("Acabado" + n).ComoTexto() + "' ";
    }
    mensaje += " " + TextoIdioma(148);
    plataforma::CajaMensaje(mensaje, TextoIdioma(147), plataforma::MB_OK);
    return false;
}

// The new code is put in place provisionally, because the check and the calculations read it from
// actual_. The sheet is refreshed only once the combination is accepted, so after a refusal it is
// enough to restore the code and the combo.
void ModeloFicha::CambiaAcabado(int posicion)
{
    QComboBox* combo = c_.cbAcabado[posicion];
    const int anterior = actual_[posicion];
    const QString texto = combo->currentText();
    for (int k = 0; k < combo->count(); ++k) {
        if (combo->itemText(k).startsWith(texto, Qt::CaseInsensitive)) {
            actual_[posicion] = combo->itemData(k).toInt();
            break;
        }
    }
    bool flujo = false;
    bool curva = false;
    const bool aceptado = CompruebaCombinacionAcabados();
    if (aceptado) {
        PonReferenciaConAcabados();
        CalculaPrecio();
        flujo = CalculaFlujo();
        // An accessory's curve is looked up only when its article has a flux; the other variants
        // look it up whatever the flux gave.
        if (variante_ != VarianteFicha::Accesorio)
            curva = CargaDistribucion();
        else if (flujo)
            curva = CargaDistribucion();
    } else {
        actual_[posicion] = anterior;
        // Setting the index from code does not emit activated, so going back does not enter this
        // method again.
        const int k = combo->findData(anterior);
        if (k >= 0)
            combo->setCurrentIndex(combo->findText(combo->itemText(k)));
    }
    // The window is told of a refusal too, with flujo and curva both false.
    if (TrasCambioAcabado)
        TrasCambioAcabado(aceptado, flujo, curva);
}

// Selects the finish in the first position of that type whose combo offers it. Reference, price,
// flux and curve are not recalculated here. False means that nothing changed.
bool ModeloFicha::SeleccionaAcabado(int codAcabado, int codTipoAcabado)
{
    for (int i = 0; i < 8; ++i) {
        if (!EnUso(i) || tipos_[i] != codTipoAcabado)
            continue;
        const int k = c_.cbAcabado[i]->findData(codAcabado);
        if (k < 0)
            continue;
        // The combo's own signal is "activated", which a program's selection does not raise.
        c_.cbAcabado[i]->setCurrentIndex(k);
        actual_[i] = codAcabado;
        return true;
    }
    return false;
}

// For the accessory variant this has to come before CalculaFlujo and CargaDistribucion, which
// start from these values and write none of them.
void ModeloFicha::PonArticuloBase(float flujoEmerg, float flujoPRed, int codFotometria)
{
    flujoEmergArticulo_ = flujoEmerg;
    flujoPRedArticulo_ = flujoPRed;
    codFotometriaArticulo_ = codFotometria;
}

DatosFicha ModeloFicha::Datos() const
{
    DatosFicha d;
    d.Referencia = c_.edReferencia->text().toStdString();
    const bool accesorio = variante_ == VarianteFicha::Accesorio;
    // An accessory's record takes the article's distribution and fluxes as they were given, not
    // the scaled ones on show, together with the accessory's own product and finishes.
    d.CodFotometria = accesorio ? codFotometriaArticulo_ : codFotometria_;
    d.FlujoEmerg = accesorio ? flujoEmergArticulo_ : flujoEmerg_;
    d.FlujoPRed = accesorio ? flujoPRedArticulo_ : flujoPRed_;
    d.CodProducto = articulo_.CodProducto;
    d.CodTipoMaterial = articulo_.CodTipoMaterial;
    d.CodAcabado = Acabados();
    return d;
}

} // namespace catalogue
