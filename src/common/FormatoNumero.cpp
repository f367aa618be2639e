/*
 * Turns doubles into text in two ways: by a digit pattern, or in the shortest form that 15
 * significant digits allow. Both first reject values that are not finite, then take the number
 * apart into a digit string and a decimal exponent. From there on all rounding, padding and
 * grouping is done on characters, so no further binary error creeps in. The separators come from
 * the caller, who can obtain the user's own from the system locale.
 */
#include "common/FormatoNumero.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace common {

namespace {

// The value's 15 significant digits (trailing zeros kept) and the exponent e with
// |valor| = 0.d1d2... x 10^e. Zero gives digits "0" and exponent 1.
struct Decimal {
    std::string digitos;
    int exponente = 1;
};

// printf does the rounding to 15 digits. 1234.5 prints as 1.23450000000000e+03, which gives the
// digits 123450000000000 and exponent 3 + 1 = 4, that is 0.12345 x 10^4. The sign is dropped here,
// so callers take it from the value itself.
Decimal Descompone(double valor)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valor));
    Decimal d;
    // Only digits are collected, so the decimal mark is skipped whatever character the C locale
    // uses.
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digitos += *p;
    const char* e = std::strchr(buf, 'e');
    d.exponente = (e ? std::atoi(e + 1) : 0) + 1;
    // Zero is reduced to a single digit, which NumeroComoTexto tests for.
    if (d.digitos.find_first_not_of('0') == std::string::npos) {
        d.digitos = "0";
        d.exponente = 1;
    }
    return d;
}

std::string NoFinito(double valor)
{
    if (std::isnan(valor))
        return "NAN";
    return valor < 0 ? "-INF" : "INF";
}

std::string Agrupa(const std::string& enteros, const std::string& miles)
{
    std::string s;
    const size_t n = enteros.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes in wherever a multiple of three digits is left: 1234567 gets one before
        // index 1 and one before index 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            s += miles;
        s += enteros[i];
    }
    return s;
}

} // namespace

SeparadoresNumero SeparadoresSistema()
{
    const QLocale l = QLocale::system();
    return {l.groupSeparator().toStdString(), l.decimalPoint().toStdString()};
}

std::string FormateaNumero(std::string_view patron, double valor,
                           const SeparadoresNumero& separadores)
{
    if (!std::isfinite(valor))
        return NoFinito(valor);
    const size_t punto = patron.find('.');
    const std::string_view parteEntera = patron.substr(0, punto);
    const std::string_view parteDecimal =
        punto == std::string_view::npos ? std::string_view() : patron.substr(punto + 1);

    bool agrupa = false;
    int minimoEnteros = 0;
    bool haVistoCero = false;
    for (const char c : parteEntera) {
        if (c == ',')
            agrupa = true;
        if (c == '0')
            haVistoCero = true;
        // The first "0" and every placeholder after it demand a digit: "#,##0" asks for at least
        // one, "#,###,000" for three.
        if (haVistoCero && (c == '0' || c == '#'))
            ++minimoEnteros;
    }
    int maximoDecimales = 0, minimoDecimales = 0;
    for (const char c : parteDecimal) {
        if (c == '0' || c == '#')
            ++maximoDecimales;
        // The last "0" sets the minimum, so "0.0#" writes one decimal at least and two at most.
        if (c == '0')
            minimoDecimales = maximoDecimales;
    }

    // Digits of the integer and the decimals, rounded half away from zero.
    const Decimal d = Descompone(valor);
    std::string digitos = d.digitos;
    int e = d.exponente;
    const int conservar = e + maximoDecimales; // digits kept from the first one
    // The value lies more than one place below the last decimal shown, as 0.04 does with "0", so
    // it becomes plain zero.
    if (conservar < 0) {
        digitos = "0";
        e = 1;
    } else if (conservar < static_cast<int>(digitos.size())) {
        const bool sube = digitos[static_cast<size_t>(conservar)] >= '5';
        digitos.resize(static_cast<size_t>(conservar));
        if (sube) {
            // Carries over the nines. 999.995 with "0.00" keeps 99999, turns it into 00000, then
            // puts a 1 in front and raises the exponent from 3 to 4: 1000.00. With no digit kept,
            // as for 0.5 with "0", the same branch yields 1.
            int i = conservar - 1;
            while (i >= 0 && digitos[static_cast<size_t>(i)] == '9')
                digitos[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++digitos[static_cast<size_t>(i)];
            } else {
                digitos.insert(digitos.begin(), '1');
                ++e;
            }
        }
    }
    // Place the digits around the decimal point.
    std::string enteros, decimales;
    for (int i = 0; i < e; ++i)
        enteros += i < static_cast<int>(digitos.size()) ? digitos[static_cast<size_t>(i)] : '0';
    for (int i = 0; i < maximoDecimales; ++i) {
        // A negative index stands for a zero between the point and the first digit: 0.05 has
        // exponent -1, so its two decimals come from indexes -1 and 0.
        const int k = e + i;
        decimales += k >= 0 && k < static_cast<int>(digitos.size()) ? digitos[static_cast<size_t>(k)]
                                                                     : '0';
    }
    const size_t primero = enteros.find_first_not_of('0');
    enteros = primero == std::string::npos ? std::string() : enteros.substr(primero);
    if (static_cast<int>(enteros.size()) < minimoEnteros)
        enteros.insert(0, static_cast<size_t>(minimoEnteros) - enteros.size(), '0');
    while (static_cast<int>(decimales.size()) > minimoDecimales && decimales.back() == '0')
        decimales.pop_back();

    // Tested after rounding, so that -0.001 with "0.00" gives 0.00 without a minus sign.
    const bool cero = enteros.find_first_not_of('0') == std::string::npos
        && decimales.find_first_not_of('0') == std::string::npos;
    std::string s = valor < 0 && !cero ? "-" : "";
    s += agrupa ? Agrupa(enteros, separadores.miles) : enteros;
    if (!decimales.empty())
        s += separadores.decimal + decimales;
    return s;
}

std::string NumeroComoTexto(double valor, const SeparadoresNumero& separadores)
{
    if (!std::isfinite(valor))
        return NoFinito(valor);
    Decimal d = Descompone(valor);
    if (d.digitos == "0")
        return "0";
    while (d.digitos.size() > 1 && d.digitos.back() == '0')
        d.digitos.pop_back();
    const int e = d.exponente;
    const std::string& g = d.digitos;
    std::string s = valor < 0 ? "-" : "";
    // Fixed notation covers exponents -3 to 15: 0.0001 stays as it is while 0.00001 becomes 1E-5,
    // and 1E15 is the first power of ten written with an exponent. The number printed is e - 1
    // because the digits are held as 0.d1d2..., with the point one place further left.
    if (e > 15 || e < -3) {
        s += g.substr(0, 1);
        if (g.size() > 1)
            s += separadores.decimal + g.substr(1);
        s += "E" + std::to_string(e - 1);
    } else if (e <= 0) {
        s += "0" + separadores.decimal + std::string(static_cast<size_t>(-e), '0') + g;
    } else if (static_cast<int>(g.size()) <= e) {
        s += g + std::string(static_cast<size_t>(e) - g.size(), '0');
    } else {
        s += g.substr(0, static_cast<size_t>(e)) + separadores.decimal
            + g.substr(static_cast<size_t>(e));
    }
    return s;
}

} // namespace common
