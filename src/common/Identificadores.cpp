/*
 * Makes identifiers and reads them from fields; both readers take text shorter than their limit
 * whole, so a short identifier matches only its equal.
 */
#include "common/Identificadores.h"

#include <QUuid>

namespace common {

std::string NuevoIdentificador()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
}

std::string IdDeCampo(std::string_view campo38)
{
    campo38 = campo38.substr(0, kCampoId);
    return std::string(campo38.substr(0, campo38.find('\0')));
}

bool MismoId(std::string_view a, std::string_view b)
{
    return a.substr(0, kLongitudId) == b.substr(0, kLongitudId);
}

} // namespace common
