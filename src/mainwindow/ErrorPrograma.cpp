/*
 * Shows an error text in a modal stop box, under the application's name or, when there is no
 * application object or name, under "Velmo".
 */
#include "mainwindow/ErrorPrograma.h"

#include "plataforma/base/Dialogos.h"

#include <QCoreApplication>

namespace mainwindow {

void MuestraErrorPrograma(std::string_view texto)
{
    const QString titulo = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    plataforma::CajaMensaje(texto, titulo.isEmpty() ? std::string("Velmo") : titulo.toStdString(),
                            plataforma::MB_OK | plataforma::MB_ICONSTOP);
}

} // namespace mainwindow
