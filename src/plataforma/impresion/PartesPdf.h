#pragma once

#include <filesystem>
#include <set>
#include <vector>

namespace plataforma {

// Appends the pages of `partes`, in order, to the PDF file `destino` (made of them alone
// when `sustituye` or when it does not exist). False when a file cannot be read or the
// result cannot be written: `destino` is then as it was.
bool AnadePaginasPdf(const std::filesystem::path& destino, const std::vector<std::filesystem::path>& partes,
                     bool sustituye = false);

// The numbered name beside a PDF file: "name_2.pdf", "name_3.pdf"... the first free one.
std::filesystem::path NombrePdfLibre(const std::filesystem::path& fichero);

// The files that another program's jobs write beside a PDF file chosen for a job (under
// the numbered names above): those already there are noted first, so that only the ones
// written since are joined to the chosen file afterwards.
class PartesPdf {
public:
    explicit PartesPdf(std::filesystem::path fichero);

    // The numbered files written since, in number order (the order they were written in).
    std::vector<std::filesystem::path> Nuevas() const;
    // Appends them to the chosen file (which they make up alone when `sustituye`, or when
    // it does not exist) and removes them. False when they could not be joined: they stay.
    bool Une(bool sustituye);
    // The same into another file (the chosen file's pages while they wait to replace it).
    bool UneEn(const std::filesystem::path& destino, bool sustituye);

private:
    std::vector<std::pair<int, std::filesystem::path>> Numeradas() const;

    std::filesystem::path fichero_;
    std::set<std::filesystem::path> previas_;
};

} // namespace plataforma
