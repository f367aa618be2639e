#pragma once

#include "plataforma/base/Dialogos.h"

#include <QString>
#include <QStringList>

class QPrintDialog;
class QWidget;

namespace plataforma {

// The dialog seam on Qt widgets: QMessageBox for message boxes, QFileDialog
// for files and folders, owned by the active window.
class DialogosQt : public Dialogos {
public:
    int Mensaje(std::string_view texto, std::string_view titulo, unsigned estilo) override;
    void Pitido(unsigned tipo) override;
    std::optional<std::filesystem::path> Fichero(const PeticionFichero& peticion) override;
    std::optional<std::filesystem::path> Carpeta(std::string_view titulo,
                                                 const std::filesystem::path& inicial) override;
    std::optional<CarpetaNueva> EligeCreaCarpeta(const PeticionCarpetaNueva& peticion) override;
    std::optional<PreparacionImpresora> Impresora(const PreparacionImpresora& inicial) override;
};

// The print dialog offers only what the print jobs honour: no page range, page set or
// reverse order.
void OfreceSoloLoQueSeCumple(QPrintDialog& d);
// The printer's properties dialog offers only what reaches the job: the page tab's paper
// and orientation.
void OfrecePropiedadesQueSeCumplen(QWidget& propiedades);

// Installs DialogosQt; the programs call it right after creating the application.
void InstalaDialogosQt();

// Qt name filters for a file dialog: each pattern matches both letter cases
// ("*.rtf" -> "*.[rR][tT][fF]"), and the description is what the user sees.
QStringList FiltrosQt(const std::vector<FiltroFichero>& filtros);
QString PatronAmbosCasos(const QString& patron);

} // namespace plataforma
