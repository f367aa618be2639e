#pragma once

class QComboBox;
class QLabel;

namespace catalogue {

// Fills the combo of one finish position with the finishes of the type that the product
// allows, selects the wanted one (0: the default; a refused one is reported and the
// default taken) and shows the label with the type's name and the combo. Nothing when the
// default finish is 0. The selected finish's code is the current item's data.
void CargaComboAcabado(QLabel* etiqueta, QComboBox* combo, int codProducto, int codTipoAcabado, int deseado,
                       int defecto);

} // namespace catalogue
