#pragma once

#include "common/Lista.h"

namespace planedit {

// Membership by pointer in a selection that owns nothing.
template <class T>
int EsMiembro(const T* item, const common::ListaAjena<T>* seleccion)
{
    if (!item || !seleccion || seleccion->Vacia())
        return 0;
    for (const T& s : *seleccion)
        if (&s == item)
            return 1;
    return 0;
}

// Removes the item when it is a member, else inserts it after the current node; the new count.
template <class T>
int AlternaMiembro(common::ListaAjena<T>& seleccion, T* item)
{
    if (item) {
        if (EsMiembro<T>(item, &seleccion))
            seleccion.QuitaDeLista(item);
        else
            seleccion.InsertaTrasActualLista(item);
    }
    return seleccion.NumElementosLista();
}

// Removes the item when it is a member; the count left, 0 without a selection.
template <class T>
int QuitaMiembro(common::ListaAjena<T>* seleccion, const T* item)
{
    if (!seleccion)
        return 0;
    if (EsMiembro<T>(item, seleccion))
        seleccion->QuitaDeLista(item);
    return seleccion->NumElementosLista();
}

} // namespace planedit
