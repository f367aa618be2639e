#pragma once

#include "plataforma/dbase/TablaDbf.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plataforma {

// An index of a dBase table in a small file format of our own: named tags,
// each ordering the live records (those not marked deleted) ascending by the
// stored text of one field, equal keys in physical order. The file is only a
// cache of the table: it is built again whenever it is missing, stale or the
// table was packed.
//
// File: "VNDX", u16 version 1, u16 tag count, u32 record count of the table,
// u16 record length; per tag: name[11], field[11] (NUL padded), u32 entry
// count, then that many u32 record numbers (from 0). Little-endian.
class IndiceDbf
{
public:
    struct Etiqueta
    {
        std::string nombre;
        std::string campo;
        std::vector<int> registros;
    };
    struct DescEtiqueta
    {
        std::string nombre;
        std::string campo;
    };

    // Builds the tags over the table; a tag whose field the table lacks is
    // left out.
    static IndiceDbf Construye(const TablaDbf& tabla, const std::vector<DescEtiqueta>& etiquetas);
    // Reads the file; nothing when it is missing, damaged or does not fit the
    // table (another record count or record length, an entry out of range).
    static std::optional<IndiceDbf> Abre(const std::filesystem::path& fichero, const TablaDbf& tabla);

    bool Guarda(const std::filesystem::path& fichero) const;
    std::string Bytes() const;

    // The tag of that name (ignoring case), or nothing.
    const Etiqueta* Busca(std::string_view nombre) const;
    const std::vector<Etiqueta>& Etiquetas() const { return etiquetas_; }

private:
    std::vector<Etiqueta> etiquetas_;
    unsigned long numRegistros_ = 0;
    unsigned longitudRegistro_ = 0;
};

} // namespace plataforma
