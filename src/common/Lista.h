#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace common {

// Whether a list owns its items. An owning list destroys them with itself (the
// item's destructor plays the part of the free callback); a list of references
// (a selection, a temporary view of another list) leaves them alone.
enum class Propiedad { Propia, Ajena };

// The program's one collection: a doubly linked list with a cursor (the
// current node and its 1-based position). Walks go PrimeroLista/InicioLista,
// then SiguienteLista until nullptr; ActualLista re-reads the current item so
// a walk can be resumed after a nested call that did not move the cursor.
// Searches, EnesimoLista and the removals move the cursor.
//
// Insertions return 0 when done, 1 when the item was refused (a null item is
// never stored), 3 for a null list (the free functions below). Range-for walks
// the items in order without touching the cursor.
template <class T, Propiedad P = Propiedad::Propia>
class Lista {
    struct Enlace {
        Enlace* ant = nullptr;
        Enlace* sig = nullptr;
    };

public:
    // What an insertion takes and a removal hands back.
    using Puntero = std::conditional_t<P == Propiedad::Propia, std::unique_ptr<T>, T*>;
    // 0 when the item matches the key.
    using Comparador = std::function<int(std::string_view clave, const T& item)>;

    Lista() = default;
    explicit Lista(Comparador comparar) : comparar_(std::move(comparar)) {}

    Lista(const Lista& otra) : comparar_(otra.comparar_)
    {
        for (const Enlace* e = otra.cabeza_.sig; e != &otra.cabeza_; e = e->sig)
            Enlaza(&cabeza_, Copia(static_cast<const Nodo*>(e)->item));
        ColocaCursor(otra.indiceActual_);
    }
    Lista& operator=(const Lista& otra)
    {
        if (this != &otra) {
            Lista copia(otra);
            *this = std::move(copia);
        }
        return *this;
    }
    Lista(Lista&& otra) noexcept { Toma(std::move(otra)); }
    Lista& operator=(Lista&& otra) noexcept
    {
        if (this != &otra) {
            Destruye();
            Toma(std::move(otra));
        }
        return *this;
    }
    ~Lista() { Destruye(); }

    void PonComparadorLista(Comparador comparar) { comparar_ = std::move(comparar); }
    const Comparador& ComparadorLista() const { return comparar_; }

    int InsertaFinalLista(Puntero item)
    {
        if (!item)
            return 1;
        Enlaza(&cabeza_, std::move(item));
        if (num_ == 1)
            ColocaCursor(1);
        return 0;
    }

    int InsertaPrincipioLista(Puntero item)
    {
        if (!item)
            return 1;
        Enlaza(cabeza_.sig, std::move(item));
        if (num_ == 1)
            ColocaCursor(1);
        else
            ++indiceActual_;
        return 0;
    }

    int InsertaTrasActualLista(Puntero item)
    {
        if (!item)
            return 1;
        if (num_ == 0)
            return InsertaFinalLista(std::move(item));
        Enlaza(actual_->sig, std::move(item));
        return 0;
    }

    // Replaces the current item and hands the old one back.
    Puntero PonActualLista(Puntero item)
    {
        if (num_ == 0 || !item)
            return Puntero{};
        std::swap(static_cast<Nodo*>(actual_)->item, item);
        return item;
    }

    T* PrimeroLista()
    {
        ColocaCursor(num_ == 0 ? 0 : 1);
        return ActualLista();
    }
    // As PrimeroLista, but an empty list is left untouched.
    T* InicioLista() { return PrimeroLista(); }

    T* UltimoLista()
    {
        if (num_ == 0)
            return nullptr;
        actual_ = cabeza_.ant;
        indiceActual_ = num_;
        return ActualLista();
    }

    T* SiguienteLista()
    {
        if (num_ == 0 || actual_->sig == &cabeza_)
            return nullptr;
        actual_ = actual_->sig;
        ++indiceActual_;
        return ActualLista();
    }

    T* AnteriorLista()
    {
        if (num_ == 0 || actual_ == cabeza_.sig)
            return nullptr;
        actual_ = actual_->ant;
        --indiceActual_;
        return ActualLista();
    }

    T* ActualLista() const { return num_ == 0 ? nullptr : Crudo(static_cast<const Nodo*>(actual_)->item); }

