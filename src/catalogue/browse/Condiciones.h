#pragma once

#include "catalogue/core/Consultas.h"
#include "plataforma/bd/BaseDatos.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

// One filter condition. CondicionSQL follows "Tabla.Campo" in the filter and holds
// placeholders; their values stand in Valores, in order.
struct CondicionFiltro {
    std::string Tabla;          // at most 49 bytes
    std::string Campo;          // 49
    std::string Titulo;         // 49
    std::string CondicionSQL;   // 149
    std::string TextoCondicion; // 149
    plataforma::Parametros Valores;
};

struct FiltroSQL {
    std::string texto;
    plataforma::Parametros parametros;
};

// The browser's table of at most 25 conditions, one per field, in the order they came.
class TablaCondiciones
{
public:
    static constexpr size_t kMaxCondiciones = 25;

    // Replaces the field's condition in place or appends it. A condition that does not
    // fit (a 26th field, a text over its width) is refused: false, table unchanged.
    bool AnadeCondicion(CondicionFiltro c);
    void BorraCondicion(size_t indice);
    void BorraCondiciones() { condiciones_.clear(); }

    size_t Num() const { return condiciones_.size(); }
    const CondicionFiltro& operator[](size_t i) const { return condiciones_.at(i); }
    bool TieneCampo(std::string_view campo) const;

    // One line per condition: the title followed by its shown text.
    std::vector<std::string> Lineas() const;
    // Every condition joined by " AND "; empty when there is none.
    FiltroSQL TextoCondiciones() const;
    FiltroSQL TextoCondicionesExcepto(std::string_view campo) const;

private:
    std::vector<CondicionFiltro> condiciones_;
};

// The conditions the popup makes. The operator is "<=", "=" or ">=" (else nothing).
std::optional<CondicionFiltro> CondicionNumerica(const ColumnaVista& c, std::string_view operador,
                                                 std::string_view valor);
CondicionFiltro CondicionTexto(const ColumnaVista& c, std::string_view textoMenu, const std::string& valor);
CondicionFiltro CondicionValor(const ColumnaVista& c, const std::string& valor, bool exacto);

} // namespace catalogue
