#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStyle>

#include <string_view>

namespace mainwindow {

// The preselected-products pictures, drawn once at their sizes.
// "OK" / "PROHIBIDO" 15 x 15, "SINO" 45 x 15 by calculation class ("SI", "NO", "SINO",
// ignoring case); none for any other text.
QPixmap ImagenCalculable(std::string_view calculable);
// Luminaire (kinds 0, 3, 5) and beacon (4) 50 x 18, unknown kind 15 x 15; none for 1 and 2.
QPixmap ImagenTipoProducto(int tipo);
// The sort arrow, 11 x 11.
QPixmap ImagenFlechaOrden(bool ascendente);
QIcon ImagenGuardarLista();
// The budget export's glyph, on the main window's tool bar and in the chooser window alike.
inline constexpr QStyle::StandardPixmap kGlifoPresupuesto = QStyle::SP_FileDialogListView;

} // namespace mainwindow