    int NumElementosLista() const { return num_; }
    int IndiceActualLista() const { return indiceActual_; }
    bool Vacia() const { return num_ == 0; }

    // 1-based; from the cursor when n lies ahead of it, else from the first.
    T* EnesimoLista(int n)
    {
        if (n < 1 || n > NumElementosLista())
            return nullptr;
        if (n < indiceActual_)
            ColocaCursor(1);
        while (indiceActual_ < n)
            SiguienteLista();
        return ActualLista();
    }

    // The following node becomes current with the same index; after the last
    // node, the new last one.
    Puntero QuitaActualLista()
    {
        if (num_ == 0)
            return Puntero{};
        Enlace* siguiente = actual_->sig;
        Puntero item = Desenlaza(actual_);
        if (num_ == 0) {
            ColocaCursor(0);
        } else if (siguiente == &cabeza_) {
            actual_ = cabeza_.ant;
            indiceActual_ = num_;
        } else {
            actual_ = siguiente;
        }
        return item;
    }

    // By pointer identity; the search leaves the cursor on the last node when
    // the item is not there.
    Puntero QuitaDeLista(const T* item)
    {
        if (!item)
            return Puntero{};
        for (int p = 1; p <= NumElementosLista(); ++p)
            if (EnesimoLista(p) == item)
                return QuitaActualLista();
        return Puntero{};
    }

    Puntero QuitaUltimoLista()
    {
        if (num_ == 0)
            return Puntero{};
        bool eraActual = actual_->sig == &cabeza_;
        Puntero item = Desenlaza(cabeza_.ant);
        if (num_ == 0)
            ColocaCursor(0);
        else if (eraActual)
            UltimoLista();
        return item;
    }

    Puntero QuitaPrimeroLista()
    {
        if (num_ == 0)
            return Puntero{};
        bool eraActual = actual_ == cabeza_.sig;
        Puntero item = Desenlaza(cabeza_.sig);
        if (num_ == 0)
            ColocaCursor(0);
        else if (eraActual)
            ColocaCursor(1);
        else
            --indiceActual_;
        return item;
    }

    // First item the comparer matches with the key, the cursor left on it;
    // nullptr without a comparer or when nothing matches (cursor on the last node).
    T* BuscaEnLista(std::string_view clave)
    {
        if (!comparar_)
            return nullptr;
        for (T* item = PrimeroLista(); item; item = SiguienteLista())
            if (comparar_(clave, *item) == 0)
                return item;
        return nullptr;
    }

    // -1 when some node holds exactly this pointer (cursor left on it), else 0.
    int EstaEnLista(const T* item)
    {
        for (T* p = PrimeroLista(); p; p = SiguienteLista())
            if (p == item)
                return -1;
        return 0;
    }

    // Empties the list (an owning list destroys its items).
    void VaciaLista()
    {
        Destruye();
        ColocaCursor(0);
    }

    // Range-for over the items, in order, leaving the cursor alone.
    template <class Base, class Item>
    class Iterador {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = std::remove_const_t<Item>;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;
        Iterador() = default;
        explicit Iterador(Base* it) : it_(it) {}
        Item& operator*() const { return *Crudo(static_cast<const Nodo*>(it_)->item); }
        Item* operator->() const { return Crudo(static_cast<const Nodo*>(it_)->item); }
        Iterador& operator++() { it_ = it_->sig; return *this; }
        Iterador operator++(int) { auto c = *this; it_ = it_->sig; return c; }
        Iterador& operator--() { it_ = it_->ant; return *this; }
        Iterador operator--(int) { auto c = *this; it_ = it_->ant; return c; }
        bool operator==(const Iterador& o) const { return it_ == o.it_; }
    private:
        Base* it_ = nullptr;
    };
    using iterator = Iterador<Enlace, T>;
    using const_iterator = Iterador<const Enlace, const T>;
    iterator begin() { return iterator(cabeza_.sig); }
    iterator end() { return iterator(&cabeza_); }
    const_iterator begin() const { return const_iterator(cabeza_.sig); }
    const_iterator end() const { return const_iterator(&cabeza_); }

private:
    // Nodes come from blocks owned by the list, so that a list of many small
    // items (the points of an element, the elements of a plan) does not pay one
    // heap block per node besides the item's own. The first node of a block owns
    // the block before it.
    struct Nodo : Enlace {
        Puntero item{};
        std::unique_ptr<Nodo[]> bloqueAnterior;
    };
    static constexpr int kPrimerBloque = 4;
    static constexpr int kMayorBloque = 4096;

