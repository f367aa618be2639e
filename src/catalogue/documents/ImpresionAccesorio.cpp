/*
 * Prints the data sheet of one accessory on a single page. One large query gathers the accessory's
 * fields, finishes, pictures and photometric changes into one row, and the rest of the code reads
 * that row by column alias. The text runs down the left from a y that each block moves on, then y
 * is set back to the top for the picture column on the right. The query has to succeed before the
 * print job begins, so an accessory that is not found starts no job.
 */
#include "catalogue/core/ConfiguracionCatalogo.h"
#include "catalogue/core/Consultas.h"
#include "catalogue/core/ProductosMDB.h"
#include "catalogue/core/TextosIdioma.h"
#include "catalogue/documents/ConsultaFicha.h"
#include "catalogue/documents/HojaImpresion.h"
#include "catalogue/documents/ImagenCatalogo.h"
#include "catalogue/documents/ImpresionFicha.h"
#include "catalogue/documents/LineasTexto.h"
#include "common/FormatoNumero.h"

namespace catalogue {

namespace {

// The accessory's row: its view, finishes, descriptions, pictures, its factor and
// distribution change for these finishes and the article's distribution. True when
// exactly one row came.
bool ConsultaAccesorio(plataforma::BaseDatos& db, const DatosFicha& datos, const std::vector<ColumnaVista>& columnas,
                       const std::string& vista, plataforma::Resultado& fila)
{
    // Table, view and column names are joined into the SQL as text because they cannot be bound as
    // parameters, so the view is checked against the columns first.
    if (!VistaValida(columnas, vista))
        return false;
    const std::vector<int> posiciones = PosicionesAcabado(datos);
    // Parameters are bound by position, so they must be added in the order their question marks
    // stand in the final text. The inner query f sits in the FROM of q, ahead of its WHERE: the
    // article's distribution, the finish codes and the product come first, then the product and
    // the distribution again for the outer conditions.
    plataforma::Parametros p;
    std::string f = "Select Productos.CodProducto ";
    for (int i : posiciones) {
        // Positions count from 0 and the column names from 1: position 0 gives Acabado1,
        // TipoAcabado1 and CodAcabado1.
        const std::string n = std::to_string(i + 1);
        f += ", Acabado" + n + ".TipoAcabado" + n + ", Acabado" + n + ".CodAcabado" + n + ", Acabado" + n + ".Acabado" +
             n + ", Acabado" + n + ".IDEnReferencia" + n;
    }
    f += ", ? AS CodFotometriaArticulo  From Productos ";
    p.emplace_back(datos.CodFotometria);
    for (int i : posiciones) {
        const std::string n = std::to_string(i + 1);
        // Each finish is a derived table of its own, joined with no condition beyond its code. A
        // code with no match empties the whole inner query, and the sheet is then not printed.
        f += ", (Select TiposAcabado.TipoAcabado As TipoAcabado" + n + ", Acabados.CodAcabado As CodAcabado" + n +
             ", Acabados.Acabado As Acabado" + n + ", Acabados.IDEnReferencia As IDEnReferencia" + n +
             " From Acabados, TiposAcabado Where Acabados.CodTipoAcabado=TiposAcabado.CodTipoAcabado and "
             "Acabados.CodAcabado = ? ) Acabado" + n;
        p.emplace_back(datos.CodAcabado[i]);
    }
    f += " Where Productos.CodProducto =? ";
    p.emplace_back(datos.CodProducto);

    // The first column is written apart so that the others can each bring their leading comma.
    std::string q = "Select " + columnas[0].Tabla + "." + columnas[0].Campo;
    for (size_t k = 1; k < columnas.size(); ++k)
        q += ", " + columnas[k].Tabla + "." + columnas[k].Campo;
    q += ", Productos.CodProducto, Productos.CodTipoMaterial, Productos.CodSerie";
    for (int i : posiciones) {
        const std::string n = std::to_string(i + 1);
        q += ", Acabados.TipoAcabado" + n + ", Acabados.CodAcabado" + n + ", Acabados.Acabado" + n +
             ", Acabados.IDEnReferencia" + n;
    }
    // These aliases are the names the printing code asks for. The prefixes E and F mark the
    // product's own scheme and photo, EF and FF those of its format, and Imagen below puts the
    // names together from them.
    q += ", TiposArticulo.Descripcion As DescripTipoArticulo, Funcionamientos.Descripcion As DescripFuncionamiento, "
         "Productos.DescripcionSuma_SN, Productos.descripcion As DescripProducto"
         ", Fotos.Path As FPath, Esquemas.Path As EPath, FotosFormatos.Path As FFPath , EsquemasFormatos.Path As EFPath"
         ", Fotos.Fichero As FFichero, Esquemas.Fichero As EFichero, FotosFormatos.Fichero As FFFichero , "
         "EsquemasFormatos.Fichero As EFFichero"
         ", Fotos.Titulo As FTitulo, Esquemas.Titulo As ETitulo, FotosFormatos.Titulo As FFTitulo , "
         "EsquemasFormatos.Titulo As EFTitulo"
         ", AccesoriosAlteraFlujo.Factor"
         ", DistribucionAccesorio.PathPolar AS PathPolarAccesorio, DistribucionAccesorio.FicheroPolar AS "
         "FicheroPolarAccesorio"
         ", DistribucionArticulo.PathPolar AS PathPolarArticulo, DistribucionArticulo.FicheroPolar AS "
         "FicheroPolarArticulo";
    // The inner query takes the name Acabados here, so its finish columns are reached as
    // Acabados.CodAcabado1 and so on. The outer joins keep the row when a photo, scheme, format or
    // photometric change is absent and leave those fields null. Fotos, Esquemas and
    // DistribucionesFotometricas are each joined twice, under different names.
    q += " From (" + f + ") Acabados LEFT OUTER JOIN Productos ON Acabados.CodProducto = Productos.CodProducto " +
         "LEFT OUTER JOIN " + vista + " ON Productos.CodProducto = " + vista +
         ".CodProducto LEFT OUTER JOIN Series ON Productos.CodSerie=Series.CodSerie LEFT OUTER JOIN TiposArticulo ON "
         "Series.CodTipoArticulo=TiposArticulo.CodTipoArticulo LEFT OUTER JOIN GruposProducto ON "
         "Productos.CodGrupoProducto = GruposProducto.CodGrupoProducto "
         "LEFT OUTER JOIN Fotos ON Productos.CodFoto=Fotos.CodFoto LEFT OUTER JOIN Esquemas ON "
         "Productos.CodEsquema=Esquemas.CodEsquema LEFT OUTER JOIN Funcionamientos ON "
         "Productos.CodFuncionamiento=Funcionamientos.CodFuncionamiento LEFT OUTER JOIN Formatos ON "
         "Productos.CodFormato=Formatos.CodFormato LEFT OUTER JOIN Fotos FotosFormatos ON "
         "Formatos.CodFoto=FotosFormatos.CodFoto LEFT OUTER JOIN Esquemas EsquemasFormatos ON "
         "Formatos.CodEsquema=EsquemasFormatos.CodEsquema LEFT OUTER JOIN AccesoriosAlteraFlujo ON "
         "Productos.CodProducto=AccesoriosAlteraFlujo.CodProducto LEFT OUTER JOIN AccesoriosAlteraDistribucion ON "
         "Productos.CodProducto=AccesoriosAlteraDistribucion.CodProducto LEFT OUTER JOIN DistribucionesFotometricas "
         "DistribucionAccesorio ON AccesoriosAlteraDistribucion.CodFotometriaFinal=DistribucionAccesorio.CodFotometria "
         "LEFT OUTER JOIN DistribucionesFotometricas DistribucionArticulo ON "
         "DistribucionArticulo.CodFotometria=Acabados.CodFotometriaArticulo ";
    q += " Where Productos.CodProducto =? ";
    p.emplace_back(datos.CodProducto);
    for (int i : posiciones) {
        const std::string n = std::to_string(i + 1);
        // Null passes for two reasons: the accessory has no entry in the flux table, or its entry
        // leaves this finish open.
        q += " AND (AccesoriosAlteraFlujo.CodAcabado" + n + "= Acabados.CodAcabado" + n +
             " OR AccesoriosAlteraFlujo.CodAcabado" + n + " IS Null)";
    }
    // The same rule for the distribution change: it applies to the article's present distribution,
    // or to whichever one when the initial code is null.
    q += " AND (AccesoriosAlteraDistribucion.CodFotometriaInicial=? OR "
         "AccesoriosAlteraDistribucion.CodFotometriaInicial IS Null)";
    p.emplace_back(datos.CodFotometria);
    for (int i : posiciones) {
        const std::string n = std::to_string(i + 1);
        q += " AND (AccesoriosAlteraDistribucion.CodAcabado" + n + "= Acabados.CodAcabado" + n +
             " OR AccesoriosAlteraDistribucion.CodAcabado" + n + " IS Null)";
    }
    fila = db.Consulta(q, p);
    // No row and several rows are both refused, since the page would otherwise show one match
    // picked by chance. The result is placed on its row before the fields are read.
    if (fila.NumRegistros() != 1)
        return false;
    fila.Primero();
    return true;
}

} // namespace

// Fetches the row, begins the job, draws the text and then the pictures, and ends the job. Both
// early returns come before anything is drawn and without a call to TerminaTrabajo, as no job is
// open then.
void ImprimeFichaAccesorio(PaginaImpresion& pagina, const DatosFicha& datos)
{
    plataforma::BaseDatos& db = ProductosMDB().dbProductos();
    std::vector<ColumnaVista> columnas;
    std::string vista;
    LeeVistaTipoMaterial(columnas, std::to_string(datos.CodTipoMaterial), vista);
    plataforma::Resultado fila;
    if (!ConsultaAccesorio(db, datos, columnas, vista, fila))
        return;
    auto Texto = [&](const std::string& campo) { return TextoFichaImpresa(fila, campo); };
    auto Nulo = [&](const std::string& campo) { return fila.Campo(campo).EsNulo(); };

    RejillaHoja r(pagina);
    if (!pagina.IniciaTrabajo(NombreTrabajo(ReferenciaFichaImpresa(fila, datos.CodAcabado))))
        return;
    plataforma::ContextoDibujo& dc = r.Dc();
    // Text is drawn without a filled box behind it, so it does not blot out what lies beneath.
    dc.PonModoFondo(plataforma::TRANSPARENT);
    r.Fuente(18);
    r.Texto(1700, 100, TextoIdioma(302));
    r.Fuente(10);
    // y is in grid units and holds the position last written. Each heading or line adds its own
    // step before it draws, 150 for a heading and 100 for a line, so a block that is left out
    // takes no room.
    int32_t y = 400;
    r.Texto(300, y, TextoIdioma(303) + " " + datos.Referencia);
    r.Fuente(10, true);
    y += 150;
    r.Texto(300, y, TextoIdioma(304) + " " + ReferenciaFichaImpresa(fila, datos.CodAcabado));
    r.Fuente(10);
    y += 150;
    r.Texto(300, y,
            TextoIdioma(108) + " Brenhart" + "      " + BuscaTextoLargoCampo(columnas, "Serie") + ": " + Texto("Serie") +
                "      " + BuscaTextoLargoCampo(columnas, "TipoArticulo") + ": " + Texto("TipoArticulo"));
    r.Fuente(10, true);
    y += 150;
    r.Texto(300, y, TextoIdioma(112));
    r.Fuente(10);
    // The flag counts as set at -1, the value Access gives to True. When set, the type and
    // function descriptions go before the product's own; otherwise only the product's is printed,
    // and further left.
    const bool suma = fila.Campo("DescripcionSuma_SN").ComoEntero() == -1;
    for (const char* campo : {"DescripTipoArticulo", "DescripFuncionamiento", "DescripProducto"}) {
        // The comparison goes through string_view because two char pointers would compare
        // addresses, not text.
        if (!suma && std::string_view(campo) != "DescripProducto")
            continue;
        const std::string texto = Texto(campo);
        if (texto.empty())
            continue;
        y += 100;
        // The text is split at a width in device units, measured with the font now selected, while
        // x and y stay in grid units. From x 400, a width of 2400 ends at 2800, short of the
        // picture column at 3150. The y that comes back is where the next block goes on from.
        y = ImprimeLineas(dc, suma ? 400 : 300, y, PartirTextoEnLineas(texto, r.X(2400), dc), r.Sx(), r.Sy());
    }
    r.Fuente(10, true);
    y += 150;
    r.Texto(300, y, TextoIdioma(111));
    r.Fuente(10);
    for (const std::string& linea : LineasCaracteristicas(fila, columnas)) {
        y += 100;
        r.Texto(400, y, linea);
    }
    r.Fuente(10, true);
    y += 150;
    r.Texto(300, y, TextoIdioma(116));
    r.Fuente(10);
    for (const std::string& linea : LineasAcabados(fila, datos)) {
        y += 100;
        r.Texto(400, y, linea);
    }
    if (ObtenConfiguracion().Precios) {
        // The heading waits for the first tariff column, so a view without one prints no empty
        // section.
        bool primera = true;
        for (const auto& c : columnas) {
            if (!c.FichaTarifa)
                continue;
            if (primera) {
                r.Fuente(10, true);
                y += 150;
                r.Texto(300, y, TextoIdioma(117));
                r.Fuente(10);
                primera = false;
            }
            y += 100;
            r.Texto(400, y, c.LargoText + ": " + Texto(c.Campo));
        }
    }

    // Photometry: the article's fluxes through the accessory's factor, and its curve.
    const bool accesorioPolar = !Nulo("FicheroPolarAccesorio");
    // The section appears when there is at least one flux or one curve to show.
    if (datos.FlujoEmerg != 0 || datos.FlujoPRed != 0 || accesorioPolar || !Nulo("FicheroPolarArticulo")) {
        r.Fuente(10, true);
        y += 150;
        r.Texto(300, y, TextoIdioma(255));
        r.Fuente(10);
        const auto sep = common::SeparadoresSistema();
        for (const auto& [flujo, texto] : {std::pair{datos.FlujoEmerg, 257}, std::pair{datos.FlujoPRed, 258}}) {
            if (flujo == 0)
                continue;
            // The factor scales the article's flux: 1000 with a factor of 0.8 prints 800. A null
            // factor means no change, and the flux is printed as it is.
            const double valor = Nulo("Factor") ? double(flujo) : double(flujo) * fila.Campo("Factor").ComoReal();
            y += 100;
            r.Texto(400, y, TextoIdioma(texto) + common::NumeroComoTexto(valor, sep));
        }
        if (accesorioPolar || !Nulo("FicheroPolarArticulo")) {
            y += 100;
            r.Texto(400, y, TextoIdioma(259));
            // The accessory's resulting curve takes precedence over the article's. The word chosen
            // completes both the path and the file alias, so the two come from the same
            // distribution.
            const char* cual = accesorioPolar ? "Accesorio" : "Articulo";
            // A curve that cannot be loaded is left out and moves nothing.
            if (const auto curva = CargaImagenHoja(RutaImagenCatalogo(fila.Campo(std::string("PathPolar") + cual),
                                                                      fila.Campo(std::string("FicheroPolar") + cual)),
                                                   TipoImagenHoja::PorExtension)) {
                // The curve is 3800 units wide, from 425 to 4225, and its height keeps the
                // proportions: 400 by 300 gives 2850. The product is taken in long long, and the
                // loader has already refused a width of 0.
                const int32_t h = static_cast<int32_t>(static_cast<long long>(curva->alto) * 3800 / curva->ancho);
                DibujaImagenHoja(dc, *curva, {r.X(425), r.Y(y + 100), r.X(4225), r.Y(y + 100 + h)});
                y += 100 + h;
            }
        }
    }

    // The right-hand column: scheme, then photo.
    y = 640;
    // Draws one picture of the column and its caption; p and pf are the alias prefixes of the
    // product's picture and of its format's, and antes is the gap left above.
    auto Imagen = [&](const char* p, const char* pf, TipoImagenHoja tipo, int32_t antes) {
        const std::string propio = p;
        const std::string formato = pf;
        // The product's own picture wins and the format's is the fallback. Path, file and caption
        // are all read under the chosen prefix, so they cannot be mixed.
        const std::string* usado = !Nulo(propio + "Fichero") ? &propio : !Nulo(formato + "Fichero") ? &formato : nullptr;
        if (!usado)
            return;
        const auto imagen =
            CargaImagenHoja(RutaImagenCatalogo(fila.Campo(*usado + "Path"), fila.Campo(*usado + "Fichero")), tipo);
        if (!imagen)
            return;
        // The column is 1400 units wide, from 3150 to 4550: a picture of 700 by 500 comes out 1000
        // high.
        const int32_t h = static_cast<int32_t>(static_cast<long long>(imagen->alto) * 1400 / imagen->ancho);
        DibujaImagenHoja(dc, *imagen, {r.X(3150), r.Y(y + antes), r.X(4550), r.Y(y + antes + h)});
        // y moves only once a picture is drawn. With no scheme, the photo therefore starts at 640
        // plus its gap of 200, at 840.
        y += antes + h;
        const std::string titulo = Texto(*usado + "Titulo");
        if (titulo.empty())
            return;
        y += 50;
        y = ImprimeLineas(dc, 3150, y, PartirTextoEnLineas(titulo, r.X(1400), dc), r.Sx(), r.Sy());
    };
    Imagen("E", "EF", TipoImagenHoja::Metafichero, 0);
    Imagen("F", "FF", TipoImagenHoja::Jpeg, 200);
    pagina.TerminaTrabajo();
}

// Prints on the current printer; the page lives just for this one job.
void ImprimeFichaAccesorio(const DatosFicha& datos)
{
    PaginaImpresora pagina;
    ImprimeFichaAccesorio(pagina, datos);
}

} // namespace catalogue
