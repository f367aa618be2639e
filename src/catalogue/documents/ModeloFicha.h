#pragma once

#include "catalogue/core/Conjunto.h"
#include "plataforma/bd/BaseDatos.h"

#include <QObject>

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;


namespace catalogue {

// The three windows that show an article's sheet differ in a few rules.
enum class VarianteFicha {
    Ficha,     // technical-sheet window
    Panel,     // the linked browser's sheet panel
    Accesorio, // the accessories window
};

// The controls of a window the model acts on (owned by the window).
struct ControlesFicha {
    std::array<QLabel*, 8> lblAcabado{};
    std::array<QComboBox*, 8> cbAcabado{};
    QLineEdit* edReferencia = nullptr;
    QLabel* lblFlujoEmerg = nullptr;
    QLineEdit* edFlujoEmerg = nullptr;
    QLabel* lblFlujoPRed = nullptr;
    QLineEdit* edFlujoPRed = nullptr;
    QLabel* iCPolar = nullptr;        // the polar curve's picture
    QWidget* pFotometria = nullptr;   // may be none
    QLabel* lblCPolares = nullptr;    // may be none
    QTableWidget* sgTarifa = nullptr; // the price goes into column 1, row 0
};

// The article row of the window's sheet query.
struct ArticuloFicha {
    int CodProducto = 0;
    int CodTipoMaterial = 0;
    std::string Referencia;
    float Precio = 0;
    CodigosAcabado Defecto{}; // CodAcabado1Defecto .. 8; 0 for none or null
};
// The row of Productos; false when the product has none.
bool LeeArticuloFicha(int codProducto, ArticuloFicha& articulo);

// The sheet model of one window: the eight finish positions with their combos, the
// reference with the finish identifiers, the price, the fluxes and the polar curve of the
// chosen combination, and the refusal of forbidden combinations. The combos run
// CambiaAcabado only when the user picks an entry (activated), never on the program's
// own selections.
class ModeloFicha : public QObject
{
public:
    ModeloFicha(VarianteFicha variante, const ControlesFicha& controles, QObject* padre = nullptr);

    // Fills the finish positions of the article, selecting the wanted finishes (0: the
    // default); a position whose default is 0 is hidden.
    void CargaAcabados(const ArticuloFicha& articulo, const CodigosAcabado& deseados);

    const ArticuloFicha& Articulo() const { return articulo_; }
    bool EnUso(int posicion) const; // 0-based
    // Current finish of every position, 0 where unused.
    CodigosAcabado Acabados() const;

    void PonReferenciaConAcabados();
    // The rule of the differing finishes: only finishes other than the default add their
    // surcharge. The panel writes 0 while prices are hidden.
    void CalculaPrecio();
    // Article rule (sheet window, panel) or accessory rule (the article's fluxes times the
    // accessory's factor).
    bool CalculaFlujo();
    // The article's curve (panel: the mains curve replaces the emergency one); the
    // accessory's from the article's distribution. A file that cannot be read is hidden.
    bool CargaDistribucion();
    bool CompruebaCombinacionAcabados();
    // The handler of the combo of a position (0-based).
    void CambiaAcabado(int posicion);
    // Selects a finish in the first shown position of its finish type that offers it,
    // without the change handler; false when none does.
    bool SeleccionaAcabado(int codAcabado, int codTipoAcabado);

    // Run after every finish change of the user: whether it was allowed, and the flux and
    // curve results (false when refused or not computed).
    std::function<void(bool aceptado, bool flujo, bool curva)> TrasCambioAcabado;

    // The kept numbers behind the boxes, which do not read back under a locale's format.
    float Precio() const { return precio_; }
    float FlujoEmerg() const { return flujoEmerg_; }
    float FlujoPRed() const { return flujoPRed_; }
    int CodFotometria() const { return codFotometria_; }
    // The panel's mains distribution (0 for none).
    int CodFotometriaConRed() const { return codFotometriaRed_; }

    // Accessories window: the article the accessory was opened for.
    void PonArticuloBase(float flujoEmerg, float flujoPRed, int codFotometria);

    // The sheet record: the reference shown, the curve's distribution, the kept fluxes
    // (the accessory: the article's), product, material type and finishes.
    DatosFicha Datos() const;

private:
    std::string CondicionAcabados(plataforma::Parametros& p) const;
    bool CargaCurva(const std::string& sql, const plataforma::Parametros& p, const char* campo, int& codigo);
    void PonFlujo(QLabel* etiqueta, QLineEdit* caja, const plataforma::Valor& v, float& guardado);

    VarianteFicha variante_;
    ControlesFicha c_;
    ArticuloFicha articulo_;
    CodigosAcabado actual_{};
    CodigosAcabado tipos_{}; // finish type of each position in use
    float precio_ = 0;
    float flujoEmerg_ = 0;
    float flujoPRed_ = 0;
    int codFotometria_ = 0;
    int codFotometriaRed_ = 0;
    float flujoEmergArticulo_ = 0;
    float flujoPRedArticulo_ = 0;
    int codFotometriaArticulo_ = 0;
};

} // namespace catalogue
