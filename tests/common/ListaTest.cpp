/*
 * Exercises a list that carries a cursor: insertion, walking, removal, search, ownership and
 * copying. Most tests build their list with Con, which installs a comparator on nombre, then place
 * the cursor and compare contents, current item and index as plain text through Contenido and
 * Nombre. The cursor is state shared by successive calls on a list, so the order of the calls
 * inside a test matters: a search or a positional access changes what the next check sees.
 * Positions count from 1, and 0 is the index of an empty list.
 */
#include "common/Lista.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common {
namespace {

// The destructor adds one to the counter when there is one. A copy of an Item carries the same
// counter pointer, so its destruction would count as well; Con therefore fills in the pointer on
// the heap object itself and makes no counted temporaries.
struct Item {
    std::string nombre;
    int* destruidos = nullptr;
    ~Item()
    {
        if (destruidos)
            ++*destruidos;
    }
};

using Items = Lista<Item>;

// The comparator returns 0 for a match, in the manner of strcmp, and is case-sensitive because it
// uses ==.
Items Con(std::initializer_list<const char*> nombres, int* destruidos = nullptr)
{
    Items l([](std::string_view clave, const Item& i) { return clave == i.nombre ? 0 : 1; });
    for (const char* n : nombres) {
        auto i = std::make_unique<Item>();
        i->nombre = n;
        i->destruidos = destruidos;
        l.InsertaFinalLista(std::move(i));
    }
    return l;
}

// A null item becomes "-", so an expected "-" means that the list returned no item.
std::string Nombre(const Item* i) { return i ? i->nombre : "-"; }

std::string Contenido(const Items& l)
{
    std::string s;
    // Walks with iterators instead of PrimeroLista and SiguienteLista, so reading the contents
    // leaves the cursor where the test put it.
    for (const Item& i : l)
        s += i.nombre;
    return s;
}

TEST(Lista, NewAndEmptyListsGiveTheEmptyResults)
{
    Items l;
    EXPECT_EQ(l.NumElementosLista(), 0);
    EXPECT_EQ(l.IndiceActualLista(), 0);
    EXPECT_EQ(l.PrimeroLista(), nullptr);
    EXPECT_EQ(l.ActualLista(), nullptr);
    EXPECT_EQ(l.UltimoLista(), nullptr);
    EXPECT_EQ(l.SiguienteLista(), nullptr);
    EXPECT_EQ(l.QuitaActualLista(), nullptr);
    EXPECT_EQ(l.QuitaPrimeroLista(), nullptr);
    EXPECT_EQ(l.QuitaUltimoLista(), nullptr);
    // A null item is refused with 1 and the count stays at 0.
    EXPECT_EQ(l.InsertaFinalLista(nullptr), 1);
    EXPECT_EQ(l.NumElementosLista(), 0);

    // The free functions accept a null list: insertions answer 3, counts and indices -1, lookups
    // and removals null, and the membership test 0.
    Items* nula = nullptr;
    EXPECT_EQ(InsertaFinalLista(nula, std::make_unique<Item>()), 3);
    EXPECT_EQ(InsertaPrincipioLista(nula, std::make_unique<Item>()), 3);
    EXPECT_EQ(InsertaTrasActualLista(nula, std::make_unique<Item>()), 3);
    EXPECT_EQ(NumElementosLista(nula), -1);
    EXPECT_EQ(IndiceActualLista(nula), -1);
    EXPECT_EQ(PrimeroLista(nula), nullptr);
    EXPECT_EQ(EnesimoLista(nula, 1), nullptr);
    EXPECT_EQ(QuitaDeLista(nula, static_cast<Item*>(nullptr)), nullptr);
    EXPECT_EQ(BuscaEnLista(nula, "a"), nullptr);
    EXPECT_EQ(EstaEnLista(nula, static_cast<Item*>(nullptr)), 0);
    EXPECT_EQ(PonActualLista(nula, std::make_unique<Item>()), 3);
    // With an empty list there is no current item to replace, which gives the same 3 as a null
    // list.
    EXPECT_EQ(PonActualLista(&l, std::make_unique<Item>()), 3);
}

TEST(Lista, InsertionsKeepTheCursorOnItsItem)
{
    Items front;
    front.InsertaPrincipioLista(std::make_unique<Item>(Item{"a"}));
    EXPECT_EQ(front.NumElementosLista(), 1);
    EXPECT_EQ(front.IndiceActualLista(), 1);
    EXPECT_EQ(Nombre(front.ActualLista()), "a");

    Items l = Con({"a"});
    l.PrimeroLista();
    for (const char* n : {"b", "c", "d"})
        l.InsertaFinalLista(std::make_unique<Item>(Item{n}));
    EXPECT_EQ(Nombre(l.ActualLista()), "a");
    EXPECT_EQ(l.IndiceActualLista(), 1);

    // With the cursor on c, third of abcd, putting z in front gives zabcd: the item stays current
    // and its index rises to 4.
    l.EnesimoLista(3);
    l.InsertaPrincipioLista(std::make_unique<Item>(Item{"z"}));
    EXPECT_EQ(Nombre(l.ActualLista()), "c");
    EXPECT_EQ(l.IndiceActualLista(), 4);

    // x goes in after c, giving zabcxd; once the cursor is on d, y goes in after it. Neither
    // insertion moves the cursor to the new item.
    l.InsertaTrasActualLista(std::make_unique<Item>(Item{"x"}));
    l.UltimoLista();
    l.InsertaTrasActualLista(std::make_unique<Item>(Item{"y"}));
    EXPECT_EQ(Contenido(l), "zabcxdy");
    EXPECT_EQ(Nombre(l.ActualLista()), "d");
    EXPECT_EQ(Nombre(l.UltimoLista()), "y");
}

TEST(Lista, WalksStopAtTheEndsAndKeepTheCursor)
{
    Items l = Con({"a", "b", "c"});
    std::string visto;
    // The step past c returns null and ends the loop, but leaves the cursor on c at index 3
    // instead of running off the list.
    for (Item* i = l.PrimeroLista(); i; i = l.SiguienteLista())
        visto += i->nombre;
    EXPECT_EQ(visto, "abc");
    EXPECT_EQ(Nombre(l.ActualLista()), "c");
    EXPECT_EQ(l.IndiceActualLista(), 3);

    EXPECT_EQ(Nombre(l.AnteriorLista()), "b");
    l.PrimeroLista();
    EXPECT_EQ(l.AnteriorLista(), nullptr);
    EXPECT_EQ(l.IndiceActualLista(), 1);

    // Positions 0 and 4 are outside a list of three: both return null and leave the cursor at 2.
    l.EnesimoLista(2);
    EXPECT_EQ(l.EnesimoLista(0), nullptr);
    EXPECT_EQ(l.EnesimoLista(4), nullptr);
    EXPECT_EQ(l.IndiceActualLista(), 2);
    EXPECT_EQ(Nombre(l.EnesimoLista(1)), "a");
    EXPECT_EQ(Nombre(l.EnesimoLista(3)), "c");
    EXPECT_EQ(l.IndiceActualLista(), 3);
}

TEST(Lista, RemovalsMoveTheCursorAsTheyShould)
{
    struct Caso {
        const char* que;
        int cursor;         // position of the cursor before
        std::string quedan;
        std::string actual; // item under the cursor after
        int indice;
    };
    // Each row starts from abcd. In the first, removing b at cursor 2 leaves acd with c at index
    // 2; in the fifth, removing a while c is current lowers its index from 3 to 2.
    const Caso casos[] = {
        {"actual", 2, "acd", "c", 2},     // middle: the following item, same index
        {"actual", 4, "abc", "c", 3},     // last: the new last
        {"ultimo", 2, "abc", "b", 2},     // not current: cursor stays
        {"ultimo", 4, "abc", "c", 3},
        {"primero", 3, "bcd", "c", 2},    // not current: same item, index down
        {"primero", 1, "bcd", "b", 1},
        {"de", 2, "abd", "d", 3},         // c found at 3, the search moved the cursor
    };
    for (const Caso& c : casos) {
        Items l = Con({"a", "b", "c", "d"});
        l.EnesimoLista(c.cursor);
        std::string que = c.que;
        // The removed item comes back in an owning pointer, so it outlives its place in the list.
        Lista<Item>::Puntero quitado;
        if (que == "actual")
            quitado = l.QuitaActualLista();
        else if (que == "ultimo")
            quitado = l.QuitaUltimoLista();
        else if (que == "primero")
            quitado = l.QuitaPrimeroLista();
        else
            quitado = l.QuitaDeLista(&*std::next(l.begin(), 2));
        // Names the failing row, for example "actual2" for the row that removes the current item
        // with the cursor at 2.
        SCOPED_TRACE(que + std::to_string(c.cursor));
        ASSERT_NE(quitado, nullptr);
        EXPECT_EQ(Contenido(l), c.quedan);
        EXPECT_EQ(Nombre(l.ActualLista()), c.actual);
        EXPECT_EQ(l.IndiceActualLista(), c.indice);
        EXPECT_EQ(l.NumElementosLista(), 3);
    }

    // Taking out the single item by any of the four routes must hand back that same object and
    // reset the cursor to index 0.
    for (int modo = 0; modo < 4; ++modo) {
        Items l = Con({"a"});
        Item* solo = l.PrimeroLista();
        auto quitado = modo == 0 ? l.QuitaActualLista()
                     : modo == 1 ? l.QuitaUltimoLista()
                     : modo == 2 ? l.QuitaPrimeroLista()
                                 : l.QuitaDeLista(solo);
        EXPECT_EQ(quitado.get(), solo) << modo;
        EXPECT_EQ(l.NumElementosLista(), 0);
        EXPECT_EQ(l.IndiceActualLista(), 0);
        EXPECT_EQ(l.ActualLista(), nullptr);
    }
}

TEST(Lista, SearchesMatchByKeyOrByPointerOnly)
{
    Items l = Con({"a", "b", "c"});
    l.PrimeroLista();
    // Has the name of a stored item but another address, so a search by pointer must miss it. The
    // miss still walks the list and leaves the cursor on the last item, index 3.
    auto copia = std::make_unique<Item>(Item{"b"});
    EXPECT_EQ(l.QuitaDeLista(copia.get()), nullptr);
    EXPECT_EQ(l.NumElementosLista(), 3);
    EXPECT_EQ(l.IndiceActualLista(), 3);
    EXPECT_EQ(l.EstaEnLista(copia.get()), 0);

    Item* b = l.BuscaEnLista("b");
    EXPECT_EQ(Nombre(b), "b");
    EXPECT_EQ(l.IndiceActualLista(), 2);
    // A failed search by key also ends with the cursor on the last item.
    EXPECT_EQ(l.BuscaEnLista("B"), nullptr);
    EXPECT_EQ(l.IndiceActualLista(), 3);
    l.PrimeroLista();
    // Found is -1 and not found is 0; a hit moves the cursor to the item, here from 1 to 2.
    EXPECT_EQ(l.EstaEnLista(b), -1);
    EXPECT_EQ(l.IndiceActualLista(), 2);

    // Without a comparator no key can match, even though an item named "b" is there.
    Items sinComparador;
    sinComparador.InsertaFinalLista(std::make_unique<Item>(Item{"b"}));
    EXPECT_EQ(sinComparador.BuscaEnLista("b"), nullptr);
}

TEST(Lista, OwningListsDestroyTheirItemsAndHandRemovedOnesBack)
{
    int destruidos = 0;
    {
        Items l = Con({"a", "b", "c"}, &destruidos);
        auto fuera = l.QuitaPrimeroLista();
        EXPECT_EQ(destruidos, 0);
        // Holds pointers to items that l owns, so emptying it destroys none of them.
        ListaAjena<Item> seleccion;
        for (Item& i : l)
            seleccion.InsertaFinalLista(&i);
        seleccion.VaciaLista();
        EXPECT_EQ(destruidos, 0);
        EXPECT_EQ(l.NumElementosLista(), 2);
    }
    // One item dies with fuera and two with l, which makes 3; a double deletion or a leak would
    // change the sum.
    EXPECT_EQ(destruidos, 3);
}

TEST(Lista, CopiesAreDeepAndKeepTheCursorPosition)
{
    Items l = Con({"a", "b", "c"});
    l.EnesimoLista(2);
    Items copia = l;
    EXPECT_EQ(Contenido(copia), "abc");
    EXPECT_EQ(copia.IndiceActualLista(), 2);
    EXPECT_NE(copia.ActualLista(), l.ActualLista());
    copia.ActualLista()->nombre = "x";
    EXPECT_EQ(Contenido(l), "abc");
    // Shows that the comparator was copied too; the search also moves the cursor to 3, the
    // position the move below has to preserve.
    EXPECT_EQ(Nombre(copia.BuscaEnLista("c")), "c");

    Items movida = std::move(copia);
    EXPECT_EQ(Contenido(movida), "axc");
    EXPECT_EQ(movida.IndiceActualLista(), 3);
    // There is nothing after c, so the cursor stays on it and the step back in the next check
    // reaches x.
    EXPECT_EQ(Nombre(movida.SiguienteLista()), "-");
    EXPECT_EQ(Nombre(movida.AnteriorLista()), "x");

    auto nuevo = std::make_unique<Item>(Item{"n"});
    // Swaps the item under the cursor and returns the former one to the caller; the position is
    // kept, so axc becomes anc.
    auto viejo = movida.PonActualLista(std::move(nuevo));
    EXPECT_EQ(Nombre(viejo.get()), "x");
    EXPECT_EQ(Contenido(movida), "anc");
}

} // namespace
} // namespace common
