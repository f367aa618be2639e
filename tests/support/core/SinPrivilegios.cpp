/*
 * Runs a file writer once per row of a permission table and reports where its behaviour differs
 * from the row. Each row gets its own temporary root with TEMP pointed inside it, and runs in a
 * forked child when the effective user is root, or in this process otherwise. A child can hand
 * back only an exit status, so each failed check is one bit of an integer that the caller turns
 * into words.
 */
#include "core/SinPrivilegios.h"

#include "core/CarpetaTemporalTest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNadie = 65534;

// Hands over links themselves, not their targets: lchown and symlink_status do not follow a link,
// so files outside the tree keep their owner.
void Entrega(const fs::path& p)
{
    std::error_code ec;
    ::lchown(p.c_str(), kNadie, kNadie);
    if (fs::is_directory(fs::symlink_status(p, ec)))
        for (const auto& e : fs::recursive_directory_iterator(p, ec))
            ::lchown(e.path().c_str(), kNadie, kNadie);
}

struct CasoPermiso
{
    const char* nombre;
    bool existe;       // the file is there before
    mode_t modo;       // its mode
    mode_t modoCarpeta; // 0: the folder is missing
    bool escribible;
};

// An existing file is judged by its own write bit, a new one by its folder's. So 0664 in a 0555
// folder must be written, while 0444 in a 0755 folder must be refused, even though replacing it by
// rename would be possible there.
const CasoPermiso kCasos[] = {
    {"writable file in a writable folder", true, 0640, 0755, true},
    {"read-only file in a writable folder", true, 0444, 0755, false},
    {"writable file in a read-only folder", true, 0664, 0555, true},
    {"new file in a read-only folder", false, 0, 0555, false},
    {"new file in a missing folder", false, 0, 0, false},
    {"new file in a writable folder", false, 0, 0755, true},
};

constexpr const char* kViejo = "contenido anterior";

// One bit per failed check, so several fit in one exit status: 10 is kContenido plus kRestos. All
// six add up to 63, clear of the 255 a child gives when it cannot drop its rights.
enum Fallo { kResultado = 1, kContenido = 2, kModo = 4, kRestos = 8, kCarpetaCreada = 16, kPreparacion = 32 };

size_t Entradas(const fs::path& dir)
{
    std::error_code ec;
    size_t n = 0;
    // An error ends the count, so a folder that is missing or cannot be read counts as 0.
    for (auto i = fs::directory_iterator(dir, ec); !ec && i != fs::directory_iterator(); i.increment(ec))
        ++n;
    return n;
}

mode_t ModoNuevoEsperado()
{
    // umask can be read only by setting it, hence the second call that puts it back. A mask of 022
    // gives 0644.
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666 & ~m;
}

// Prepares one case under `base`, runs the writer and tells what went wrong.
int Caso(const CasoPermiso& c, const fs::path& base, const std::function<int(const fs::path&)>& escribe)
{
    const fs::path carpeta = base / "carpeta";
    const fs::path fichero = carpeta / "dibujo.dat";
    const fs::path temporal = base / "tmp";
    std::error_code ec;
    // create_directories gives false for a folder that already exists, so each case needs a fresh
    // `base`.
    if (!fs::create_directories(temporal, ec))
        return kPreparacion;
    if (c.modoCarpeta != 0) {
        if (!fs::create_directory(carpeta, ec))
            return kPreparacion;
        if (c.existe) {
            FILE* f = std::fopen(fichero.c_str(), "wb");
            // The explicit chmod gives the exact mode, whatever the umask took away at creation.
            if (!f || std::fputs(kViejo, f) < 0 || std::fclose(f) != 0 || ::chmod(fichero.c_str(), c.modo) != 0)
                return kPreparacion;
        }
        // Only after the old file is in place: a 0555 folder would refuse its creation.
        if (::chmod(carpeta.c_str(), c.modoCarpeta) != 0)
            return kPreparacion;
    }
    const int r = escribe(fichero);
    int fallos = 0;
    // Any result other than 0 or 1 fails in both kinds of case.
    if (r != (c.escribible ? 0 : 1))
        fallos |= kResultado;
    struct stat st {};
    const bool hay = ::stat(fichero.c_str(), &st) == 0;
    std::string bytes;
    if (hay) {
        if (FILE* f = std::fopen(fichero.c_str(), "rb")) {
            char buf[256];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                bytes.append(buf, n);
            std::fclose(f);
        }
    }
    if (c.escribible) {
        // The new bytes are not known here, so anything non-empty that differs from the old text
        // passes.
        if (!hay || bytes.empty() || bytes == kViejo)
            fallos |= kContenido;
        else if ((st.st_mode & 07777) != (c.existe ? c.modo : ModoNuevoEsperado()))
            fallos |= kModo;
    } else if (c.existe ? (!hay || bytes != kViejo || (st.st_mode & 07777) != c.modo) : hay) {
        fallos |= kContenido;
    }
    if (c.modoCarpeta == 0 && fs::exists(carpeta, ec))
        fallos |= kCarpetaCreada;
    // The folder may hold the file alone: a backup left beside it makes 2 entries against the 1
    // expected.
    if (Entradas(temporal) != 0 || (c.modoCarpeta != 0 && Entradas(carpeta) != (hay ? 1u : 0u)))
        fallos |= kRestos;
    ::chmod(carpeta.c_str(), 0755);
    return fallos;
}

} // namespace

int EjecutaSinPrivilegios(const std::function<int()>& f, const fs::path& entrega)
{
    if (::geteuid() != 0)
        return f();
    // Done before the fork, while this process still has the right to change owners.
    Entrega(entrega);
    const pid_t hijo = ::fork();
    if (hijo < 0)
        return -1;
    // The child ends with _exit, so it does not go on into the caller's remaining tests or run the
    // exit handlers inherited from the parent.
    if (hijo == 0) {
        // Group first: after setuid there is no right left to change it.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNadie) != 0 || ::setuid(kNadie) != 0)
            ::_exit(255);
        ::_exit(f() & 0xFF);
    }
    int estado = 0;
    // A signal can interrupt the wait; only other errors give up.
    while (::waitpid(hijo, &estado, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

std::string CompruebaPermisosEscritura(const std::function<int(const fs::path&)>& escribe)
{
    std::string informe;
    for (const CasoPermiso& c : kCasos) {
        CarpetaTemporalTest raiz;
        const fs::path base = raiz / "caso";
        // Made before the handover, so that it changes owner too and the child can create its
        // folders inside.
        fs::create_directories(base);
        // The copy kept while a file is written in place goes to the temporary folder.
        VariableEntorno temp("TEMP", (base / "tmp").c_str());
        const int fallos = EjecutaSinPrivilegios([&] { return Caso(c, base, escribe); }, raiz.Ruta());
        if (fallos == 0)
            continue;
        informe += c.nombre;
        informe += ":";
        if (fallos < 0 || fallos > 63)
            informe += " the check did not run";
        if (fallos > 0 && (fallos & kPreparacion))
            informe += " the case could not be prepared";
        if (fallos > 0 && fallos <= 63) {
            if (fallos & kResultado)
                informe += c.escribible ? " the writer refused" : " the writer did not give its cannot-write result";
            if (fallos & kContenido)
                informe += c.escribible ? " the new bytes are not there" : " the file changed";
            if (fallos & kModo)
                informe += " the mode changed";
            if (fallos & kRestos)
                informe += " something was left behind";
            if (fallos & kCarpetaCreada)
                informe += " the missing folder was created";
        }
        informe += "\n";
    }
    return informe;
}
