/*
 * Checks which report views are installed while the work area is alive and what they draw. The
 * first case destroys the panel and expects the global pointer to become null. The second opens
 * the results window, draws the safety points into a plain image and then into an RTF metafile,
 * and compares screen grabs to show that the window is left as it was.
 */
#include "EntornoTrabajo.h"

#include "core/CarpetaTemporalTest.h"
#include "planedit/base/TFormVenEdicion.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "reports/informe/InformeRTF.h"
#include "reports/informe/VistasInforme.h"

#include <QImage>

using namespace planedit;

namespace {
using VistasInforme = prueba::EntornoTrabajo;

// Counts pixels whose grey level is under 128 on the 0 to 255 scale; on a white image, a count
// above zero means something was drawn.
int PixelesOscuros(const QImage& imagen)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += qGray(imagen.pixel(x, y)) < 128;
    return n;
}
} // namespace

TEST_F(VistasInforme, TheWorkAreaInstallsItsViewsWhileItLives)
{
    ASSERT_NE(reports::ObtenVistasInforme(), nullptr);
    panel.reset();
    EXPECT_EQ(reports::ObtenVistasInforme(), nullptr);
}

TEST_F(VistasInforme, SafetyPictureComesFromTheResultsWindowAndTheViewIsRestored)
{
    Rectangulo(0, 0, 0, 20, 10);
    Punto(0, 5, 5);
    trabajo->MuestraVenResultados();
    reports::VistasInforme* vistas = reports::ObtenVistasInforme();
    ASSERT_NE(vistas, nullptr);

    QImage imagen(400, 200, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    {
        plataforma::ContextoImagen dc(imagen);
        EXPECT_EQ(vistas->DibujaPuntosSeguridadInforme(dc, {10, 10, 390, 190}), 1);
    }
    EXPECT_GT(PixelesOscuros(imagen), 0);

    // The recorded picture has the frame asked for, and the window goes back to its own fit.
    const QImage antes = trabajo->VentanaActual()->grab().toImage();
    CarpetaTemporalTest dir;
    reports::InformeRTF rtf(dir / "p.rtf");
    const auto m = rtf.CreaMetaficheroPuntosSeguridad(0, 5, 18, 13);
    // The frame is the size of the rectangle in thousandths: 18 - 0 gives 18000 and 13 - 5 gives
    // 8000.
    EXPECT_EQ(m.Marco().derecha, 18000);
    EXPECT_EQ(m.Marco().abajo, 8000);
    EXPECT_GT(m.bytes.size(), 200u);
    EXPECT_EQ(trabajo->VentanaActual()->grab().toImage(), antes);
}
