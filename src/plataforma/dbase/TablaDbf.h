#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// One field of a dBase III table: character (C) or numeric (N).
struct CampoDbf
{
    std::string nombre; // at most 10 characters
    char tipo = 'C';
    int longitud = 1;
    int decimales = 0;

    bool operator==(const CampoDbf&) const = default;
};

// A dBase III table (.DBF without memo fields), held whole in memory: the
// lists are small, and every change is written back as a whole file that
// replaces the old one by a rename, so the other program that reads the file
// never sees half of a write.
//
// Records are numbered from 0 in physical order. Texts are UTF-8 here and
// Windows-1252 in the file; field widths count the encoded bytes.
class TablaDbf
{
public:
    // Nothing (quietly) when the file is missing, cannot be read, is not a
    // dBase III table or is shorter or longer than its header says.
    static std::optional<TablaDbf> Abre(const std::filesystem::path& fichero);
    // A new empty table written to the file, replacing one of that name.
    // Nothing when the structure is not valid or the file cannot be written.
    static std::optional<TablaDbf> Crea(const std::filesystem::path& fichero,
                                        const std::vector<CampoDbf>& campos);
    // A table in memory only (for building a content that Guarda writes).
    static std::optional<TablaDbf> Nueva(const std::vector<CampoDbf>& campos);
    static bool EstructuraValida(const std::vector<CampoDbf>& campos);

    const std::filesystem::path& Fichero() const { return fichero_; }
    void PonFichero(const std::filesystem::path& fichero) { fichero_ = fichero; }
    // Writes the whole table to its file (temporary name, then rename).
    bool Guarda() const;
    // The same without the wait on the disk: the file is whole in place on
    // return, and the background writer flushes it (EscribeFicheroSinEsperar).
    bool GuardaSinEsperar() const;
    // The file image: header, records and the end-of-file mark.
    std::string Bytes() const;

    const std::vector<CampoDbf>& Campos() const { return campos_; }
    int NumCampos() const { return static_cast<int>(campos_.size()); }
    // Field index by name ignoring case; -1 when the table lacks it.
    int IndiceCampo(std::string_view nombre) const;

    int NumRegistros() const { return static_cast<int>(registros_.size()); }
    int NumVivos() const;
    bool Borrado(int registro) const;
    void MarcaBorrado(int registro, bool borrado = true);
    // Appends a record with every field blank; its number.
    int AnadeEnBlanco();
    // Removes the records marked deleted.
    void Empaqueta();
    void VaciaRegistros() { registros_.clear(); }

    // The stored bytes of a field, converted to UTF-8: character fields blank
    // padded, numeric fields right-aligned.
    std::string TextoCrudo(int registro, int campo) const;
    // The same bytes as stored (Windows-1252), the key of an index.
    std::string_view BytesCampo(int registro, int campo) const;
    size_t LongitudRegistro() const { return longitudRegistro_; }
    // The stored text with its trailing blanks removed, but never its first
    // character: an all-blank field reads as one blank.
    std::string Texto(int registro, int campo) const;
    bool EnBlanco(int registro, int campo) const;
    // The SQL view: a blank field is NULL; a character field loses its
    // trailing blanks.
    std::optional<std::string> TextoONulo(int registro, int campo) const;
    std::optional<double> NumeroONulo(int registro, int campo) const;
    // The value as an integer (the whole part); 0 for a blank field.
    long Entero(int registro, int campo) const;
    double Real(int registro, int campo) const;

    // Assignments; false when the value does not fit the field. A text that
    // is too long is cut at the width; a number that does not fit leaves the
    // field as it was.
    bool AsignaTexto(int registro, int campo, std::string_view utf8);
    bool AsignaNumero(int registro, int campo, double valor);
    bool AsignaEntero(int registro, int campo, long valor);
    void AsignaNulo(int registro, int campo);
    // Copies a field of another table (or of this one), converting between
    // character and numeric fields and between numeric precisions.
    bool AsignaCampo(int registro, int campo, const TablaDbf& origen, int registroOrigen, int campoOrigen);

private:
    TablaDbf() = default;
    size_t Desplazamiento(int campo) const { return desplazamientos_.at(campo); }
    void PonBytes(int registro, int campo, std::string_view bytes);

    std::filesystem::path fichero_;
    std::vector<CampoDbf> campos_;
    std::vector<size_t> desplazamientos_; // from the start of the record, after the deletion flag
    size_t longitudRegistro_ = 1;
    unsigned char idioma_ = 0x57; // language driver byte: Windows ANSI
    std::vector<std::string> registros_; // each the whole record, deletion flag first
};

// Copies every live record of `origen`, in physical order, to new records of
// `destino`: each field of `destino` takes the value of the field of the same
// name (ignoring case) of `origen` when that one is not blank; the others stay
// blank. False when some value did not fit.
bool CopiaRegistrosPorNombre(const TablaDbf& origen, TablaDbf& destino);

} // namespace plataforma
