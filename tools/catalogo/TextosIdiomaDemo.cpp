/*
 * Turns a table of bilingual interface texts, held in the program as one string, into a map from
 * text number to a Spanish and English pair. The table is walked a row at a time: two tab
 * positions split the row, and the pieces go into the map as they stand, with nothing trimmed,
 * unquoted or unescaped. Rows may therefore be moved or added without touching the parser, as long
 * as each has its two tabs and starts with a number of its own. No state outlives a call.
 */
#include "TextosIdiomaDemo.h"

#include <sstream>

namespace catalogo {

namespace {

// Number, Spanish text, English text, separated by tabs. A text that the sheets follow directly
// with a value is quoted so that its closing blank survives the language file.
constexpr const char* kTextos = R"(380	El catálogo ya está en ejecución	The catalogue is already running
381	Catálogo Brenhart	Brenhart catalogue
382	Error de ODBC	ODBC error
383	No se pudo crear la fuente de datos de productos	The product data source could not be created
384	Error de base de datos	Database error
385	No se pudo preparar la base de productos. El programa terminará.	The product database could not be prepared. The program will end.
386	Error del controlador dBase	dBase driver error
387	No se encuentra la tabla de prueba XP_SP_II.dbf	The test table XP_SP_II.dbf is missing
388	Error de productos	Product error
389	No se encuentra la base de productos Productos.mdb	The product database Productos.mdb is missing
390	La referencia no existe en el catálogo	The reference is not in the catalogue
391	El accesorio no existe en el catálogo	The accessory is not in the catalogue
392	Error de intercambio	Exchange error
393	No se encuentra la base de intercambio con Velmo	The exchange file shared with Velmo is missing
394	El acabado no existe	The finish does not exist
395	No hay referencias que exportar	There are no references to export
370	Aceptar	OK
371	Cancelar	Cancel
1	Catálogo de productos Brenhart	Brenhart product catalogue
4	&Catálogo	&Catalogue
5	&Salir	E&xit
10	&Productos	&Products
11	Todos los productos	All products
25	&Artículos	&Articles
26	Ver fichas técnicas	View technical sheets
27	Ver accesorios	View accessories
28	Imprimir fichas técnicas	Print technical sheets
29	Exportar fichas técnicas a RTF	Export technical sheets to RTF
30	A&yuda	&Help
31	Acerca de...	About...
40	Ver las fichas técnicas de los artículos seleccionados	View the technical sheets of the selected articles
41	Ver los accesorios del artículo	View the accessories of the article
42	Imprimir las fichas técnicas de los artículos seleccionados	Print the technical sheets of the selected articles
43	Exportar a RTF las fichas técnicas de los artículos seleccionados	Export the technical sheets of the selected articles to RTF
44	Ver recambios	View spare parts
45	Ver distribución fotométrica	View photometric distribution
46	Salir de la aplicación	Leave the application
51	Familias de productos	Product families
52	Familias	Families
53	Filtrar	Filter
54	Filtrar por el valor de la columna	Filter by the column's value
55	<= Menor o igual que...	<= Less than or equal to...
56	= Igual a...	= Equal to...
57	>= Mayor o igual que...	>= Greater than or equal to...
58	Contiene...	Contains...
59	Quitar filtro	Remove filter
60	Quitar el filtro seleccionado	Remove the selected filter
61	Quitar filtros	Remove filters
62	Quitar todos los filtros	Remove every filter
66	Buscar por	Search by
67	Búsqueda	Search
68	Columna	Column
69	Opciones de filtrado	Filter options
70	Encadenado	Chained
71	Aplicar los filtros uno tras otro	Apply the filters one after another
72	Exacto	Exact
73	Buscar el texto exacto	Search the exact text
75	Comienza por	Begins with
90	Ficha técnica	Technical sheet
91	&Artículo	&Article
92	Ver accesorios	View accessories
93	Imprimir ficha técnica	Print technical sheet
94	Exportar ficha técnica a RTF	Export technical sheet to RTF
95	Imprimir ficha técnica del conjunto	Print technical sheet of the set
96	Exportar ficha técnica del conjunto a RTF	Export technical sheet of the set to RTF
97	Cerrar	Close
101	Ver los accesorios del artículo	View the accessories of the article
102	Imprimir la ficha técnica	Print the technical sheet
103	Exportar la ficha técnica a RTF	Export the technical sheet to RTF
104	Imprimir la ficha técnica del conjunto	Print the technical sheet of the set
105	Exportar la ficha técnica del conjunto a RTF	Export the technical sheet of the set to RTF
108	Fabricante	Manufacturer
110	General	General
111	Características	Characteristics
112	Descripción	Description
115	Acabados	Finishes
116	Acabados	Finishes
117	Datos de tarifa	Price list data
118	Fotometría	Photometry
119	"Flujo en emergencia: "	"Emergency flux: "
120	"Flujo en presencia de red: "	"Mains flux: "
121	Curvas polares	Polar curves
122	Pulse para ampliar la imagen	Click to enlarge the picture
124	Conjunto	Set
125	Referencia del conjunto	Set reference
126	Accesorios	Accessories
127	Accesorio	Accessory
128	Precio	Price
129	Agregar	Add
130	Ver	View
131	Borrar	Delete
132	Borrar todos	Delete all
135	Fotometría del conjunto	Photometry of the set
136	Flujo en emergencia	Emergency flux
137	Flujo en presencia de red	Mains flux
138	Curvas polares	Polar curves
143	Tarifa	Price list
144	Referencia	Reference
145	Accesorios	Accessories
146	Total	Total
147	Combinación no válida	Combination not valid
148	La combinación de acabados elegida no está disponible	The chosen combination of finishes is not available
149	Acabado no válido	Finish not valid
150	el acabado pedido no está disponible para este artículo	the requested finish is not available for this article
165	Catálogo Brenhart - Velmo	Brenhart catalogue - Velmo
166	Catálogo completo	Full catalogue
167	Imprimir presupuesto	Print budget
168	Ver ficha técnica	View technical sheet
173	Ver la ficha técnica del artículo	View the technical sheet of the article
174	Imprimir el presupuesto del proyecto	Print the project's budget
175	Exportar el presupuesto a FIEBDC-3	Export the budget to FIEBDC-3
176	Exportar el presupuesto a texto	Export the budget to text
177	Exportar el presupuesto a RTF	Export the budget to RTF
179	Ver el catálogo completo	View the full catalogue
180	Referencia	Reference
181	Acabados	Finishes
182	Descripción	Description
183	Foto	Photo
184	Pulse para ampliar la foto	Click to enlarge the photo
185	Esquema	Scheme
186	Fotometría	Photometry
187	Flujo en emergencia	Emergency flux
188	Flujo en presencia de red	Mains flux
189	Curvas polares	Polar curves
190	Tarifa	Price list
192	Conjunto	Set
193	Referencia	Reference
194	Accesorios	Accessories
195	Agregar	Add
196	Ver	View
197	Borrar	Delete
200	Borrar todos	Delete all
201	Accesorio	Accessory
202	Precio	Price
203	Precio del conjunto	Price of the set
204	Fotometría del conjunto	Photometry of the set
205	Pasar referencia	Pass reference
206	Pasar conjunto	Pass set
207	Informar referencia	Report reference
208	Borrar no usada	Delete unused
209	Borrar no usadas	Delete all unused
211	La referencia ya está en la lista del proyecto	The reference is already in the project's list
210	Referencia existente	Existing reference
212	Referencias del proyecto Velmo	References of the Velmo project
213	Utilizadas	Used
214	Referencia	Reference
215	Lúmenes emergencia	Emergency lumens
216	Precio	Price
220	Valor de la condición	Condition value
221	Valor	Value
222	Valor incorrecto.\nTiene que ser un valor numérico.	Incorrect value.\nIt must be a number.
224	Accesorios	Accessories
225	&Accesorio	&Accessory
226	Imprimir	Print
227	Cerrar	Close
231	Artículo	Article
232	Salir	Exit
233	Seleccionar	Select
234	Cancelar	Cancel
235	Referencia del accesorio	Accessory reference
236	Descripción, dimensiones y foto	Description, dimensions and photo
237	Descripción	Description
238	Pulse para ampliar la foto	Click to enlarge the photo
239	Foto	Photo
250	Características y acabados	Characteristics and finishes
251	Características	Characteristics
252	Acabados	Finishes
255	Fotometría	Photometry
256	Flujo resultante	Resulting flux
257	"Flujo en emergencia: "	"Emergency flux: "
258	"Flujo en presencia de red: "	"Mains flux: "
259	Curvas polares	Polar curves
260	Tarifa	Price list
261	Tarifa	Price list
265	Accesorios	Accessories
266	Este artículo no tiene accesorios	This article has no accessories
271	Acerca del catálogo	About the catalogue
272	Catálogo de productos	Product catalogue
273	Versión del programa	Program version
274	Versión de la base de datos	Database version
275	Mercado	Market
276	Cerrar	Close
278	Foto	Photo
279	Doble clic para cerrar	Double-click to close
285	Ficha técnica del artículo	Technical sheet of the article
286	Ficha técnica del conjunto	Technical sheet of the set
287	Curvas polares	Polar curves
292	Referencias	References
293	Modelo	Model
294	Accesorio	Accessory
295	Tarifa	Price list
296	Fotometría	Photometry
297	Curvas polares	Polar curves
298	Ver ficha del accesorio	See the accessory's sheet
299	Sin accesorios	No accessories
300	Precio no disponible	Price not available
302	Ficha técnica del accesorio	Technical sheet of the accessory
303	Artículo	Article
304	Accesorio	Accessory
307	Conjunto	Set
309	Proyecto	Project
310	Presupuesto	Budget
311	Cant.	Qty
312	Referencia	Reference
314	Precio ud.	Unit price
315	Importe	Line price
316	Rótulos sin referencia	Signs without reference
317	Puntos de luz	Light points
318	Total	Total
319	Descatalogada	Discontinued
313	Marca	Maker
320	Página	Page
322	Exportar presupuesto	Export budget
323	Formato de exportación	Export format
324	FIEBDC-3 por referencias	FIEBDC-3 by references
325	FIEBDC-3 por puntos de luz	FIEBDC-3 by light points
329	Cantidad	Quantity
330	Referencia	Reference
331	Descripción	Description
332	Precio ud.	Unit price
333	Total línea	Line total
334	Punto de luz	Light point
335	Partida	Item
336	Mano de obra y otros	Labour and others
337	Distribución fotométrica	Photometric distribution
353	Error de exportación	Export error
354	No se pudo escribir el presupuesto en RTF	The budget could not be written as RTF
340	No se pudo escribir la ficha técnica en RTF	The technical sheet could not be written as RTF
341	Documentos RTF (*.rtf)|*.rtf|	RTF documents (*.rtf)|*.rtf|
342	Exportar ficha técnica	Export technical sheet
343	Ficha técnica del artículo	Technical sheet of the article
344	Ficha técnica del conjunto	Technical sheet of the set
345	Referencias	References
346	Modelo	Model
347	Sin accesorios	No accessories
348	Tarifa	Price list
349	Precio no disponible	Price not available
350	Fotometría	Photometry
355	Proyecto	Project
356	Presupuesto	Budget
357	Cant.	Qty
358	Referencia	Reference
359	Fabricante	Maker
360	Precio ud.	Unit price
361	Precio línea	Line price
362	Descatalogada	Discontinued
363	Rótulos sin referencia	Signs without reference
364	Puntos de luz	Light points
365	Total	Total
366	Precio no disponible	Price not available
367	Página	Page
)";

} // namespace

