#pragma once

#include <stdexcept>
#include <string>

namespace plataforma {

// A database error: the text the user sees in the top-level report, and the engine's code.
class ErrorBD : public std::runtime_error
{
public:
    explicit ErrorBD(const std::string& texto, int codigo = 0) : std::runtime_error(texto), codigo_(codigo) {}
    int Codigo() const { return codigo_; }

private:
    int codigo_;
};

} // namespace plataforma
