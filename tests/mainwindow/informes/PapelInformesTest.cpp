#include "EntornoInformes.h"

#include <QAction>

#include <regex>

namespace mainwindow::prueba {
using Informes = EntornoInformes;

// The project's report printed with a set-up that holds landscape: the same portrait pages
// as with portrait, as many of them, with every section's texts on them.
TEST_F(Informes, ALandscapeSetUpPrintsTheProjectOnTheSamePortraitPages)
{
    OpcionesCompletas();
    std::vector<std::string> textos;
    for (const int orientacion : {1, 2}) {
        SCOPED_TRACE(orientacion);
        const fs::path pdf = raiz / ("obra" + std::to_string(orientacion) + ".pdf");
        RespondeOpciones(true);
        plataforma::PreparacionImpresora p;
        p.fichero = pdf;
        p.papel = 9;
        p.orientacion = orientacion;
        dialogos->EligeImpresora(p);
        dialogos->Responde(plataforma::IDNO);
        Accion("ActImprProy")->trigger();
        ASSERT_TRUE(fs::exists(pdf));
        // Every page A4 portrait: 595 x 842 points.
        const std::string paginas = CampoInfo(pdf, "Pages");
        const std::string info = Ejecuta("pdfinfo", {"-f", "1", "-l", QString::fromStdString(paginas),
                                                     QString::fromStdString(pdf.string())});
        static const std::regex tamano(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)");
        int n = 0;
        for (auto it = std::sregex_iterator(info.begin(), info.end(), tamano); it != std::sregex_iterator(); ++it, ++n) {
            EXPECT_NEAR(std::stod((*it)[1]), 595.3, 1);
            EXPECT_NEAR(std::stod((*it)[2]), 841.9, 1);
        }
        EXPECT_EQ(std::to_string(n), paginas);
        textos.push_back(TextoPdf(pdf));
    }
    EXPECT_EQ(textos[1], textos[0]);
    // The cover's last field and the routes page's table, which ran off a landscape page.
    EXPECT_NE(textos[1].find("Mail:"), std::string::npos);
    EXPECT_NE(textos[1].find("lx. máximos:"), std::string::npos);
}

} // namespace mainwindow::prueba
