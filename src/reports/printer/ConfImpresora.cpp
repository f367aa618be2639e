/*
 * Keeps a printer setup, made of a mode and the driver, device and output names, and moves it
 * between a text line in an ini file, a PreparacionImpresora and a QPrinter. Linea and LeeLinea
 * mirror each other, so a field added to one must take the same place in the other. `completa_`
 * tells whether the setup can be used: Lee clears it and sets it again after reading a full line,
 * PonPreparacion and PonImpresora set it, and without it no name or preparation is handed out.
 */
#include "reports/printer/ConfImpresora.h"

#include "plataforma/base/Carpetas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/impresion/PreparacionQt.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <limits>

namespace reports {

namespace {

// The settings layer has no line limit: a line is kept whole, whatever its names.
constexpr size_t largoLinea = std::numeric_limits<size_t>::max();
// A device with exactly this name means output to a file, whose path travels in `salida`.
constexpr std::string_view nombrePDF = "PDF";

// Texts go between brackets; a bracket or backslash inside one is escaped with a
// backslash, so that any printer name reads back.
std::string Entre(std::string_view texto)
{
    std::string s = "[";
    for (const char c : texto) {
        // A printer called Sala [2] is written as [Sala \[2\]].
        if (c == '[' || c == ']' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + "]";
}

// Reads the next bracketed text from `pos`; false when a bracket is missing.
bool LeeEntre(std::string_view linea, size_t& pos, std::string& texto)
{
    // Whatever precedes the opening bracket is skipped, so the commas between fields need no step
    // of their own. `pos` moves past the closing bracket on success alone.
    const size_t abre = linea.find('[', pos);
    if (abre == std::string_view::npos)
        return false;
    texto.clear();
    for (size_t i = abre + 1; i < linea.size(); ++i) {
        const char c = linea[i];
        // The escaped character is taken as it is, so an escaped bracket does not close the text.
        if (c == '\\' && i + 1 < linea.size()) {
            texto += linea[++i];
        } else if (c == ']') {
            pos = i + 1;
            return true;
        } else {
            texto += c;
        }
    }
    return false;
}

// `cuantos` comma-separated whole numbers in the text.
bool LeeNumeros(std::string_view texto, size_t cuantos, std::vector<long>& numeros)
{
    numeros.clear();
    size_t pos = 0;
    // Stops at the count asked for, so further fields are ignored; too few fields, or one that
    // does not read as a number, fail.
    while (numeros.size() < cuantos) {
        const size_t coma = texto.find(',', pos);
        const std::string_view campo =
            texto.substr(pos, coma == std::string_view::npos ? std::string_view::npos : coma - pos);
        long v = 0;
        if (!plataforma::LeeEnteroC(campo, v))
            return false;
        numeros.push_back(v);
        if (coma == std::string_view::npos)
            break;
        pos = coma + 1;
    }
    return numeros.size() == cuantos;
}

std::filesystem::path Fichero(const std::optional<std::filesystem::path>& f)
{
    return f ? *f : plataforma::FicheroWinIni();
}

} // namespace

std::string ConfImpresora::Linea(const ModoImpresora& m, const NombresImpresora& n)
{
    // The device name inside the mode is cut to 31 bytes, while the one in `n` is written whole.
    std::string s = Entre(n.controlador) + "," + Entre(n.dispositivo) + "," + Entre(n.salida)
        + "," + Entre(m.nombreDispositivo.substr(0, 31)) + ",";
    // Eighteen numbers in the order LeeLinea takes them. campos is unsigned but goes out as
    // signed: 4294967295 is written as -1, and the cast on reading restores it.
    const long numeros[] = {m.versionFormato, m.versionControlador, m.tamano,
                            m.extraControlador, static_cast<int32_t>(m.campos), m.orientacion,
                            m.papel, m.largoPapel, m.anchoPapel, m.escala, m.copias, m.bandeja,
                            m.calidad, m.color, m.duplex, m.resolucionY, m.opcionTT,
                            m.intercalar};
    for (const long v : numeros)
        s += std::to_string(v) + ",";
    s += Entre(m.nombreFormulario.substr(0, 31)) + ",";
    const uint32_t finales[] = {m.pixelesLogicos, m.bitsPorPixel, m.anchoPixeles, m.altoPixeles,
                                m.opcionesPantalla, m.frecuencia, m.metodoICM, m.intentoICM,
                                m.tipoSoporte, m.tipoTramado, m.reservado1, m.reservado2};
    for (size_t i = 0; i < std::size(finales); ++i)
        s += std::to_string(static_cast<int32_t>(finales[i])) + (i + 1 < std::size(finales) ? "," : "");
    return s;
}

// Fails at the first missing or malformed part; by then `m` and `n` may be partly filled, so they
// must not be used after false.
bool ConfImpresora::LeeLinea(std::string_view linea, ModoImpresora& m, NombresImpresora& n)
{
    size_t pos = 0;
    if (!LeeEntre(linea, pos, n.controlador) || !LeeEntre(linea, pos, n.dispositivo)
        || !LeeEntre(linea, pos, n.salida))
        return false;
    m = ModoImpresora{};
    if (!LeeEntre(linea, pos, m.nombreDispositivo))
        return false;
    m.nombreDispositivo = m.nombreDispositivo.substr(0, 31);
    const size_t coma = linea.find(',', pos);
    if (coma == std::string_view::npos)
        return false;
    const size_t abre = linea.find('[', coma);
    if (abre == std::string_view::npos)
        return false;
    std::vector<long> v;
    // The numbers end with a comma before the form name.
    std::string_view primeros = linea.substr(coma + 1, abre - coma - 1);
    if (!primeros.empty() && primeros.back() == ',')
        primeros.remove_suffix(1);
    if (!LeeNumeros(primeros, 18, v))
        return false;
    m.versionFormato = static_cast<uint16_t>(v[0]);
    m.versionControlador = static_cast<uint16_t>(v[1]);
    m.tamano = static_cast<uint16_t>(v[2]);
    m.extraControlador = static_cast<uint16_t>(v[3]);
    m.campos = static_cast<uint32_t>(v[4]);
    // Same order as in Linea, after the five fields above: orientacion is v[5] and intercalar
    // v[17], the last of the 18.
    int16_t* cortos[] = {&m.orientacion, &m.papel,  &m.largoPapel,  &m.anchoPapel, &m.escala,
                         &m.copias,      &m.bandeja, &m.calidad,    &m.color,      &m.duplex,
                         &m.resolucionY, &m.opcionTT, &m.intercalar};
    for (size_t i = 0; i < std::size(cortos); ++i)
        *cortos[i] = static_cast<int16_t>(v[5 + i]);
    pos = abre;
    if (!LeeEntre(linea, pos, m.nombreFormulario))
        return false;
    m.nombreFormulario = m.nombreFormulario.substr(0, 31);
    const size_t coma2 = linea.find(',', pos);
    if (coma2 == std::string_view::npos || !LeeNumeros(linea.substr(coma2 + 1), 12, v))
        return false;
    m.pixelesLogicos = static_cast<uint16_t>(v[0]);
    // Eleven values from v[1] on, since v[0] went to pixelesLogicos.
    uint32_t* largos[] = {&m.bitsPorPixel, &m.anchoPixeles, &m.altoPixeles, &m.opcionesPantalla,
                          &m.frecuencia,   &m.metodoICM,    &m.intentoICM,  &m.tipoSoporte,
                          &m.tipoTramado,  &m.reservado1,   &m.reservado2};
    for (size_t i = 0; i < std::size(largos); ++i)
        *largos[i] = static_cast<uint32_t>(v[1 + i]);
    // The private bytes are not in the line; a zeroed block of the declared size takes their
    // place.
    m.privado.assign(m.extraControlador, 0);
    return true;
}

// Returns 0 when written and 1 when not, as Lee does for reading.
int ConfImpresora::Graba(std::string_view seccion, std::string_view clave,
                         const ModoImpresora& modo, const NombresImpresora& nombres,
                         const std::optional<std::filesystem::path>& fichero)
{
    return plataforma::EscribeCadenaIni(Fichero(fichero), seccion, clave, Linea(modo, nombres))
        ? 0
        : 1;
}

std::string ConfImpresora::LineaGuardada(std::string_view seccion, std::string_view clave,
                                         const std::optional<std::filesystem::path>& fichero)
{
    return plataforma::LeeCadenaIni(Fichero(fichero), seccion, clave, "", largoLinea);
}

int ConfImpresora::Lee(std::string_view seccion, std::string_view clave,
                       const std::optional<std::filesystem::path>& fichero)
{
    // Cleared first, so that a failed read does not leave the earlier setup marked as usable.
    completa_ = false;
    modo_ = {};
    nombres_ = {};
    const std::string linea = LineaGuardada(seccion, clave, fichero);
    if (linea.empty() || !LeeLinea(linea, modo_, nombres_))
        return 1;
    completa_ = true;
    return 0;
}

std::optional<std::string> ConfImpresora::Controlador() const
{
    return completa_ ? std::optional(nombres_.controlador) : std::nullopt;
}

std::optional<std::string> ConfImpresora::Dispositivo() const
{
    return completa_ ? std::optional(nombres_.dispositivo) : std::nullopt;
}

std::optional<std::string> ConfImpresora::Salida() const
{
    return completa_ ? std::optional(nombres_.salida) : std::nullopt;
}

plataforma::EstadoImpresora ConfImpresora::EstadoImpresora() const
{
    if (!completa_)
        return plataforma::EstadoImpresora::Desaparecida;
    // File output needs no system printer, so it counts as available without a query.
    if (nombres_.dispositivo == nombrePDF)
        return plataforma::EstadoImpresora::Disponible;
    return plataforma::SistemaImpresionActual().Consulta(nombres_.dispositivo);
}

plataforma::DestinoImpresion ConfImpresora::Aplica(QPrinter& p) const
{
    if (!completa_)
        return {};
    const plataforma::PreparacionImpresora prep = Preparacion(modo_, nombres_);
    plataforma::AplicaAjustes(p, prep);
    // A calidad of zero or less is not taken as a resolution, and the printer keeps the one it
    // has.
    if (modo_.calidad > 0)
        p.setResolution(modo_.calidad);
    return {prep.impresora, prep.fichero, prep.duplex};
}

void ConfImpresora::DesdeImpresora(const QPrinter& p, ModoImpresora& m, NombresImpresora& n)
{
    m = ModoImpresora{};
    DesdePreparacion(plataforma::PreparacionDe(p), m, n);
    // These lines follow DesdePreparacion because it may set nombreFormulario too, and the name
    // from the printer's own page layout has to win.
    m.calidad = static_cast<int16_t>(p.resolution());
    m.resolucionY = m.calidad;
    m.nombreFormulario = p.pageLayout().pageSize().name().toStdString().substr(0, 31);
}

plataforma::PreparacionImpresora ConfImpresora::Preparacion(const ModoImpresora& m,
                                                            const NombresImpresora& n)
{
    plataforma::PreparacionImpresora p;
    if (n.dispositivo == nombrePDF)
        p.fichero = n.salida;
    else
        p.impresora = n.dispositivo;
    // Values outside the accepted ones fall to a default: orientacion 0 gives 1, copias 0 gives 1,
    // color 0 gives 2 and duplex 7 gives 1.
    p.orientacion = m.orientacion == 2 ? 2 : 1;
    p.copias = std::max<int>(1, m.copias);
    p.papel = m.papel;
    p.anchoPapel = m.anchoPapel;
    p.largoPapel = m.largoPapel;
    p.color = m.color == 1 ? 1 : 2;
    p.duplex = m.duplex == 2 || m.duplex == 3 ? m.duplex : 1;
    p.intercalar = m.intercalar != 0;
    return p;
}

// Overwrites the fields a preparation carries; others, such as calidad and escala, keep what `m`
// had. A file name, when present, decides for the PDF device over the printer name.
void ConfImpresora::DesdePreparacion(const plataforma::PreparacionImpresora& p, ModoImpresora& m,
                                     NombresImpresora& n)
{
    const bool pdf = !p.fichero.empty();
    n.controlador = pdf ? "" : "CUPS";
    n.dispositivo = pdf ? std::string(nombrePDF) : p.impresora;
    n.salida = pdf ? p.fichero.string() : "";
    m.nombreDispositivo = n.dispositivo.substr(0, 31);
    m.orientacion = static_cast<int16_t>(p.orientacion == 2 ? 2 : 1);
    // The upper limit keeps the count within 16 bits: 40000 becomes 9999.
    m.copias = static_cast<int16_t>(std::clamp(p.copias, 1, 9999));
    // With a paper code of 0 or less the mode keeps its paper, sizes and form name.
    if (p.papel > 0) {
        m.papel = static_cast<int16_t>(p.papel);
        m.anchoPapel = static_cast<int16_t>(p.anchoPapel);
        m.largoPapel = static_cast<int16_t>(p.largoPapel);
        const QPageSize papel = plataforma::PapelDeCodigo(p.papel, p.anchoPapel, p.largoPapel);
        if (papel.isValid())
            m.nombreFormulario = papel.name().toStdString().substr(0, 31);
    }
    m.color = static_cast<int16_t>(p.color == 1 ? 1 : 2);
    m.duplex = static_cast<int16_t>(p.duplex == 2 || p.duplex == 3 ? p.duplex : 1);
    m.intercalar = p.intercalar ? 1 : 0;
}

plataforma::PreparacionImpresora ConfImpresora::Preparacion() const
{
    return completa_ ? Preparacion(modo_, nombres_) : plataforma::PreparacionImpresora{};
}

void ConfImpresora::PonPreparacion(const plataforma::PreparacionImpresora& p)
{
    // A complete setup is changed in place, so fields the preparation lacks survive. Otherwise it
    // starts from defaults, as a failed Lee may have left half-read values.
    if (!completa_) {
        modo_ = ModoImpresora{};
        nombres_ = NombresImpresora{};
    }
    DesdePreparacion(p, modo_, nombres_);
    completa_ = true;
}

void ConfImpresora::PonImpresora(const QPrinter& impresora)
{
    // Unlike PonPreparacion, this keeps nothing of the earlier mode, because DesdeImpresora starts
    // from a blank one.
    DesdeImpresora(impresora, modo_, nombres_);
    completa_ = true;
}

} // namespace reports
