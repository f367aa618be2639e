#include "dxf/LectorLineasDXF.h"

#include <algorithm>
#include <cstring>

namespace dxf {

namespace {
constexpr size_t kTamBuffer = 64 * 1024;
constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// Offset of the first CR or LF in p[desde, n), or n.
size_t FinDeLinea(const char* p, size_t desde, size_t n)
{
    const void* lf = std::memchr(p + desde, '\n', n - desde);
    const size_t hasta = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : n;
    const void* cr = std::memchr(p + desde, '\r', hasta - desde);
    return cr ? static_cast<size_t>(static_cast<const char*>(cr) - p) : hasta;
}
} // namespace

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

void LectorLineasDXF::SaltaMarcaOrden()
{
    empezado_ = true;
    while (fin_ - inicio_ < kMarcaUtf8.size() && Rellena()) {
    }
    if (std::string_view(buffer_.data() + inicio_, fin_ - inicio_).starts_with(kMarcaUtf8))
        inicio_ += kMarcaUtf8.size();
}

bool LectorLineasDXF::Lee(std::string_view& linea)
{
    if (!empezado_)
        SaltaMarcaOrden();
    bool larga = false;  // the line's start is kept in larga_, the buffer holds its rest
    size_t mirados = 0;  // bytes from inicio_ known to hold no line end
    for (;;) {
        // Rellena moves the bytes held to the start of the buffer.
        const char* p = buffer_.data() + inicio_;
        const size_t disponibles = fin_ - inicio_;
        const size_t k = FinDeLinea(p, mirados, disponibles);
        if (k < disponibles) {
            // A CR that ends the bytes held may be the first half of a CR LF.
            if (p[k] == '\r' && k + 1 == disponibles && !agotado_) {
                Rellena();
                mirados = k;
                continue;
            }
            const size_t salto = p[k] == '\r' && k + 1 < disponibles && p[k + 1] == '\n' ? 2 : 1;
            linea = larga ? std::string_view(larga_) : std::string_view(p, std::min(k, kLimiteLinea));
            inicio_ += k + salto;
            return true;
        }
        if (!larga && disponibles > kLimiteLinea) {
            larga_.assign(p, kLimiteLinea);
            larga = true;
        }
        if (larga) {
            // Nothing more of this line is kept: make room for the search of its end.
            inicio_ = fin_;
            mirados = 0;
        } else {
            mirados = disponibles;
        }
        if (!Rellena()) {
            // Last line without a line end.
            if (!larga && fin_ == inicio_)
                return false;
            linea = larga ? std::string_view(larga_) : std::string_view(buffer_.data() + inicio_, fin_ - inicio_);
            inicio_ = fin_;
            return true;
        }
    }
}

} // namespace dxf
