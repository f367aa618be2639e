/*
 * Stresses the linked list with thousands of items and checks it against simpler records of what
 * it should hold. One test drives it with pseudo-random operations and mirrors each one in a
 * vector and a cursor number; the other moves and copies whole lists while a counter tracks live
 * items. Both watch the cursor closely, since insertions, removals and lookups can change which
 * item is current or what its number is.
 */
#include "common/Lista.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace common {
namespace {

// Long lists reuse the nodes of their removed items: a mixed run of insertions and
// removals, long enough to span many node blocks, checked step by step against a
// plain vector with an index for the cursor.
TEST(ListaLarga, MixedInsertionsAndRemovalsMatchASimpleModel)
{
    Lista<int> l;
    std::vector<int> modelo;
    int cursor = 0; // 1-based, 0 with no items
    // The fixed seed makes each run identical, so a failing step number can be reproduced.
    // Unsigned arithmetic wraps by definition, and the shift drops the low bits, which vary least
    // in this kind of generator.
    uint32_t semilla = 12345;
    auto azar = [&semilla](uint32_t n) {
        semilla = semilla * 1103515245u + 12345u;
        return (semilla >> 8) % n;
    };
    for (int paso = 0; paso < 40000; ++paso) {
        const int n = static_cast<int>(modelo.size());
        // With 8 outcomes, four insert and three remove, so the list grows by about one item in
        // eight steps. With 12, seven remove, and it shrinks by about one item in four steps.
        switch (azar(paso < 30000 ? 8 : 12)) {
        case 0:
        case 1:
            l.InsertaFinalLista(std::make_unique<int>(paso));
            modelo.push_back(paso);
            if (n == 0)
                cursor = 1;
            break;
        case 2:
            l.InsertaPrincipioLista(std::make_unique<int>(paso));
            modelo.insert(modelo.begin(), paso);
            // The same item stays current, so its number rises by one when something is put in
            // front of it.
            cursor = n == 0 ? 1 : cursor + 1;
            break;
        case 3:
            l.InsertaTrasActualLista(std::make_unique<int>(paso));
            // The cursor counts from 1, so used as an offset from 0 it already points just behind
            // the current item.
            modelo.insert(modelo.begin() + cursor, paso);
            if (n == 0)
                cursor = 1;
            break;
        case 4:
            if (n > 0) {
                const int k = 1 + static_cast<int>(azar(static_cast<uint32_t>(n)));
                ASSERT_EQ(*l.EnesimoLista(k), modelo[k - 1]);
                // Reading by position also makes that item the current one.
                cursor = k;
            }
            break;
        case 5:
        case 8:
        case 9: {
            auto quitado = l.QuitaActualLista();
            if (n == 0) {
                ASSERT_EQ(quitado, nullptr);
                break;
            }
            ASSERT_EQ(*quitado, modelo[cursor - 1]);
            // The following item takes over the removed one's number. If the last was removed, the
            // new last becomes current: with three items and cursor 3, the cursor ends at 2.
            modelo.erase(modelo.begin() + cursor - 1);
            if (modelo.empty())
                cursor = 0;
            else if (cursor > static_cast<int>(modelo.size()))
                cursor = static_cast<int>(modelo.size());
            break;
        }
        case 6:
        case 10:
            if (n > 0) {
                ASSERT_EQ(*l.QuitaPrimeroLista(), modelo.front());
                const bool eraActual = cursor == 1;
                modelo.erase(modelo.begin());
                // If the first item was current, its successor becomes current as number 1;
                // otherwise the same item stays current under a number one lower.
                cursor = modelo.empty() ? 0 : eraActual ? 1 : cursor - 1;
            }
            break;
        default:
            if (n > 0) {
                ASSERT_EQ(*l.QuitaUltimoLista(), modelo.back());
                modelo.pop_back();
                if (cursor > static_cast<int>(modelo.size()))
                    cursor = static_cast<int>(modelo.size());
            }
            break;
        }
        ASSERT_EQ(l.NumElementosLista(), static_cast<int>(modelo.size())) << paso;
        ASSERT_EQ(l.IndiceActualLista(), cursor) << paso;
        if (cursor > 0)
            ASSERT_EQ(*l.ActualLista(), modelo[cursor - 1]) << paso;
        // Comparing the whole list at every step would be slow, so the full walk, and a step back
        // from end(), happen only now and then.
        if (paso % 997 == 0) {
            ASSERT_EQ(std::vector<int>(l.begin(), l.end()), modelo) << paso;
            if (!modelo.empty())
                ASSERT_EQ(*std::prev(l.end()), modelo.back());
        }
    }
    // Emptied, the list starts again from nothing.
    l.VaciaLista();
    EXPECT_EQ(l.PrimeroLista(), nullptr);
    l.InsertaFinalLista(std::make_unique<int>(7));
    EXPECT_EQ(*l.PrimeroLista(), 7);
    EXPECT_EQ(l.SiguienteLista(), nullptr);
}

// Counts its living instances through a shared counter. The copy constructor counts too; without
// it, copies would lower the number on destruction without ever having raised it.
struct Contado {
    int* vivos;
    explicit Contado(int* v) : vivos(v) { ++*vivos; }
    Contado(const Contado& o) : vivos(o.vivos) { ++*vivos; }
    ~Contado() { --*vivos; }
};

TEST(ListaLarga, MovesAndCopiesKeepItemsCursorAndOwnership)
{
    int vivos = 0;
    {
        Lista<Contado> a;
        for (int i = 0; i < 5000; ++i)
            a.InsertaFinalLista(std::make_unique<Contado>(&vivos));
        Contado* tercero = a.EnesimoLista(3000);

        Lista<Contado> b = std::move(a);
        EXPECT_EQ(a.NumElementosLista(), 0);
        EXPECT_EQ(a.begin(), a.end());
        EXPECT_EQ(b.IndiceActualLista(), 3000);
        // The same address shows that the move handed over the items themselves and did not copy
        // them.
        EXPECT_EQ(b.ActualLista(), tercero);
        EXPECT_EQ(std::distance(b.begin(), b.end()), 5000);
        Contado* anterior = b.AnteriorLista();
        EXPECT_EQ(anterior, b.EnesimoLista(2999));

        Lista<Contado> c;
        c.InsertaFinalLista(std::make_unique<Contado>(&vivos));
        c = b; // the old item goes, the copy has items of its own
        // There are 5000 items in each of the two lists; the single item c held before is gone.
        EXPECT_EQ(vivos, 10000);
        EXPECT_EQ(c.IndiceActualLista(), 2999);
        EXPECT_NE(c.ActualLista(), b.ActualLista());

        // The moved-from list is usable again.
        a.InsertaFinalLista(std::make_unique<Contado>(&vivos));
        EXPECT_EQ(a.IndiceActualLista(), 1);
        b = std::move(a);
        // The 5000 old items of b are destroyed, leaving the 5000 in c and the one just moved in.
        EXPECT_EQ(vivos, 5001);
        EXPECT_EQ(b.NumElementosLista(), 1);
    }
    EXPECT_EQ(vivos, 0);
}

} // namespace
} // namespace common
