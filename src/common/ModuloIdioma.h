#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// The resources of one language: a string table by id (the message texts and
// the currency rows 280-286) and the named texts. An absent entry reads as the
// empty string, as a string table gives it.
class ModuloIdioma {
public:
    virtual ~ModuloIdioma() = default;
    virtual std::string Cadena(int id) const = 0;
    // False when the module has no resource of that name.
    virtual bool Recurso(std::string_view nombre, std::string& texto) const = 0;
};

// The program's own module: the built-in Spanish texts.
const ModuloIdioma& ModuloPropio();

// A language file installed beside the program. UTF-8 text, one entry a line:
//   <id>TAB<text>      string of the table
//   <NAME>TAB<text>    named text
// "\n" in a text is a line break, "\t" a tab, "\\" a backslash and "\"" a
// quote; any other backslash stands for itself. Blank lines and lines
// beginning with '#' are ignored.
class ModuloFicheroIdioma : public ModuloIdioma {
public:
    std::string Cadena(int id) const override;
    bool Recurso(std::string_view nombre, std::string& texto) const override;

    // Null when the file cannot be read or a line is malformed (a line
    // without a tab, an id that is not a number).
    static std::unique_ptr<ModuloFicheroIdioma> Carga(const std::filesystem::path& fichero);
    static std::unique_ptr<ModuloFicheroIdioma> Interpreta(std::string_view contenido);

private:
    std::map<int, std::string> cadenas_;
    std::map<std::string, std::string, std::less<>> recursos_;
};

// The escapes of the file format, both ways.
std::string DesescapaTextoIdioma(std::string_view texto);
std::string EscapaTextoIdioma(std::string_view texto);

} // namespace common
