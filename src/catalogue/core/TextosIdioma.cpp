/*
 * Holds the catalogue's interface texts, one language at a time, in an array indexed by text
 * number. ClavesIdioma gives the fixed list that ties a section and key of the language file to a
 * number; CargaIdioma empties the array, switches the other text sources to the same language and
 * fills the array by walking that list; TextoIdioma reads one entry. CargaIdioma has to run before
 * texts are asked for, since until then the entries are empty. Nothing here takes a lock, so a
 * language must not be loaded while another thread reads texts.
 */
#include "catalogue/core/TextosIdioma.h"

#include "catalogue/core/Programa.h"
#include "common/Idiomas.h"
#include "plataforma/base/Dialogos.h"
#include "plataforma/base/Ini.h"
#include "plataforma/base/TraduccionQt.h"

#include <array>
#include <system_error>

namespace catalogue {

namespace {

// The texts of the current language, written by CargaIdioma and handed out by reference by
// TextoIdioma. The size is fixed, so an entry never moves: a reference taken earlier stays valid
// and shows the new text after a change of language, but a c_str() pointer taken from it may not
// survive that change. An entry whose number has no key, such as 2 or 3, stays empty.
std::array<std::string, kNumTextosIdioma> tabla;

} // namespace

// The number is the link between a key and the code that shows its text: callers ask by number,
// the file answers by section and key. Changing a number here without changing its callers makes
// them show another text or none, and changing a section or key makes the lookup miss in language
// files that still use the old one. An entry reads as section, key, number: the first one sends
// CATALOGO_EN_EJECUCION_TEXT of [ERRORES] to entry 380.
const std::vector<ClaveIdioma>& ClavesIdioma()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held. CargaIdioma uses these numbers as indexes without checking them, so each must lie
    // between 0 and kNumTextosIdioma - 1; the highest here is 395, which needs a size of at least
    // 396. The list need not follow the numbers (211 stands before 210), but if two entries shared
    // a number the later one would win, even with an empty value.
    static const std::vector<ClaveIdioma> claves = {
    {"ERRORES", "CATALOGO_EN_EJECUCION_TEXT", 380},
    {"ERRORES", "CATALOGO_EN_EJECUCION_TIT", 381},
    {"ERRORES", "ERROR_ODBC_TITULO_VENTANA", 382},
    {"ERRORES", "ERROR_ODBC_CREANDO_FUENTE_DATOS", 383},
    {"ERRORES", "ERROR_BDE_TITULO_VENTANA", 384},
    {"ERRORES", "ERROR_BDE_CREANDO_FUENTE_DATOS", 385},
    {"ERRORES", "ERROR_DBF_DRIVER_TITULO_VENTANA", 386},
    {"ERRORES", "ERROR_DBF_DRIVER", 387},
    {"ERRORES", "ERROR_PRODUCTOS_TITULO_VENTANA", 388},
    {"ERRORES", "ERROR_PRODUCTOS_NO_HAY_BASE", 389},
    {"ERRORES", "ERROR_PRODUCTOS_NO_HAY_REFERENCIA", 390},
    {"ERRORES", "ERROR_PRODUCTOS_NO_HAY_ACCESORIO", 391},
    {"ERRORES", "ERROR_INTERCAMBIO_TITULO_VENTANA", 392},
    {"ERRORES", "ERROR_INTERCAMBIO_NO_HAY_BASE", 393},
    {"ERRORES", "ERROR_INTERCAMBIO_ACABADO_NO_EXISTE", 394},
    {"ERRORES", "ERROR_EXPORTACION_NO_HAY_REFERENCIAS", 395},
    {"Textos_Generales", "BTN_ACEPTAR", 370},
    {"Textos_Generales", "BTN_CANCELAR", 371},
    {"Entrada_Catalogo", "FRM_CATALOGO_TITULO", 1},
    {"Entrada_Catalogo", "MNU_CATALOGO", 4},
    {"Entrada_Catalogo", "MNU_CATALOGO_SALIR", 5},
    {"Entrada_Catalogo", "MNU_PRODUCTOS", 10},
    {"Entrada_Catalogo", "MNU_PRODUCTOS_TODOS", 11},
    {"Entrada_Catalogo", "MNU_ARTICULOS", 25},
    {"Entrada_Catalogo", "MNU_ARTICULOS_VER_FICHAS_TECNICAS", 26},
    {"Entrada_Catalogo", "MNU_ARTICULOS_VER_ACCESORIOS", 27},
    {"Entrada_Catalogo", "MNU_ARTICULOS_IMPRIMIR_FICHAS_TECNICAS", 28},
    {"Entrada_Catalogo", "MNU_ARTICULOS_EXPORTAR_FICHAS_TECNICAS_RTF", 29},
    {"Entrada_Catalogo", "MNU_AYUDA", 30},
    {"Entrada_Catalogo", "MNU_AYUDA_ACERCA_DE", 31},
    {"Entrada_Catalogo", "SB_VER_FICHAS_TECNICAS_HINT", 40},
    {"Entrada_Catalogo", "SB_VER_ACCESORIOS_HINT", 41},
    {"Entrada_Catalogo", "SB_IMPRIMIR_FICHAS_TECNICAS_HINT", 42},
    {"Entrada_Catalogo", "SB_EXPORTAR_FICHAS_TECNICAS_RTF_HINT", 43},
    {"Entrada_Catalogo", "SB_VER_RECAMBIOS_HINT", 44},
    {"Entrada_Catalogo", "SB_VER_DISTRIBUCION_HINT", 45},
    {"Entrada_Catalogo", "SB_SALIR_APLICACION_HINT", 46},
    {"Entrada_Catalogo", "LBL_TIPOS_ARTICULO_HINT", 51},
    {"Entrada_Catalogo", "BTN_TIPOS_ARTICULO", 52},
    {"Entrada_Catalogo", "BTN_FILTRAR", 53},
    {"Entrada_Catalogo", "BTN_FILTRAR_HINT", 54},
    {"Entrada_Catalogo", "MNU_POPUP_FILTRO_NUMERICO_MENORIGUAL", 55},
    {"Entrada_Catalogo", "MNU_POPUP_FILTRO_NUMERICO_IGUAL", 56},
    {"Entrada_Catalogo", "MNU_POPUP_FILTRO_NUMERICO_MAYORIGUAL", 57},
    {"Entrada_Catalogo", "MNU_POPUP_FILTRO_CADENA", 58},
    {"Entrada_Catalogo", "BTN_BORRAR_FILTRO", 59},
    {"Entrada_Catalogo", "BTN_BORRAR_FILTRO_HINT", 60},
    {"Entrada_Catalogo", "BTN_BORRAR_FILTROS", 61},
    {"Entrada_Catalogo", "BTN_BORRAR_FILTROS_HINT", 62},
    {"Entrada_Catalogo", "LBL_BUSCAR_POR", 66},
    {"Entrada_Catalogo", "LBL_BUSQUEDA", 67},
    {"Entrada_Catalogo", "LBL_COLUMNA", 68},
    {"Entrada_Catalogo", "LBL_OPCIONES_FILTRADO", 69},
    {"Entrada_Catalogo", "CHB_ENCADENADO", 70},
    {"Entrada_Catalogo", "CHB_ENCADENADO_HINT", 71},
    {"Entrada_Catalogo", "CHB_EXACTO", 72},
    {"Entrada_Catalogo", "CHB_EXACTO_HINT", 73},
    {"Entrada_Catalogo", "LB_FILTROS_COMIENZA_POR", 75},
    {"Ficha_Tecnica", "FICHA_FRM_FICHA_TECNICA", 90},
    {"Ficha_Tecnica", "FICHA_MNU_ARTICULO", 91},
    {"Ficha_Tecnica", "FICHA_MNU_ARTICULO_VER_ACCESORIOS", 92},
    {"Ficha_Tecnica", "FICHA_MNU_ARTICULO_IMPRIMIR_FICHA_TECNICA", 93},
    {"Ficha_Tecnica", "FICHA_MNU_ARTICULO_EXPORTAR_FICHA_TECNICA_RTF", 94},
    {"Ficha_Tecnica", "FICHA_MNU_ARTICULO_IMPRIMIR_FICHA_TECNICA_CONJUNTO", 95},
    {"Ficha_Tecnica", "FICHA_MNU_ARTICULO_EXPORTAR_FICHA_TECNICA_CONJUNTO_RTF", 96},
    {"Ficha_Tecnica", "FICHA_MNU_ARTICULO_SALIR", 97},
    {"Ficha_Tecnica", "FICHA_SB_VER_ACCESORIOS_HINT", 101},
    {"Ficha_Tecnica", "FICHA_SB_IMPRIMIR_FICHA_TECNICA_HINT", 102},
    {"Ficha_Tecnica", "FICHA_SB_EXPORTAR_FICHA_TECNICA_RTF_HINT", 103},
    {"Ficha_Tecnica", "FICHA_SB_IMPRIMIR_FICHA_TECNICA_CONJUNTO_HINT", 104},
    {"Ficha_Tecnica", "FICHA_SB_EXPORTAR_FICHA_TECNICA_CONJUNTO_RTF_HINT", 105},
    {"Ficha_Tecnica", "FICHA_LBL_FABRICANTE", 108},
    {"Ficha_Tecnica", "FICHA_PC_TS_GENERAL", 110},
    {"Ficha_Tecnica", "FICHA_PC_TS_GB_CARACTERISTICAS", 111},
    {"Ficha_Tecnica", "FICHA_LBL_DESCRIPCION", 112},
    {"Ficha_Tecnica", "FICHA_PC_TS_ACABADOS", 115},
    {"Ficha_Tecnica", "FICHA_PC_TS_GB_ACABADOS", 116},
    {"Ficha_Tecnica", "FICHA_PC_TS_GB_DATOS_TARIFA", 117},
    {"Ficha_Tecnica", "FICHA_PC_TS_GB_FOTOMETRIA", 118},
    {"Ficha_Tecnica", "FICHA_PC_TS_LBL_FLUJOEMERG", 119},
    {"Ficha_Tecnica", "FICHA_PC_TS_LBL_FLUJOPRED", 120},
    {"Ficha_Tecnica", "FICHA_PC_TS_LBL_CPOLARES", 121},
    {"Ficha_Tecnica", "FICHA_PC_TS_GRAFICOS_IFOTO_HINT", 122},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO", 124},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_LBL_REFERENCIA_CONJUNTO", 125},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_GB_ACCESORIOS", 126},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_SG_COL_ACCESORIOS", 127},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_SG_COL_PRECIO", 128},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_BTN_AGREGAR", 129},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_BTN_VER", 130},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_BTN_BORRAR", 131},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_BTN_BORRARTODOS", 132},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_GB_CONJUNTO_FOTOMETRIA", 135},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_LBL_FLUJOEMERG", 136},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_LBL_FLUJOPRED", 137},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_LBL_CPOLARES", 138},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_GB_TARIFA", 143},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_TARIFA_REFERENCIA", 144},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_TARIFA_ACCESORIOS", 145},
    {"Ficha_Tecnica", "FICHA_PC_TS_CONJUNTO_TARIFA_TOTAL", 146},
    {"Ficha_Tecnica", "FICHA_TIT_COMBI_NO_VALIDA", 147},
    {"Ficha_Tecnica", "FICHA_MENSAJE_COMBI_NO_VALIDA", 148},
    {"Ficha_Tecnica", "FICHA_TIT_ACABADO_NO_VALIDO", 149},
    {"Ficha_Tecnica", "FICHA_MENSAJE_ACABADO_NO_VALIDO", 150},
    {"Entrada_Ondix", "FRM_ONDIX_TITULO", 165},
    {"Entrada_Ondix", "MNU_CATALOGO_COMPLETO", 166},
    {"Entrada_Ondix", "MNU_CATALOGO_IMPRIMIR_PRESUPUESTO", 167},
    {"Entrada_Ondix", "MNU_ARTICULO_VER_FICHA_TECNICA", 168},
    {"Entrada_Ondix", "SB_VER_FICHA_TECNICA_HINT", 173},
    {"Entrada_Ondix", "SB_IMPRIMIRPRESUPUESTO_HINT", 174},
    {"Entrada_Ondix", "SB_EXPORTAR_FIE_HINT", 175},
    {"Entrada_Ondix", "SB_EXPORTAR_TXT_HINT", 176},
    {"Entrada_Ondix", "SB_EXPORTAR_RTF_HINT", 177},
    {"Entrada_Ondix", "SB_CATALOGO_COMPLETO", 179},
    {"Entrada_Ondix", "PC_FICHA_TS_REFERENCIA", 180},
    {"Entrada_Ondix", "PC_FICHA_TS_GB_ACABADOS", 181},
    {"Entrada_Ondix", "PC_FICHA_TS_DESCRIPCION", 182},
    {"Entrada_Ondix", "PC_FICHA_TS_FOTO", 183},
    {"Entrada_Ondix", "PC_FICHA_TS_FOTO_HINT", 184},
    {"Entrada_Ondix", "PC_FICHA_TS_ESQUEMA", 185},
    {"Entrada_Ondix", "PC_FICHA_TS_FOTOMETRIA", 186},
    {"Entrada_Ondix", "PC_FICHA_TS_LBL_FLUJOEMERG", 187},
    {"Entrada_Ondix", "PC_FICHA_TS_LBL_FLUJOPRED", 188},
    {"Entrada_Ondix", "PC_FICHA_TS_LBL_CPOLARES", 189},
    {"Entrada_Ondix", "PC_FICHA_TS_TARIFA", 190},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO", 192},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_LBL_REFERENCIA", 193},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_GB_ACCESORIOS", 194},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_BTN_AGREGAR", 195},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_BTN_VER", 196},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_BTN_BORRAR", 197},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_BTN_BORRARTODOS", 200},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_SG_COL_ACCESORIOS", 201},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_SG_COL_PRECIO", 202},
    {"Entrada_Ondix", "PC_FICHA_TS_CONJUNTO_LBL_CONJUNTOPRECIO", 203},
    {"Entrada_Ondix", "PC_FICHA_TS_FOTOMERIA_CONJUNTO", 204},
    {"Entrada_Ondix", "PASO_BTN_REFERENCIA", 205},
    {"Entrada_Ondix", "PASO_BTN_CONJUNTO", 206},
    {"Entrada_Ondix", "PASO_BTN_INFORMA_REFERENCIA", 207},
    {"Entrada_Ondix", "PASO_BTN_BORRAR_NOUSADA", 208},
    {"Entrada_Ondix", "PASO_BTN_BORRAR_NOUSADAS", 209},
    {"Entrada_Ondix", "PASO_AVISO_EXISTE_REFERENCIA", 211},
    {"Entrada_Ondix", "PASO_AVISO_TIT_EXISTE_REFERENCIA", 210},
    {"Entrada_Ondix", "LUMPRES_TIT_VELMOPLUZ", 212},
    {"Entrada_Ondix", "LUMPRES_CAMPO_UTILIZADAS", 213},
    {"Entrada_Ondix", "LUMPRES_CAMPO_REFERENCIA", 214},
    {"Entrada_Ondix", "LUMPRES_CAMPO_LUMENEMERG", 215},
    {"Entrada_Ondix", "LUMPRES_CAMPO_PRECIO", 216},
    {"Valor_Condicion", "TIT_FORMULARIO_VALOR_CONDICION", 220},
    {"Valor_Condicion", "LBL_VALOR_CONDICION", 221},
    {"Valor_Condicion", "VALOR_CONDICION_NO_NUMERICO", 222},
    {"Accesorios", "ACCESORIOS_FRM_TITULO", 224},
    {"Accesorios", "ACCESORIOS_MNU_ACCESORIO", 225},
    {"Accesorios", "ACCESORIOS_MNU_ACCESORIO_IMPRIMIR", 226},
    {"Accesorios", "ACCESORIOS_MNU_ACCESORIO_SALIR", 227},
    {"Accesorios", "ACCESORIOS_LBL_ARTICULO", 231},
    {"Accesorios", "ACCESORIOS_BTN_SALIR", 232},
    {"Accesorios", "ACCESORIOS_BTN_SELECCIONAR", 233},
    {"Accesorios", "ACCESORIOS_BTN_CANCELAR", 234},
    {"Accesorios", "ACCESORIOS_LBL_REF_ACCESORIO_CONF", 235},
    {"Accesorios", "ACCESORIOS_PC_TS_DES_DIM_FOT", 236},
    {"Accesorios", "ACCESORIOS_TS_DESCRIPCION", 237},
    {"Accesorios", "ACCESORIOS_TS_I_FOTO_HINT", 238},
    {"Accesorios", "ACCESORIOS_TS_LBL_FOTO", 239},
    {"Accesorios", "ACCESORIOS_PC_TS_CARACTE_ACABADOS", 250},
    {"Accesorios", "ACCESORIOS_TS_CARACTERISTICAS", 251},
    {"Accesorios", "ACCESORIOS_TS_ACABADOS", 252},
    {"Accesorios", "ACCESORIOS_PC_TS_FOTOMETRIA", 255},
    {"Accesorios", "ACCESORIOS_PC_TS_LBL_FLUJORESUL", 256},
    {"Accesorios", "ACCESORIOS_PC_TS_LBL_FLUJOEMERG", 257},
    {"Accesorios", "ACCESORIOS_PC_TS_LBL_FLUJOPRED", 258},
    {"Accesorios", "ACCESORIOS_PC_TS_LBL_CPOLARES", 259},
    {"Accesorios", "ACCESORIOS_PC_TS_TARIFA", 260},
    {"Accesorios", "ACCESORIOS_TS_TARIFA", 261},
    {"Accesorios", "ACCESORIOS_NO_HAY_TITULO", 265},
    {"Accesorios", "ACCESORIOS_NO_HAY_TEXTO", 266},
    {"AcercaDe", "ACERCADE_FRM_TITULO", 271},
    {"AcercaDe", "ACERCADE_LBL_CATALOGO_PRODUCTOS", 272},
    {"AcercaDe", "ACERCADE_LBL_VERSION_PROGRAMA", 273},
    {"AcercaDe", "ACERCADE_LBL_VERSION_BASE", 274},
    {"AcercaDe", "ACERCADE_LBL_MERCADO", 275},
    {"AcercaDe", "ACERCADE_BTN_CERRAR", 276},
    {"Foto", "FOTO_FRM_TITULO", 278},
    {"Foto", "FOTO_IFOTO_HINT", 279},
    {"Imprimir", "IMPRIMIR_FICHA_ARTICULO", 285},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO", 286},
    {"Imprimir", "IMPRIMIR_FICHA_CPOLARES", 287},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_REFERENCIAS", 292},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_MODELO", 293},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_ACCESOSIO", 294},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_TARIFA", 295},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_FOTOMETRIA", 296},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_CPOLARES", 297},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_VERFICHAACC", 298},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_NO_ACCESORIO", 299},
    {"Imprimir", "IMPRIMIR_FICHA_CONJUNTO_NO_PRECIO", 300},
    {"Imprimir", "IMPRIMIR_FICHA_ACCESORIO", 302},
    {"Imprimir", "IMPRIMIR_FICHA_ACC_ARTICULO", 303},
    {"Imprimir", "IMPRIMIR_FICHA_ACC_ACCESORIO", 304},
    {"Imprimir", "IMPRIMIR_CONJUNTO", 307},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_PROYECTO", 309},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_TITULO", 310},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_CANTIDAD", 311},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_REFERENCIA", 312},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_PRECIO_UNIDAD", 314},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_PRECIO_LINEA", 315},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_ROTULOSNOREF", 316},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_PUNTOSLUZ", 317},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_TOTAL", 318},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_DESCATALOGADA", 319},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_FABRICANTE", 313},
    {"Imprimir", "IMPRIMIR_PRESUPUESTO_PAGINA", 320},
    {"Exportar", "EXPORTAR_FRM_TITULO", 322},
    {"Exportar", "EXPORTAR_LBL_TITULO", 323},
    {"Exportar", "EXPORTAR_RB_FIEBDC_REFERENCIAS", 324},
    {"Exportar", "EXPORTAR_RB_FIEBDC_PUNTOLUZ", 325},
    {"Exportar", "EXPORTAR_CANTIDAD", 329},
    {"Exportar", "EXPORTAR_REFERENCIA", 330},
    {"Exportar", "EXPORTAR_DESCRIPCION", 331},
    {"Exportar", "EXPORTAR_PRECIO_UD", 332},
    {"Exportar", "EXPORTAR_TOTAL_LINEA", 333},
    {"Exportar", "EXPORTAR_PUNTO_LUZ", 334},
    {"Exportar", "EXPORTAR_PARTIDA", 335},
    {"Exportar", "EXPORTAR_MANOOBRA_OTROS", 336},
    {"Exportar", "EXPORTAR_DISTRIBUCIONFOTOMETRICA", 337},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_ERROR_TIT", 353},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_ERROR", 354},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_ERROR", 340},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_DIALOGO_FILTRO", 341},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_DIALOGO_TITULO", 342},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_ARTICULO", 343},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_CONJUNTO", 344},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_CONJUNTO_REFERENCIAS", 345},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_CONJUNTO_MODELO", 346},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_CONJUNTO_NO_ACCESORIO", 347},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_CONJUNTO_TARIFA", 348},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_CONJUNTO_NO_PRECIO", 349},
    {"ExportarRTF", "EXPORTAR_RTF_FICHA_CONJUNTO_FOTOMETRIA", 350},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_PROYECTO", 355},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_TITULO", 356},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_CANTIDAD", 357},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_REFERENCIA", 358},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_FABRICANTE", 359},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_PRECIO_UNIDAD", 360},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_PRECIO_LINEA", 361},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_DESCATALOGADA", 362},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_ROTULOSNOREF", 363},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_PUNTOSLUZ", 364},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_TOTAL", 365},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_PRECIO_NODISPONIBLE", 366},
    {"ExportarRTF", "EXPORTAR_RTF_PRESUPUESTO_PAGINA", 367},
    };
    // Callers share this one list and cannot change it. A new text needs an entry above and the
    // same key in the language files; where a file lacks the key, the text comes out empty.
    return claves;
}