    static T* Crudo(const Puntero& p)
    {
        if constexpr (P == Propiedad::Propia)
            return p.get();
        else
            return p;
    }

    // A copy of an owning list copies its items (polymorphic items through Clona()).
    static Puntero Copia(const Puntero& p)
    {
        if constexpr (P == Propiedad::Propia) {
            if (!p)
                return nullptr;
            if constexpr (requires { p->Clona(); })
                return p->Clona();
            else
                return std::make_unique<T>(*p);
        } else {
            return p;
        }
    }

    Nodo* NodoLibre()
    {
        if (!libres_) {
            const int n = siguienteBloque_;
            siguienteBloque_ = n < kMayorBloque ? n * 2 : n;
            auto bloque = std::make_unique<Nodo[]>(static_cast<size_t>(n));
            bloque[0].bloqueAnterior = std::move(bloques_);
            for (int i = n - 1; i >= 0; --i) {
                bloque[i].sig = libres_;
                libres_ = &bloque[i];
            }
            bloques_ = std::move(bloque);
        }
        Nodo* nodo = static_cast<Nodo*>(libres_);
        libres_ = nodo->sig;
        return nodo;
    }

    // Links the item before `pos`.
    void Enlaza(Enlace* pos, Puntero item)
    {
        Nodo* nodo = NodoLibre();
        nodo->item = std::move(item);
        nodo->sig = pos;
        nodo->ant = pos->ant;
        pos->ant->sig = nodo;
        pos->ant = nodo;
        ++num_;
    }

    Puntero Desenlaza(Enlace* e)
    {
        Nodo* nodo = static_cast<Nodo*>(e);
        nodo->ant->sig = nodo->sig;
        nodo->sig->ant = nodo->ant;
        Puntero item = std::move(nodo->item);
        nodo->item = Puntero{};
        if (--num_ == 0) {
            LiberaBloques();
        } else {
            nodo->sig = libres_;
            libres_ = nodo;
        }
        return item;
    }

    // Destroys the items in order and gives the blocks back.
    void Destruye()
    {
        for (Enlace* e = cabeza_.sig; e != &cabeza_; e = e->sig)
            static_cast<Nodo*>(e)->item = Puntero{};
        num_ = 0;
        LiberaBloques();
    }

    void LiberaBloques()
    {
        cabeza_.sig = cabeza_.ant = &cabeza_;
        libres_ = nullptr;
        siguienteBloque_ = kPrimerBloque;
        // One block at a time: a chain of many blocks must not recurse.
        while (bloques_) {
            auto anterior = std::move(bloques_[0].bloqueAnterior);
            bloques_ = std::move(anterior);
        }
    }

    void ColocaCursor(int indice)
    {
        indiceActual_ = indice;
        actual_ = &cabeza_;
        for (int i = 0; i < indice; ++i)
            actual_ = actual_->sig;
    }

    void Toma(Lista&& otra)
    {
        int indice = otra.indiceActual_;
        bloques_ = std::move(otra.bloques_);
        libres_ = otra.libres_;
        siguienteBloque_ = otra.siguienteBloque_;
        num_ = otra.num_;
        if (num_ > 0) {
            cabeza_.sig = otra.cabeza_.sig;
            cabeza_.ant = otra.cabeza_.ant;
            cabeza_.sig->ant = &cabeza_;
            cabeza_.ant->sig = &cabeza_;
        } else {
            cabeza_.sig = cabeza_.ant = &cabeza_;
        }
        comparar_ = std::move(otra.comparar_);
        ColocaCursor(num_ == 0 ? 0 : indice);
        otra.num_ = 0;
        otra.LiberaBloques();
        otra.ColocaCursor(0);
    }

