#include "dxf/LectorLineasDXF.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dxf {

namespace {
constexpr size_t kTamBuffer = 64 * 1024;
// The line ends are looked for 64 bytes at a time, also past the bytes held.
constexpr size_t kBloque = 64;
constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// Offset of the first CR or LF in p[desde, n), or n.
size_t FinDeLinea(const char* p, size_t desde, size_t n)
{
    const auto* q = std::find_if(p + desde, p + n, [](char c) { return c == '\n' || c == '\r'; });
    return static_cast<size_t>(q - p);
}

// One bit for each LF and each CR of a 64-byte block.
void Mascaras(const char* p, uint64_t& lf, uint64_t& cr)
{
#if defined(__SSE2__)
    const __m128i nl = _mm_set1_epi8('\n');
    const __m128i rc = _mm_set1_epi8('\r');
    lf = cr = 0;
    for (unsigned i = 0; i < kBloque; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, nl)))) << i;
        cr |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, rc)))) << i;
    }
#else
    lf = cr = 0;
    for (unsigned i = 0; i < kBloque; ++i) {
        lf |= static_cast<uint64_t>(p[i] == '\n') << i;
        cr |= static_cast<uint64_t>(p[i] == '\r') << i;
    }
#endif
}
} // namespace

LectorLineasDXF::LectorLineasDXF(std::FILE* fichero)
    : fichero_(fichero), buffer_(kTamBuffer + kBloque), fines_(kTamBuffer)
{
}

bool LectorLineasDXF::Rellena()
{
    if (agotado_ || !fichero_)
        return false;
    if (inicio_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + inicio_, fin_ - inicio_);
        fin_ -= inicio_;
        inicio_ = 0;
    }
    const size_t leidos = std::fread(buffer_.data() + fin_, 1, kTamBuffer - fin_, fichero_);
    fin_ += leidos;
    agotado_ = leidos == 0;
    Indexa();
    return !agotado_;
}

// Notes where each line of buffer_[0, fin_) ends: every LF, and every CR that no LF
// follows. A CR that is the last byte held may be the first half of a CR LF, so it is
// left to Lee, which reads on to know.
void LectorLineasDXF::Indexa()
{
    numFines_ = 0;
    siguienteFin_ = 0;
    const char* p = buffer_.data();
    uint64_t crAntes = 0;  // a CR in the last byte of the block before
    for (size_t base = 0; base < fin_; base += kBloque) {
        uint64_t lf, cr;
        Mascaras(p + base, lf, cr);
        const size_t quedan = fin_ - base;
        uint64_t lfDespues = base + kBloque < fin_ && p[base + kBloque] == '\n';
        if (quedan <= kBloque) {
            const uint64_t ultimo = uint64_t{1} << (quedan - 1);
            const uint64_t validos = ultimo | (ultimo - 1);
            lf &= validos;
            cr &= validos & ~ultimo;
            lfDespues = 0;
        }
        const uint64_t fines = lf | (cr & ~((lf >> 1) | (lfDespues << 63)));
        const uint64_t conCr = lf & ((cr << 1) | crAntes);
        crAntes = cr >> 63;
        for (uint64_t m = fines; m != 0; m &= m - 1) {
            const auto bit = static_cast<unsigned>(__builtin_ctzll(m));
            fines_[numFines_++] = static_cast<uint32_t>(((base + bit) << 1) | ((conCr >> bit) & 1u));
        }
    }
}

// After Lee has moved on by its own search.
void LectorLineasDXF::Resincroniza()
{
    while (siguienteFin_ < numFines_ && (fines_[siguienteFin_] >> 1) < inicio_)
        ++siguienteFin_;
}

void LectorLineasDXF::SaltaMarcaOrden()
{
    empezado_ = true;
    while (fin_ - inicio_ < kMarcaUtf8.size() && Rellena()) {
    }
    if (std::string_view(buffer_.data() + inicio_, fin_ - inicio_).starts_with(kMarcaUtf8))
        inicio_ += kMarcaUtf8.size();
    Resincroniza();
}

bool LectorLineasDXF::Lee(std::string_view& linea)
{
    if (!empezado_)
        SaltaMarcaOrden();
    if (siguienteFin_ < numFines_ && Linea(inicio_, fines_[siguienteFin_], linea)) {
        inicio_ = (fines_[siguienteFin_++] >> 1) + 1;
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
                mirados = k;
                if (inicio_ == 0 && fin_ == kTamBuffer) {
                    // A full buffer leaves no room to read on: only the CR is kept, the
                    // line's start goes to larga_, as for a line longer than the buffer.
                    if (!larga)
                        larga_.assign(p, std::min(k, kLimiteLinea));
                    larga = true;
                    inicio_ += k;
                    mirados = 0;
                }
                Rellena();
                continue;
            }
            const size_t salto = p[k] == '\r' && k + 1 < disponibles && p[k + 1] == '\n' ? 2 : 1;
            linea = larga ? std::string_view(larga_) : std::string_view(p, std::min(k, kLimiteLinea));
            inicio_ += k + salto;
            Resincroniza();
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
            Resincroniza();
            return true;
        }
    }
}

} // namespace dxf