// The code goes into the name as it comes, with no change of case: "ES" gives "Idioma_ES.ini" and
// "es" gives "Idioma_es.ini". CargaIdioma finds the file through FicheroPrograma, which ignores
// case, so both can reach the same one. The result is a bare file name without a folder.
std::string NombreFicheroIdioma(std::string_view codigo)
{
    return "Idioma_" + std::string(codigo) + ".ini";
}

// Leaves the array with texts of the requested language or with empty ones, never with a mix of
// two languages. There is no return value: a missing file is reported to the user in a message
// box, and the caller can notice it only by the empty texts. No second language is tried in its
// place.
void CargaIdioma(std::string_view codigo)
{
    // Clearing comes first because a missing file leaves the function before the loop that fills
    // the array. Without it the old language's texts would stay on beside the Qt translation and
    // print messages requested for the new one.
    for (auto& t : tabla)
        t.clear();
    // This call and the next one come before the file is checked, so they are made with the new
    // code even when the catalogue's own language file is missing.
    plataforma::PonTraduccionQt(codigo);
    // The print messages the catalogue shares with Velmo speak its language too.
    common::CargaTextosCodigo(codigo);
    const std::filesystem::path fichero = FicheroPrograma(NombreFicheroIdioma(codigo));
    std::error_code ec;
    // The overload with ec does not throw on a filesystem error, such as a folder that cannot be
    // read: it returns false, and that is handled like a missing file. A directory with this name
    // is refused too, while a symbolic link to a regular file passes, because links are followed.
    if (!std::filesystem::is_regular_file(fichero, ec)) {
        // No entry could supply this message, since the array has just been cleared, so its words
        // have to be fixed in the code.
        plataforma::CajaMensaje("File not found: " + fichero.string(), "Brenhart", plataforma::MB_OK);
        return;
    }
    // The list drives the reading, not the file: keys of the file that are not listed are ignored,
    // and a listed key the file lacks is no error, as its entry simply ends up empty.
    for (const ClaveIdioma& c : ClavesIdioma()) {
        // t is the array entry itself, so the assignment and the replacements below change the
        // stored text directly; with a copy they would be lost.
        std::string& t = tabla[c.numero];
        // The length limit is given to the read, so it counts the text before line breaks are put
        // in. A replacement turns two characters, a backslash and an n, into one, so the text can
        // only get shorter. If the pair sits at position 3, the break takes its place and the
        // search resumes at 4, just past it; two pairs in a row therefore give two breaks. A
        // literal backslash followed by n cannot be written in a text.
        t = plataforma::LeeCadenaIni(fichero, c.seccion, c.clave, "", kLongitudTextoIdioma);
        // A value is one line of the file: "\n" in it stands for a line break, as in Velmo's
        // language files.
        for (size_t p = t.find("\\n"); p != std::string::npos; p = t.find("\\n", p + 1))
            t.replace(p, 2, "\n");
    }
}

// The result refers to the stored entry, so a caller that wants to keep a text across a change of
// language must copy it. A read before CargaIdioma, a number without a key and a key the file
// lacks all give an empty string, so an empty result does not tell which of them happened.
const std::string& TextoIdioma(int numero)
{
    // Static because the function returns a reference: an ordinary local string would be destroyed
    // before the caller could read it.
    static const std::string vacio;
    // A number outside the array is answered with an empty text instead of an exception. The ends
    // that pass are 0 and kNumTextosIdioma - 1; the first refused are -1 and kNumTextosIdioma.
    if (numero < 0 || numero >= kNumTextosIdioma)
        return vacio;
    // The index relies on the range check above, as operator[] of std::array is not required to
    // check anything itself.
    return tabla[numero];
}

} // namespace catalogue
