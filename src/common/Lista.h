#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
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
public:
    // What an insertion takes and a removal hands back.
    using Puntero = std::conditional_t<P == Propiedad::Propia, std::unique_ptr<T>, T*>;
    // 0 when the item matches the key.
    using Comparador = std::function<int(std::string_view clave, const T& item)>;

    Lista() = default;
    explicit Lista(Comparador comparar) : comparar_(std::move(comparar)) {}

    Lista(const Lista& otra) : comparar_(otra.comparar_)
    {
        for (const auto& p : otra.nodos_)
            nodos_.push_back(Copia(p));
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
            nodos_.clear();
            Toma(std::move(otra));
        }
        return *this;
    }
    ~Lista() = default;

    void PonComparadorLista(Comparador comparar) { comparar_ = std::move(comparar); }
    const Comparador& ComparadorLista() const { return comparar_; }

    int InsertaFinalLista(Puntero item)
    {
        if (!item)
            return 1;
        nodos_.push_back(std::move(item));
        if (nodos_.size() == 1)
            ColocaCursor(1);
        return 0;
    }

    int InsertaPrincipioLista(Puntero item)
    {
        if (!item)
            return 1;
        nodos_.push_front(std::move(item));
        if (nodos_.size() == 1)
            ColocaCursor(1);
        else
            ++indiceActual_;
        return 0;
    }

    int InsertaTrasActualLista(Puntero item)
    {
        if (!item)
            return 1;
        if (nodos_.empty())
            return InsertaFinalLista(std::move(item));
        nodos_.insert(std::next(actual_), std::move(item));
        return 0;
    }

    // Replaces the current item and hands the old one back.
    Puntero PonActualLista(Puntero item)
    {
        if (nodos_.empty() || !item)
            return Puntero{};
        std::swap(*actual_, item);
        return item;
    }

    T* PrimeroLista()
    {
        ColocaCursor(nodos_.empty() ? 0 : 1);
        return ActualLista();
    }
    // As PrimeroLista, but an empty list is left untouched.
    T* InicioLista() { return PrimeroLista(); }

    T* UltimoLista()
    {
        if (nodos_.empty())
            return nullptr;
        actual_ = std::prev(nodos_.end());
        indiceActual_ = static_cast<int>(nodos_.size());
        return ActualLista();
    }

    T* SiguienteLista()
    {
        if (nodos_.empty() || std::next(actual_) == nodos_.end())
            return nullptr;
        ++actual_;
        ++indiceActual_;
        return ActualLista();
    }

    T* AnteriorLista()
    {
        if (nodos_.empty() || actual_ == nodos_.begin())
            return nullptr;
        --actual_;
        --indiceActual_;
        return ActualLista();
    }

    T* ActualLista() const { return nodos_.empty() ? nullptr : Crudo(*actual_); }

    int NumElementosLista() const { return static_cast<int>(nodos_.size()); }
    int IndiceActualLista() const { return indiceActual_; }
    bool Vacia() const { return nodos_.empty(); }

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
        if (nodos_.empty())
            return Puntero{};
        Puntero item = std::move(*actual_);
        auto siguiente = nodos_.erase(actual_);
        if (nodos_.empty()) {
            ColocaCursor(0);
        } else if (siguiente == nodos_.end()) {
            actual_ = std::prev(nodos_.end());
            indiceActual_ = static_cast<int>(nodos_.size());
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
        if (nodos_.empty())
            return Puntero{};
        bool eraActual = std::next(actual_) == nodos_.end();
        Puntero item = std::move(nodos_.back());
        nodos_.pop_back();
        if (nodos_.empty())
            ColocaCursor(0);
        else if (eraActual)
            UltimoLista();
        return item;
    }

    Puntero QuitaPrimeroLista()
    {
        if (nodos_.empty())
            return Puntero{};
        bool eraActual = actual_ == nodos_.begin();
        Puntero item = std::move(nodos_.front());
        nodos_.pop_front();
        if (nodos_.empty())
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
        nodos_.clear();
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
        explicit Iterador(Base it) : it_(it) {}
        Item& operator*() const { return *Crudo(*it_); }
        Item* operator->() const { return Crudo(*it_); }
        Iterador& operator++() { ++it_; return *this; }
        Iterador operator++(int) { auto c = *this; ++it_; return c; }
        Iterador& operator--() { --it_; return *this; }
        Iterador operator--(int) { auto c = *this; --it_; return c; }
        bool operator==(const Iterador& o) const { return it_ == o.it_; }
    private:
        Base it_{};
    };
    using iterator = Iterador<typename std::list<Puntero>::iterator, T>;
    using const_iterator = Iterador<typename std::list<Puntero>::const_iterator, const T>;
    iterator begin() { return iterator(nodos_.begin()); }
    iterator end() { return iterator(nodos_.end()); }
    const_iterator begin() const { return const_iterator(nodos_.begin()); }
    const_iterator end() const { return const_iterator(nodos_.end()); }

private:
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

    void ColocaCursor(int indice)
    {
        indiceActual_ = indice;
        actual_ = nodos_.begin();
        if (indice == 0)
            actual_ = nodos_.end();
        else
            std::advance(actual_, indice - 1);
    }

    void Toma(Lista&& otra)
    {
        int indice = otra.indiceActual_;
        nodos_ = std::move(otra.nodos_);
        comparar_ = std::move(otra.comparar_);
        ColocaCursor(nodos_.empty() ? 0 : indice);
        otra.nodos_.clear();
        otra.ColocaCursor(0);
    }

    std::list<Puntero> nodos_;
    typename std::list<Puntero>::iterator actual_ = nodos_.end();
    int indiceActual_ = 0;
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
