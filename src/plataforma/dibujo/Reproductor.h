#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"
#include "plataforma/dibujo/Metafichero.h"

#include <string_view>

namespace plataforma {

// True when the bytes start like a Windows metafile (with or without a placeable header).
bool EsMetafichero(std::string_view bytes);

// Plays the records of a Windows metafile on the context, in its current state (as the
// system's PlayMetaFile); the context's state is restored afterwards. Plays the records
// the recorders write; others are skipped. False for bytes that are no metafile.
bool ReproduceMetafichero(ContextoDibujo& dc, const Metafichero& metafichero);

// Plays an enhanced metafile so that its frame fills `destino` (logical units).
bool ReproduceMetaficheroMejorado(ContextoDibujo& dc, const MetaficheroMejorado& metafichero,
                                  const Rectangulo& destino);

} // namespace plataforma