    // Circular, through the head: an empty list links the head to itself.
    Enlace cabeza_{&cabeza_, &cabeza_};
    Enlace* actual_ = &cabeza_;
    int indiceActual_ = 0;
    int num_ = 0;
    Enlace* libres_ = nullptr;
    int siguienteBloque_ = kPrimerBloque;
    std::unique_ptr<Nodo[]> bloques_;
    Comparador comparar_;
};

// A list of items owned elsewhere (selection sets, views of another list).
template <class T>
using ListaAjena = Lista<T, Propiedad::Ajena>;

// The operations on a list pointer: a null list gives the empty result
// (insertions 3, counts and indexes -1, items nullptr).
template <class T, Propiedad P>
int InsertaFinalLista(Lista<T, P>* l, typename Lista<T, P>::Puntero item)
{
    return l ? l->InsertaFinalLista(std::move(item)) : 3;
}
template <class T, Propiedad P>
int InsertaPrincipioLista(Lista<T, P>* l, typename Lista<T, P>::Puntero item)
{
    return l ? l->InsertaPrincipioLista(std::move(item)) : 3;
}
template <class T, Propiedad P>
int InsertaTrasActualLista(Lista<T, P>* l, typename Lista<T, P>::Puntero item)
{
    return l ? l->InsertaTrasActualLista(std::move(item)) : 3;
}
// 0, or 3 for a null or empty list; an owning list destroys the old item.
template <class T, Propiedad P>
int PonActualLista(Lista<T, P>* l, typename Lista<T, P>::Puntero item)
{
    if (!l || l->Vacia() || !item)
        return 3;
    l->PonActualLista(std::move(item));
    return 0;
}
template <class T, Propiedad P>
void PonComparadorLista(Lista<T, P>* l, typename Lista<T, P>::Comparador comparar)
{
    if (l)
        l->PonComparadorLista(std::move(comparar));
}
template <class T, Propiedad P>
T* PrimeroLista(Lista<T, P>* l) { return l ? l->PrimeroLista() : nullptr; }
template <class T, Propiedad P>
T* InicioLista(Lista<T, P>* l) { return l ? l->InicioLista() : nullptr; }
template <class T, Propiedad P>
T* UltimoLista(Lista<T, P>* l) { return l ? l->UltimoLista() : nullptr; }
template <class T, Propiedad P>
T* SiguienteLista(Lista<T, P>* l) { return l ? l->SiguienteLista() : nullptr; }
template <class T, Propiedad P>
T* AnteriorLista(Lista<T, P>* l) { return l ? l->AnteriorLista() : nullptr; }
template <class T, Propiedad P>
T* ActualLista(const Lista<T, P>* l) { return l ? l->ActualLista() : nullptr; }
template <class T, Propiedad P>
int NumElementosLista(const Lista<T, P>* l) { return l ? l->NumElementosLista() : -1; }
template <class T, Propiedad P>
int IndiceActualLista(const Lista<T, P>* l) { return l ? l->IndiceActualLista() : -1; }
template <class T, Propiedad P>
T* EnesimoLista(Lista<T, P>* l, int n) { return l ? l->EnesimoLista(n) : nullptr; }
template <class T, Propiedad P>
typename Lista<T, P>::Puntero QuitaActualLista(Lista<T, P>* l)
{
    return l ? l->QuitaActualLista() : typename Lista<T, P>::Puntero{};
}
template <class T, Propiedad P>
typename Lista<T, P>::Puntero QuitaDeLista(Lista<T, P>* l, const T* item)
{
    return l ? l->QuitaDeLista(item) : typename Lista<T, P>::Puntero{};
}
template <class T, Propiedad P>
typename Lista<T, P>::Puntero QuitaUltimoLista(Lista<T, P>* l)
{
    return l ? l->QuitaUltimoLista() : typename Lista<T, P>::Puntero{};
}
template <class T, Propiedad P>
typename Lista<T, P>::Puntero QuitaPrimeroLista(Lista<T, P>* l)
{
    return l ? l->QuitaPrimeroLista() : typename Lista<T, P>::Puntero{};
}
template <class T, Propiedad P>
T* BuscaEnLista(Lista<T, P>* l, std::string_view clave) { return l ? l->BuscaEnLista(clave) : nullptr; }
template <class T, Propiedad P>
int EstaEnLista(Lista<T, P>* l, const T* item) { return l ? l->EstaEnLista(item) : 0; }

} // namespace common
