/*
 * Checks the numbered location picture of a report: each product and strip must carry the number
 * of its place in the report's order. The fixture places items and strips out of that order, draws
 * them into an image whose context records every text with its position, and then looks up which
 * item stands nearest to each number. Products are drawn before strips, because the strips'
 * numbers carry on from those of the products. Further tests add database rows that have no item
 * on the plan, and replay the same drawing through a metafile.
 */
#include "EntornoProductos.h"

#include "planedit/SituacionProductos.h"
#include "projectdb/ModuloDatos.h"
#include "plataforma/dibujo/ContextoPintor.h"
#include "plataforma/dibujo/GrabadorEMF.h"
#include "plataforma/dibujo/Reproductor.h"

#include <QImage>

namespace planedit::prueba {
namespace {

using plataforma::Punto;

// An image context that writes down where each text goes.
class ContextoNumeros : public plataforma::ContextoImagen {
public:
    using ContextoImagen::ContextoImagen;
    std::vector<std::pair<std::string, Punto>> textos;
    void EscribeTexto(int32_t x, int32_t y, std::string_view texto) override
    {
        // The text is copied because a string_view does not own its characters. The call to the
        // base then still paints it, which the comparison with the reference picture needs.
        textos.emplace_back(std::string(texto), Punto{x, y});
        ContextoImagen::EscribeTexto(x, y, texto);
    }
};

// Two luminaires, a sign of kind 1, two single beacons and two strips.
class Situacion : public EntornoProductos {
protected:
    void SetUp() override
    {
        EntornoProductos::SetUp();
        // Deliberately out of report order: the beacons and luminaires are mixed, and within each
        // kind the larger x comes first, so numbering by insertion would fail.
        const struct {
            const char* ref;
            const char* cod;
            uint16_t tipo;
            double x, y;
        } items[] = {
            {"BAL", "B1", 4, 8, 3}, {"LUM-A", "L1", 0, 6, 2}, {"SOLO", "S1", 1, 4, 4},
            {"BAL", "B1", 4, 3, 6}, {"LUM-A", "L1", 0, 2, 5},
        };
        for (const auto& i : items) {
            // The choice must come before the placing, since ColocaProducto receives only a pixel
            // and places what is chosen.
            Elige(i.ref, i.cod, i.tipo);
            common::ProductoColocado* p = ventana->ColocaProducto(Pixel(i.x, i.y).x(), Pixel(i.x, i.y).y());
            ASSERT_NE(p, nullptr) << i.ref;
            colocados.push_back(p);
        }
        // The strip at x = 9 is created before the one at x = 1, again against the expected order.
        // Only the first vertex is kept in tramos, as the point its number should stand by.
        for (auto [x, y] : {std::pair{9.0, 7.0}, {1.0, 1.0}}) {
            std::string id;
            ASSERT_EQ(projectdb::CreaTramo(id, plano->id, std::string("B1"), std::string("BAL"), 4, 3, std::nullopt, 2.5),
                      0);
            ASSERT_EQ(modulo.InsertaVertice(id, -1, x, y), 0);
            ASSERT_EQ(modulo.InsertaVertice(id, -1, x - 0.5, y - 0.5), 0);
            tramos.emplace_back(x, y);
        }
    }

