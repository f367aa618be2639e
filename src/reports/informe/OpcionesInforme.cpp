/*
 * Keeps the report options in memory and in INFORME.CFG, the report's target in memory, and the
 * observations in a text file of the work folder. Loading an existing file and saving both replace
 * the program-wide copy, while going back to the defaults leaves the file alone. Both files are
 * written through one function, which a test can replace.
 */
#include "reports/informe/OpcionesInforme.h"

#include "common/EspacioTrabajo.h"
#include "plataforma/base/Carpetas.h"
#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Texto1252.h"

#include <fstream>

namespace fs = std::filesystem;

namespace reports {

namespace {

// Built on first use, so it is ready whatever the order in which other statics are initialised.
OpcionesInforme& Global()
{
    static OpcionesInforme o = OpcionesInforme::PorDefecto();
    return o;
}

fs::path FicheroObservaciones() { return common::ObtenDirTrabajo() / "OBSERVACIONES.TXT"; }

EscrituraInforme& Escritura()
{
    static EscrituraInforme e;
    return e;
}

bool Escribe(const fs::path& fichero, std::string_view bytes)
{
    if (Escritura())
        return Escritura()(fichero, bytes);
    return plataforma::EscribeFicheroAtomico(fichero, bytes);
}

} // namespace

OpcionesInforme OpcionesInforme::PorDefecto()
{
    OpcionesInforme o;
    o.palabra.fill(1);
    // Words 6, 9 and 10 have no name in the enumeration but are stored like the others.
    for (size_t p : {6, 9, 10, 12, 20, 23})
        o.palabra[p] = 0;
    return o;
}

OpcionesInforme OpcionesInforme::Actual() { return Global(); }

void OpcionesInforme::Restablece() { Global() = PorDefecto(); }

namespace {
uint8_t informeEnRTF = 0;
}

uint8_t InformeEnRTF() { return informeEnRTF; }
void PonInformeEnRTF(uint8_t rtf) { informeEnRTF = rtf; }

fs::path FicheroOpcionesInforme() { return plataforma::CarpetaPrograma() / "DATOS" / "INFORME.CFG"; }

OpcionesInforme OpcionesInforme::Carga(OpcionesInforme& registro)
{
    const fs::path fichero = FicheroOpcionesInforme();
    std::error_code ec;
    fs::create_directories(fichero.parent_path(), ec);
    std::ifstream in(fichero, std::ios::binary);
    if (!in) {
        registro = OpcionesInforme{};
        return registro;
    }
    // Zeroed first, so a short file reads as zeros past its end: 30 bytes fill words 0 to 6 and
    // the low half of word 7.
    unsigned char bytes[kTamanoFichero] = {};
    in.read(reinterpret_cast<char*>(bytes), kTamanoFichero);
    const size_t leidos = static_cast<size_t>(in.gcount());
    OpcionesInforme o;
    for (size_t i = 0; i < kPalabras; ++i) {
        const unsigned char* b = bytes + 4 * i;
        // Assembled by shifts, so the machine's byte order does not matter: 01 02 00 00 gives 513.
        o.palabra[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                       uint32_t(b[3]) << 24;
    }
    // One missing byte is enough: a file of 92 bytes holds word 22, yet words 13 to 23 are
    // replaced all the same.
    if (leidos < kTamanoFichero) {
        o.palabra[CopiaSituacion1] = o.palabra[SituacionProductos];
        o.palabra[CopiaSituacion2] = o.palabra[SituacionProductos];
        for (size_t i = ResultadoVolumetrico; i < kPalabras; ++i)
            o.palabra[i] = Global().palabra[i];
    }
    // Must follow the loop above, which still reads the previous program-wide words.
    Global() = o;
    registro = o;
    return registro;
}

bool OpcionesInforme::Graba(OpcionesInforme registro)
{
    Global() = registro;
    const fs::path fichero = FicheroOpcionesInforme();
    std::error_code ec;
    fs::create_directories(fichero.parent_path(), ec);
    std::string bytes;
    bytes.reserve(kTamanoFichero);
    for (uint32_t w : registro.palabra)
        for (int d = 0; d < 32; d += 8)
            bytes.push_back(static_cast<char>((w >> d) & 0xFF));
    return Escribe(fichero, bytes);
}

// Without a terminator, find gives npos and substr keeps the whole text. The empty file left by no
// text reads back as nothing in LeeObservaciones.
bool GrabaObservaciones(std::optional<std::string_view> texto)
{
    // The text ends at its terminator, as the file never holds one.
    const std::string bytes =
        texto ? plataforma::Utf8A1252(texto->substr(0, texto->find('\0'))) : std::string();
    return Escribe(FicheroObservaciones(), bytes);
}

std::optional<std::string> LeeObservaciones()
{
    std::string bytes;
    if (!plataforma::LeeFichero(FicheroObservaciones(), bytes) || bytes.empty())
        return std::nullopt;
    return plataforma::A1252Utf8(bytes);
}

void InyectaEscrituraInforme(EscrituraInforme escribe) { Escritura() = std::move(escribe); }

} // namespace reports
