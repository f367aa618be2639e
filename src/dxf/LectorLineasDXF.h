#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace dxf {

// Reads a drawing line by line through a large buffer. A line ends with LF or CR LF
// (the line end is not part of it); a line longer than the limit is cut there and its
// rest is read as the next line.
class LectorLineasDXF {
public:
    static constexpr size_t kLimiteLinea = 4095;

    explicit LectorLineasDXF(std::FILE* fichero);

    // False at end of file (nothing read); the view stays valid until the next call.
    bool Lee(std::string_view& linea);

private:
    bool Rellena();

    std::FILE* fichero_;
    std::vector<char> buffer_;
    size_t inicio_ = 0;
    size_t fin_ = 0;
    bool agotado_ = false;
};

} // namespace dxf
