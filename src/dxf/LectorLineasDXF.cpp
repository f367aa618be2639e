#include "dxf/LectorLineasDXF.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dxf {

namespace {
constexpr size_t kTamBuffer = 64 * 1024;
constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// Offset of the first CR or LF in p[desde, n), or n. Drawing lines are a few bytes long:
// sixteen bytes are looked at in one step, and no library search is started per line.
size_t FinDeLinea(const char* p, size_t desde, size_t n)
{
    size_t i = desde;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int fines = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr)));
        if (fines != 0)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(fines)));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            return i;
    return n;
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

// Nearly every line lies whole in the buffer with its end and a byte after it: the line
// from `desde` (an offset from inicio_) and where the next one starts, or false.
bool LectorLineasDXF::Entera(size_t desde, std::string_view& linea, size_t& siguiente) const
{
    const char* p = buffer_.data() + inicio_;
    const size_t disponibles = fin_ - inicio_;
    const size_t k = FinDeLinea(p, desde, disponibles);
    if (k + 1 >= disponibles || k - desde > kLimiteLinea)
        return false;
    linea = std::string_view(p + desde, k - desde);
    siguiente = k + (p[k] == '\r' && p[k + 1] == '\n' ? 2 : 1);
    return true;
}

bool LectorLineasDXF::LeeDos(std::string_view& primera, std::string_view& segunda)
{
    size_t despues = 0;
    if (!empezado_ || !Entera(0, primera, despues) || !Entera(despues, segunda, despues))
        return false;
    inicio_ += despues;
    return true;
}

bool LectorLineasDXF::Lee(std::string_view& linea)
{
    if (!empezado_)
        SaltaMarcaOrden();
    if (size_t despues = 0; Entera(0, linea, despues)) {
        inicio_ += despues;
        return true;
    }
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
