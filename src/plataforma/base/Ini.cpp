#include "plataforma/base/Ini.h"

#include "plataforma/base/EscrituraAtomica.h"
#include "plataforma/base/Numeros.h"
#include "plataforma/base/Texto1252.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace plataforma {

namespace {

std::string_view Recorta(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// One line of the file (UTF-8, without its line break) and what it is.
struct Linea {
    std::string texto;
    std::string salto; // "\r\n", "\n", "\r" or "" for a last line without break
};

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool EsUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        char32_t c = 0, minimo = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1, c = b & 0x1F, minimo = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2, c = b & 0x0F, minimo = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3, c = b & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        if (i + n >= s.size())
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// The lines of a file read, each in UTF-8. The encoding is decided line by line: a line
// whose bytes are UTF-8 (the programs' own lines) is kept as it is, any other line is
// Windows-1252 (the maker's files, a line left by an older tool), so one stray byte never
// changes how the rest of the file reads nor what a write stores for it. A line ends in
// CR LF, LF or a bare CR (bytes no UTF-8 sequence holds): the shared settings file is
// written by both programs and by users' editors. A byte-order mark is dropped.
std::vector<Linea> Lineas(std::string_view bytes)
{
    if (bytes.starts_with(kMarcaUtf8))
        bytes.remove_prefix(kMarcaUtf8.size());
    std::vector<Linea> r;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t fin = bytes.find_first_of("\r\n", i);
        Linea l;
        std::string_view texto;
        if (fin == std::string_view::npos) {
            texto = bytes.substr(i);
            i = bytes.size();
        } else {
            texto = bytes.substr(i, fin - i);
            const bool crlf = bytes[fin] == '\r' && fin + 1 < bytes.size() && bytes[fin + 1] == '\n';
            l.salto = crlf ? "\r\n" : std::string(1, bytes[fin]);
            i = fin + l.salto.size();
        }
        l.texto = EsUtf8(texto) ? std::string(texto) : A1252Utf8(texto);
        r.push_back(std::move(l));
    }
    return r;
}

std::optional<std::string_view> NombreSeccion(std::string_view linea)
{
    linea = Recorta(linea);
    if (linea.empty() || linea.front() != '[')
        return std::nullopt;
    linea.remove_prefix(1);
    const size_t fin = linea.find(']');
    return Recorta(linea.substr(0, fin));
}

// Key and raw value of a "key=value" line; nothing for comments and malformed lines.
bool ParClave(std::string_view linea, std::string_view& clave, std::string_view& valor)
{
    const std::string_view t = Recorta(linea);
    if (t.empty() || t.front() == ';')
        return false;
    const size_t igual = t.find('=');
    if (igual == std::string_view::npos)
        return false;
    clave = Recorta(t.substr(0, igual));
    valor = Recorta(t.substr(igual + 1));
    return !clave.empty();
}

// Where a section and a key lie among the lines.
struct Posicion {
    std::optional<size_t> seccion;  // header line of the first matching section
    size_t finSeccion = 0;          // one past the section's last line
    size_t ultimaClave = 0;         // one past the section's last key/non-blank line
    std::optional<size_t> clave;    // first matching key line in that section
};

Posicion Busca(const std::vector<Linea>& lineas, std::string_view seccion, std::string_view clave)
{
    Posicion p;
    for (size_t i = 0; i < lineas.size(); ++i) {
        const auto nombre = NombreSeccion(lineas[i].texto);
        if (nombre && IgualesSinMayusculas(*nombre, seccion)) {
            p.seccion = i;
            break;
        }
    }
    if (!p.seccion)
        return p;
    size_t i = *p.seccion + 1;
    p.ultimaClave = i;
    for (; i < lineas.size(); ++i) {
        if (NombreSeccion(lineas[i].texto))
            break;
        if (!Recorta(lineas[i].texto).empty())
            p.ultimaClave = i + 1;
        std::string_view k, v;
        if (!p.clave && !clave.empty() && ParClave(lineas[i].texto, k, v) && IgualesSinMayusculas(k, clave))
            p.clave = i;
    }
    p.finSeccion = i;
    return p;
}

std::string QuitaComillas(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::vector<Linea> LeeLineas(const std::filesystem::path& fichero, bool& existe)
{
    std::string bytes;
    existe = LeeFichero(fichero, bytes);
    return Lineas(bytes);
}

// The programs write their own files in UTF-8, so that any path survives: every UTF-8 line
// goes back byte for byte, a Windows-1252 one as the same text in UTF-8.
std::string Une(const std::vector<Linea>& lineas)
{
    std::string r;
    for (const auto& l : lineas)
        r += l.texto + l.salto;
    return r;
}

// Holds an exclusive advisory lock on the file's folder: the file itself is
// replaced by rename, so a lock on it would not be seen by the next writer.
class CerrojoCarpeta {
public:
    explicit CerrojoCarpeta(const std::filesystem::path& fichero)
    {
        std::filesystem::path dir = fichero.parent_path();
        if (dir.empty())
            dir = ".";
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~CerrojoCarpeta()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    CerrojoCarpeta(const CerrojoCarpeta&) = delete;
    CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;
    bool Tomado() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// New lines take the file's own line end; CR LF, as the system's files have, when none.
std::string SaltoDelFichero(const std::vector<Linea>& lineas)
{
    for (const auto& l : lineas)
        if (!l.salto.empty())
            return l.salto;
    return "\r\n";
}

// Runs a change of the lines under the lock; the change returns false when it
// has nothing to write.
template <typename F>
bool Modifica(const std::filesystem::path& fichero, F cambio)
{
    CerrojoCarpeta cerrojo(fichero);
    if (!cerrojo.Tomado())
        return false;
    bool existe = false;
    std::vector<Linea> lineas = LeeLineas(fichero, existe);
    if (!existe && std::filesystem::exists(fichero))
        return false; // present but unreadable: never replace it blindly
    if (!cambio(lineas))
        return true;
    return EscribeFicheroAtomico(fichero, Une(lineas));
}

std::string UnaLinea(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c == '\r' || c == '\n')
            c = ' ';
    return r;
}

std::string CortaUtf8(const std::string& s, size_t limite)
{
    // Cut on characters: the limit counts Windows-1252 bytes, one per character.
    size_t n = 0, i = 0;
    while (i < s.size() && n < limite) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t largo = 1;
        if (b >= 0xF0)
            largo = 4;
        else if (b >= 0xE0)
            largo = 3;
        else if (b >= 0xC0)
            largo = 2;
        i = std::min(s.size(), i + largo);
        ++n;
    }
    return s.substr(0, i);
}

std::optional<std::string> Valor(const std::filesystem::path& fichero, std::string_view seccion,
                                  std::string_view clave)
{
    if (clave.empty())
        return std::nullopt;
    bool existe = false;
    const std::vector<Linea> lineas = LeeLineas(fichero, existe);
    const Posicion p = Busca(lineas, seccion, clave);
    if (!p.clave)
        return std::nullopt;
    std::string_view k, v;
    ParClave(lineas[*p.clave].texto, k, v);
    return QuitaComillas(v);
}

} // namespace

std::string LeeCadenaIni(const std::filesystem::path& fichero, std::string_view seccion,
                         std::string_view clave, std::string_view porDefecto, size_t limite)
{
    const auto v = Valor(fichero, seccion, clave);
    return CortaUtf8(v ? *v : std::string(porDefecto), limite);
}

int LeeEnteroIni(const std::filesystem::path& fichero, std::string_view seccion,
                 std::string_view clave, int porDefecto)
{
    const auto v = Valor(fichero, seccion, clave);
    if (!v || v->empty())
        return porDefecto;
    return static_cast<int>(ValorEnteroC(*v));
}

bool EscribeCadenaIni(const std::filesystem::path& fichero, std::string_view seccion,
                      std::string_view clave, std::string_view valor)
{
    if (clave.empty())
        return false;
    const std::string sec = UnaLinea(seccion);
    const std::string cla = UnaLinea(clave);
    const std::string val = UnaLinea(valor);
    return Modifica(fichero, [&](std::vector<Linea>& lineas) {
        const std::string salto = SaltoDelFichero(lineas);
        const Posicion p = Busca(lineas, sec, cla);
        if (p.clave) {
            std::string_view k, v;
            ParClave(lineas[*p.clave].texto, k, v);
            lineas[*p.clave].texto = std::string(k) + "=" + val;
            return true;
        }
        if (!lineas.empty() && lineas.back().salto.empty())
            lineas.back().salto = salto;
        if (p.seccion) {
            lineas.insert(lineas.begin() + static_cast<std::ptrdiff_t>(p.ultimaClave),
                          Linea{cla + "=" + val, salto});
            return true;
        }
        if (!lineas.empty() && !Recorta(lineas.back().texto).empty())
            lineas.push_back(Linea{"", salto});
        lineas.push_back(Linea{"[" + sec + "]", salto});
        lineas.push_back(Linea{cla + "=" + val, salto});
        return true;
    });
}

bool BorraClaveIni(const std::filesystem::path& fichero, std::string_view seccion, std::string_view clave)
{
    if (clave.empty())
        return false;
    return Modifica(fichero, [&](std::vector<Linea>& lineas) {
        const Posicion p = Busca(lineas, seccion, clave);
        if (!p.clave)
            return false;
        lineas.erase(lineas.begin() + static_cast<std::ptrdiff_t>(*p.clave));
        return true;
    });
}

bool BorraSeccionIni(const std::filesystem::path& fichero, std::string_view seccion)
{
    return Modifica(fichero, [&](std::vector<Linea>& lineas) {
        const Posicion p = Busca(lineas, seccion, {});
        if (!p.seccion)
            return false;
        lineas.erase(lineas.begin() + static_cast<std::ptrdiff_t>(*p.seccion),
                     lineas.begin() + static_cast<std::ptrdiff_t>(p.finSeccion));
        return true;
    });
}

} // namespace plataforma
