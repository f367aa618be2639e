#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace plataforma {

// One value of a column or of a statement parameter: SQL NULL, an integer, a real or a text.
// Truth values go in as -1 and 0, the Yes/No values the stored tables hold.
class Valor
{
public:
    Valor() = default;
    Valor(std::nullptr_t) {}
    Valor(int v) : dato_(static_cast<int64_t>(v)) {}
    Valor(long v) : dato_(static_cast<int64_t>(v)) {}
    Valor(long long v) : dato_(static_cast<int64_t>(v)) {}
    Valor(unsigned v) : dato_(static_cast<int64_t>(v)) {}
    Valor(bool v) : dato_(static_cast<int64_t>(v ? -1 : 0)) {}
    Valor(double v) : dato_(v) {}
    Valor(std::string v) : dato_(std::move(v)) {}
    Valor(std::string_view v) : dato_(std::string(v)) {}
    // A missing text (null pointer) is SQL NULL.
    Valor(const char* v)
    {
        if (v)
            dato_ = std::string(v);
    }
    Valor(const std::optional<std::string>& v)
    {
        if (v)
            dato_ = *v;
    }

    bool EsNulo() const { return std::holds_alternative<std::monostate>(dato_); }
    bool EsEntero() const { return std::holds_alternative<int64_t>(dato_); }
    bool EsReal() const { return std::holds_alternative<double>(dato_); }
    bool EsTexto() const { return std::holds_alternative<std::string>(dato_); }

    // Conversions as the data-aware fields did them: NULL reads as "", 0, 0.0 or false;
    // a text is read as a number in the C locale; a real read as an integer is rounded.
    std::string ComoTexto() const;
    long ComoEntero() const;
    double ComoReal() const;
    bool ComoBooleano() const { return ComoReal() != 0.0; }
    // The text, or nothing for SQL NULL.
    std::optional<std::string> ComoTextoONulo() const;

    bool operator==(const Valor&) const = default;

    const std::variant<std::monostate, int64_t, double, std::string>& Dato() const { return dato_; }

private:
    std::variant<std::monostate, int64_t, double, std::string> dato_;
};

} // namespace plataforma
