#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

// Reads a drawing line by line through a large buffer. A line ends with CR LF, LF or a
// bare CR (the line end is not part of it), as drawings of many programs have them; a
// UTF-8 byte-order mark before the first line is skipped. A line longer than the limit
// gives its first kLimiteLinea characters and the rest of it is passed over, so that the
// lines after it keep their pairing.
class LectorLineasDXF {
public:
    static constexpr size_t kLimiteLinea = 4095;

    explicit LectorLineasDXF(std::FILE* fichero);

    // False at end of file (nothing read); the view stays valid until the next call.
    bool Lee(std::string_view& linea);

    // The next two lines when the buffer holds both whole, as it nearly always does;
    // false, with nothing read, otherwise (then Lee reads them one by one).
    bool LeeDos(std::string_view& primera, std::string_view& segunda)
    {
        if (siguienteFin_ + 2 > numFines_)
            return false;
        const uint32_t fin1 = fines_[siguienteFin_];
        const uint32_t fin2 = fines_[siguienteFin_ + 1];
        if (!Linea(inicio_, fin1, primera) || !Linea((fin1 >> 1) + 1, fin2, segunda))
            return false;
        inicio_ = (fin2 >> 1) + 1;
        siguienteFin_ += 2;
        return true;
    }

private:
    // The line from `desde` up to the end noted in `fin` (its offset times two, plus one
    // when a CR before it belongs to the end); false for a line over the limit.
    bool Linea(size_t desde, uint32_t fin, std::string_view& linea) const
    {
        const size_t hasta = (fin >> 1) - (fin & 1u);
        if (hasta - desde > kLimiteLinea)  // also when the CR would lie before `desde`
            return false;
        linea = std::string_view(buffer_.data() + desde, hasta - desde);
        return true;
    }
    bool Rellena();
    void Indexa();
    void Resincroniza();
    void SaltaMarcaOrden();

    std::FILE* fichero_;
    std::vector<char> buffer_;
    size_t inicio_ = 0;
    size_t fin_ = 0;
    // Where the lines held whole in the buffer end, found in one pass as it is filled:
    // the per-line search was a chain of dependent loads that held up the parser.
    std::vector<uint32_t> fines_;
    size_t numFines_ = 0;
    size_t siguienteFin_ = 0;  // the first end at or after inicio_
    bool agotado_ = false;
    bool empezado_ = false;
    std::string larga_;  // the kept start of a line longer than the buffer holds
};

} // namespace dxf
