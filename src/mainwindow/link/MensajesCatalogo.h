#pragma once

#include "enlace/MensajesCatalogo.h"

namespace mainwindow {

using enlace::MensajesCatalogo;
using enlace::ObtenMensajesCatalogo;
using enlace::RegistraMensajesCatalogo;

} // namespace mainwindow
