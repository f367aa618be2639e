/*
 * Puts the outcome of ConsultaComboAcabado into a label and a combo.
 */
#include "catalogue/documents/ComboAcabado.h"

#include "catalogue/core/Consultas.h"

#include <QComboBox>
#include <QLabel>

namespace catalogue {

void CargaComboAcabado(QLabel* etiqueta, QComboBox* combo, int codProducto, int codTipoAcabado, int deseado,
                       int defecto)
{
    const ComboAcabado c = ConsultaComboAcabado(codProducto, codTipoAcabado, deseado, defecto);
    // Both widgets stay exactly as they were, including their visibility and old items.
    if (!c.cargado)
        return;
    etiqueta->setText(QString::fromStdString(c.tipoAcabado));
    etiqueta->show();
    combo->clear();
    for (const auto& [cod, nombre] : c.acabados)
        combo->addItem(QString::fromStdString(nombre), cod);
    // The index refers to the list's order, so the items must be added first.
    combo->setCurrentIndex(c.seleccionado);
    combo->show();
}

} // namespace catalogue
