#pragma once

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
    bool LeeDos(std::string_view& primera, std::string_view& segunda);

private:
    bool Entera(size_t desde, std::string_view& linea, size_t& siguiente) const;
    bool Rellena();
    void SaltaMarcaOrden();

    std::FILE* fichero_;
    std::vector<char> buffer_;
    size_t inicio_ = 0;
    size_t fin_ = 0;
    bool agotado_ = false;
    bool empezado_ = false;
    std::string larga_;  // the kept start of a line longer than the buffer holds
};

} // namespace dxf
