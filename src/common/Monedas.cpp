/*
 * Keeps one currency table for the whole process, which starts as a copy of the built-in rows and
 * is overlaid with the strings of a language module. Loading overwrites only what the module
 * gives, so texts of an earlier language remain where the new one has none, unless the built-in
 * rows are copied back first. Lookups scan the same table, so they follow the last load.
 */
#include "common/Monedas.h"

#include "common/Cadenas.h"
#include "common/ModuloIdioma.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"

namespace common {

namespace {

constexpr int kPrimeraCadena = 280;

const std::vector<Moneda>& Incorporadas()
{
    static const std::vector<Moneda> filas = {
        {"ESP", "pts.", 0, "peseta", "pesetas", "pesetas españolas"},
        {"EUR", "€", 2, "euro", "euros", "euros"},
        {"USD", "$", 2, "dólar", "dólares", "dólares USA"},
        {"GBP", "£", 2, "libra", "libras", "libras esterlinas"},
        {"AUD", "$", 2, "dólar", "dólares", "dólares australianos"},
        {"SEK", "kr.", 2, "corona", "coronas", "coronas suecas"},
        {"JPY", "¥", 2, "yen", "yens", "yens japoneses"},
    };
    return filas;
}

std::vector<Moneda>& Tabla()
{
    static std::vector<Moneda> tabla = Incorporadas();
    return tabla;
}

const Moneda* Busca(std::string_view codigo)
{
    for (const Moneda& m : Tabla())
        if (plataforma::IgualesSinMayusculas(m.codigo, codigo))
            return &m;
    return nullptr;
}

} // namespace

const std::vector<Moneda>& TablaMonedas()
{
    return Tabla();
}

void CopiaTablaMonedas()
{
    Tabla() = Incorporadas();
}

void LiberaMonedas()
{
    Tabla() = Incorporadas();
}

void CargaMonedas(const ModuloIdioma& modulo)
{
    std::vector<Moneda>& tabla = Tabla();
    for (size_t n = 0; n < tabla.size(); ++n) {
        // The row number picks the string: row 2, the dollar, reads string 282.
        const std::string s = modulo.Cadena(kPrimeraCadena + static_cast<int>(n));
        if (s.empty())
            continue;
        Moneda& m = tabla[n];
        // The null marks the third column, the one stored as a number.
        std::string* columnas[] = {&m.codigo, &m.simbolo, nullptr, &m.singular, &m.plural, &m.nombreLargo};
        for (int campo = 1; campo <= 6; ++campo) {
            const auto valor = ExtraeCampo(s, ",", campo);
            // The first missing field ends the row: "USD,$" changes the code and symbol and keeps
            // the rest.
            if (!valor)
                break;
            if (columnas[campo - 1])
                *columnas[campo - 1] = *valor;
            else
                m.decimales = static_cast<int>(plataforma::ValorEnteroC(*valor));
        }
    }
}

std::string TextoMoneda(std::string_view codigo)
{
    const Moneda* m = Busca(codigo);
    return m ? m->simbolo : std::string(codigo);
}

int DecimalesMoneda(std::string_view codigo)
{
    const Moneda* m = Busca(codigo);
    return m ? m->decimales : 0;
}

} // namespace common
