/*
 * Gives tests a disposable folder and a temporary environment variable, both undone by
 * destructors. Files are written and read as raw bytes under the folder's path, and a whole folder
 * can be captured as a map for comparison.
 */
#include "core/CarpetaTemporalTest.h"

#include "plataforma/base/EscrituraFondo.h"
#include "plataforma/base/EscrituraAtomica.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

CarpetaTemporalTest::CarpetaTemporalTest()
{
    std::string plantilla = (fs::temp_directory_path() / "velmo-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(plantilla.begin(), plantilla.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    ruta_ = buf.data();
}

CarpetaTemporalTest::~CarpetaTemporalTest()
{
    // No write of the background writer lands in a folder being removed.
    plataforma::EsperaEscrituras();
    std::error_code ec;
    // A test may have taken away permissions on the folder, which would block its removal. The
    // error code keeps both calls from throwing inside a destructor.
    fs::permissions(ruta_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(ruta_, ec);
}

fs::path CarpetaTemporalTest::Escribe(const fs::path& relativa, std::string_view bytes) const
{
    const fs::path p = ruta_ / relativa;
    fs::create_directories(p.parent_path());
    // Replaces any earlier content; the stream closes on return, so the bytes can be read back at
    // once.
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

std::string CarpetaTemporalTest::Lee(const fs::path& relativa) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(ruta_ / relativa, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> ContenidoCarpeta(const fs::path& dir)
{
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string b;
        plataforma::LeeFichero(e.path(), b);
        m[e.path().filename().string()] = b;
    }
    return m;
}

VariableEntorno::VariableEntorno(const char* nombre, const char* valor) : nombre_(nombre)
{
    // The old value is copied before the change, since setenv may invalidate the pointer from
    // getenv. The flag tells a variable that was empty from one that was not set.
    if (const char* v = std::getenv(nombre)) {
        habia_ = true;
        anterior_ = v;
    }
    if (valor)
        ::setenv(nombre, valor, 1);
    else
        ::unsetenv(nombre);
}

VariableEntorno::~VariableEntorno()
{
    if (habia_)
        ::setenv(nombre_.c_str(), anterior_.c_str(), 1);
    else
        ::unsetenv(nombre_.c_str());
}
