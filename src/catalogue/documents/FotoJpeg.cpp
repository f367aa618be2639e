#include "catalogue/documents/FotoJpeg.h"

#include "plataforma/base/EscrituraAtomica.h"

#include <QByteArray>

namespace catalogue {

namespace {

unsigned char Byte(std::string_view b, size_t p)
{
    return static_cast<unsigned char>(b[p]);
}

// After a start-of-scan segment: the coded data runs to the first mark that is neither a
// stuffed 0xFF nor a restart mark; the position of that mark, or none at the end.
std::optional<size_t> FinDatosCodificados(std::string_view b, size_t p)
{
    while (p + 1 < b.size()) {
        if (Byte(b, p) != 0xFF) {
            ++p;
            continue;
        }
        const unsigned char siguiente = Byte(b, p + 1);
        if (siguiente == 0xFF)
            ++p; // a fill byte before a mark
        else if (siguiente == 0x00 || (siguiente >= 0xD0 && siguiente <= 0xD7))
            p += 2;
        else
            return p;
    }
    return std::nullopt;
}

} // namespace

bool JpegEntero(std::string_view b)
{
    if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8)
        return false;
    size_t p = 2;
    while (p < b.size()) {
        if (Byte(b, p) != 0xFF)
            return false;
        while (p < b.size() && Byte(b, p) == 0xFF)
            ++p;
        if (p >= b.size())
            return false;
        const unsigned char marca = Byte(b, p++);
        if (marca == 0xD9)
            return true;
        if (marca == 0x01 || (marca >= 0xD0 && marca <= 0xD7))
            continue;
        if (p + 2 > b.size())
            return false;
        const size_t longitud = (static_cast<size_t>(Byte(b, p)) << 8) | Byte(b, p + 1);
        if (longitud < 2 || p + longitud > b.size())
            return false;
        p += longitud;
        if (marca == 0xDA) {
            const std::optional<size_t> fin = FinDatosCodificados(b, p);
            if (!fin)
                return false;
            p = *fin;
        }
    }
    return false;
}

std::optional<QImage> CargaFotoJpeg(const std::filesystem::path& fichero)
{
    std::string bytes;
    if (!plataforma::LeeFichero(fichero, bytes) || !JpegEntero(bytes))
        return std::nullopt;
    QImage imagen;
    if (!imagen.loadFromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), "JPEG"))
        return std::nullopt;
    return imagen;
}

} // namespace catalogue