// Parses the whole table again on each call and returns the map by value, so a caller may change
// its map without affecting a later one. The numbers are not consecutive: the table goes from 1 to
// 4 and from 5 to 10, and a number without a row has no entry, so look it up with find or at
// rather than assume it is there. A row whose number cannot be read makes the whole call throw,
// whereas a row short of a tab is merely left out.
std::map<int, TextoDemo> TextosIdiomaDemo()
{
    // The map is ordered by number, so the order of the rows is not seen outside: 380 comes first
    // in the table but 1 comes first when the result is walked, and 211 may stand before 210.
    std::map<int, TextoDemo> textos;
    // The stream reads from its own copy of the table, so the constant stays as it is for the next
    // call. The table is a raw string: the \n in text 222 is a backslash and a letter n, not a
    // line break, and does not split that row in two. For the same reason, a closing parenthesis
    // followed directly by a double quote inside a text would end the table early.
    std::istringstream in(kTextos);
    std::string linea;
    // getline removes just the line break, so blanks at the end of a row stay in the English text.
    // The table closes right after a line break, and getline fails there with nothing read, which
    // ends the loop without an extra empty row.
    while (std::getline(in, linea)) {
        // Positions count bytes, not letters. In UTF-8 an accented letter takes two bytes and
        // neither can equal a tab, so the search cannot stop inside one.
        const size_t a = linea.find('\t');
        // The search begins one past the first tab, or it would find that same tab again. When the
        // row has no tab, a is npos, the largest size_t, and a + 1 wraps to 0; the search then
        // runs over the whole row and gives npos too.
        const size_t b = linea.find('\t', a + 1);
        // This test has to come before the cuts: with b at npos, b + 1 would wrap to 0 and the
        // English text would become the whole row. It also drops blank rows before stoi, which
        // throws on an empty string. Nothing is reported, so a text typed with blanks in place of
        // a tab is simply absent from the result.
        if (a == std::string::npos || b == std::string::npos)
            continue;
        // For the row of text 5, a is 1 and b is 8: the number is the 1 byte before a, the Spanish
        // text the 8 - 1 - 1 = 6 bytes of &Salir, and the English text the rest from 9, E&xit.
        // Since the last piece runs to the end of the row, a third tab would stay in the English
        // text. A row that ends at its second tab gives an empty one, as substr accepts a start
        // equal to the length. Assigning through [] means that a repeated number keeps its last
        // row.
        textos[std::stoi(linea.substr(0, a))] = {linea.substr(a + 1, b - a - 1), linea.substr(b + 1)};
    }
    // Texts 119, 120, 257 and 258 leave here with their double quotes still around them, and the &
    // and | marks of other texts are untouched too.
    return textos;
}

} // namespace catalogo
