#include "dxf/LectorLineasDXF.h"

#include <cstring>

namespace dxf {

namespace {
constexpr size_t kTamBuffer = 64 * 1024;
}

LectorLineasDXF::LectorLineasDXF(std::FILE* fichero) : fichero_(fichero), buffer_(kTamBuffer) {}

bool LectorLineasDXF::Rellena()
{
    if (agotado_ || !fichero_)
        return false;
    if (inicio_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + inicio_, fin_ - inicio_);
        fin_ -= inicio_;
        inicio_ = 0;
    }
    const size_t leidos = std::fread(buffer_.data() + fin_, 1, buffer_.size() - fin_, fichero_);
    if (leidos == 0) {
        agotado_ = true;
        return false;
    }
    fin_ += leidos;
    return true;
}

bool LectorLineasDXF::Lee(std::string_view& linea)
{
    // Room for the longest line and its CR LF.
    constexpr size_t kVentana = kLimiteLinea + 2;
    for (;;) {
        const size_t disponibles = fin_ - inicio_;
        const char* p = buffer_.data() + inicio_;
        const size_t mira = disponibles < kVentana ? disponibles : kVentana;
        if (const void* lf = std::memchr(p, '\n', mira)) {
            size_t largo = static_cast<size_t>(static_cast<const char*>(lf) - p);
            const size_t consumidos = largo + 1;
            if (largo > 0 && p[largo - 1] == '\r')
                --largo;
            if (largo <= kLimiteLinea) {
                linea = std::string_view(p, largo);
                inicio_ += consumidos;
                return true;
            }
        }
        if (disponibles >= kVentana || (agotado_ && disponibles > kLimiteLinea)) {
            linea = std::string_view(p, kLimiteLinea);
            inicio_ += kLimiteLinea;
            return true;
        }
        if (!Rellena()) {
            if (disponibles == 0)
                return false;
            // Last line without a line end.
            size_t largo = disponibles;
            if (p[largo - 1] == '\r')
                --largo;
            linea = std::string_view(p, largo);
            inicio_ = fin_;
            return true;
        }
    }
}

} // namespace dxf