    // Draws the picture; gives each number with the item it stands by.
    std::vector<std::pair<std::string, Punto>> Dibuja(QImage& img)
    {
        img = QImage(600, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        ContextoNumeros dc(img);
        DibujaSituacionProductos(*ventana, dc, {0, 0, 600, 400});
        DibujaTramosInforme(*ventana, dc, plano, {0, 0, 600, 400});
        return dc.textos;
    }

    // The item or strip start nearest to a text position.
    std::string Cercano(Punto t)
    {
        // Distances are measured in plan pixels, the unit of the recorded texts. The strict
        // comparison keeps the first candidate on a tie, and products are tried before strips.
        std::string mejor;
        double d = 1e9;
        auto prueba = [&](double x, double y, std::string nombre) {
            const double px = common::MundoAPixelX(plano, x), py = common::MundoAPixelY(plano, y);
            const double e = std::hypot(px - t.x, py - t.y);
            if (e < d) {
                d = e;
                mejor = std::move(nombre);
            }
        };
        // The x in the name is rounded because placing by pixel moves it slightly off the whole
        // number. The strips below were stored with exact values, so cutting off is enough.
        for (const common::ProductoColocado& p : plano->productos)
            prueba(p.x, p.y, p.referencia + "@" + std::to_string(int(std::lround(p.x))));
        for (auto [x, y] : tramos)
            prueba(x, y, "tramo@" + std::to_string(int(x)));
        return mejor;
    }

    // A row of the plan whose item is not in the plan's list.
    void FilaSinElemento(const std::string& id, double x, double y)
    {
        // This product lives only for the call and is not added to the plan's list, so just its
        // database row remains.
        common::ProductoColocado p;
        p.referencia = "LUM-A";
        p.codigo = "L1";
        p.id = id;
        p.x = x;
        p.y = y;
        ASSERT_EQ(modulo.InsertaColocado(&p, plano), 0);
    }

    std::vector<common::ProductoColocado*> colocados;
    std::vector<std::pair<double, double>> tramos;
};

TEST_F(Situacion, NumbersFollowTheReportsOrder)
{
    QImage img;
    const auto textos = Dibuja(img);
    // The kinds run 0, 0, 1, 4, 4, and within a kind x grows: 2 then 6, and 3 then 8. The strips
    // follow, also by x.
    const std::vector<std::string> esperados = {"LUM-A@2", "LUM-A@6", "SOLO@4", "BAL@3", "BAL@8", "tramo@1", "tramo@9"};
    ASSERT_EQ(textos.size(), esperados.size());
    for (size_t i = 0; i < textos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(textos[i].first, std::to_string(i + 1));
        EXPECT_EQ(Cercano(textos[i].second), esperados[i]);
    }
    const std::string ruta = std::string(VELMO_TEST_DATA) + "/situacion_referencia.png";
    // With the variable set, the new picture is written to the very file read next, so that run
    // renews the reference and compares the picture with itself.
    if (std::getenv("VELMO_ESCRIBE_REFERENCIA"))
        img.save(QString::fromStdString(ruta));
    QImage referencia(QString::fromStdString(ruta));
    ASSERT_FALSE(referencia.isNull()) << ruta;
    // A PNG can load in another pixel format, so it is converted to that of the drawn image before
    // the two are compared.
    EXPECT_EQ(img, referencia.convertToFormat(QImage::Format_RGB32));
}

TEST_F(Situacion, ARowWithoutItsItemKeepsItsNumber)
{
    // A row first in the order whose item is not on the plan.
    FilaSinElemento("{00000000-0000-0000-0000-000000000001}", 1, 1);
    QImage img;
    const auto textos = Dibuja(img);
    // The extra row uses up number 1 without drawing it: there are still seven texts, running from
    // 2 to 8.
    ASSERT_EQ(textos.size(), 7u);
    EXPECT_EQ(textos[0].first, "2");
    EXPECT_EQ(Cercano(textos[0].second), "LUM-A@2");
    EXPECT_EQ(textos.back().first, "8");
}

TEST_F(Situacion, ARowOfNoKindTakesNoNumberBeforeTheStrips)
{
    // Neither order lists a row whose kind is NULL, so the table numbers the strips right
    // after the five listed items; the picture must too.
    const std::string id = "{00000000-0000-0000-0000-000000000002}";
    FilaSinElemento(id, 5, 5);
    modulo.Bd().Ejecuta("UPDATE PRODUCTOSUTILIZADOS SET TDpVelmo = NULL WHERE IdColocado = ?", {id});
    QImage img;
    const auto textos = Dibuja(img);
    // The five items take 1 to 5 and the strips 6 and 7. Had the row been counted, the strips
    // would show 7 and 8.
    ASSERT_EQ(textos.size(), 7u);
    EXPECT_EQ(textos[5].first, "6");
    EXPECT_EQ(Cercano(textos[5].second), "tramo@1");
    EXPECT_EQ(textos[6].first, "7");
    EXPECT_EQ(Cercano(textos[6].second), "tramo@9");
}

TEST_F(Situacion, RecordedAsAMetafileAndPlayedBack)
{
    QImage directa;
    Dibuja(directa);
    // The frame keeps the 3 to 2 shape of the 600 by 400 drawing, so playing it back into that
    // rectangle does not distort it.
    plataforma::GrabadorEMF emf(plataforma::MarcoMetafichero{0, 0, 15875, 10583});
    DibujaSituacionProductos(*ventana, emf, {0, 0, 600, 400});
    DibujaTramosInforme(*ventana, emf, plano, {0, 0, 600, 400});
    const plataforma::MetaficheroMejorado mf = emf.Termina();
    QImage img(600, 400, QImage::Format_RGB32);
    // A new QImage has undefined contents, so the ground is painted white before playback.
    img.fill(Qt::white);
    {
        // The inner block ends the context before the image's pixels are read.
        plataforma::ContextoImagen dc(img);
        ASSERT_TRUE(plataforma::ReproduceMetaficheroMejorado(dc, mf, {0, 0, 600, 400}));
    }
    // The strips' magenta and the symbols' black come back where they were drawn, give or
    // take a pixel of the metafile's rounding.
    const auto cerca = [&img](int x, int y, QRgb c) {
        // Looks at the pixel and its eight neighbours, with valid() keeping the search inside the
        // image at the borders.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.valid(x + dx, y + dy) && img.pixel(x + dx, y + dy) == c)
                    return true;
        return false;
    };
    int tinta = 0, halladas = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            const QRgb a = directa.pixel(x, y);
            if (a != qRgb(0, 0, 0) && a != qRgb(250, 20, 231))
                continue;
            ++tinta;
            halladas += cerca(x, y, a);
        }
    // Tells a drawing with no ink at all apart from one that was badly played back.
    ASSERT_GT(tinta, 0);
    // More than 95 of every 100 inked pixels must be found: for 1000 pixels, at least 951.
    EXPECT_GT(halladas, tinta * 95 / 100);
}

} // namespace
} // namespace planedit::prueba
