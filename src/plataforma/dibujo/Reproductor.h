#pragma once

#include "plataforma/dibujo/ContextoDibujo.h"
#include "plataforma/dibujo/Metafichero.h"

#include <optional>
#include <string_view>

namespace plataforma {

// True when the bytes start like a Windows metafile (with or without a placeable header).
bool EsMetafichero(std::string_view bytes);

// Plays the records of a Windows metafile on the context, in its current state (as the
// system's PlayMetaFile); the context's state is restored afterwards. Plays the records
// the recorders write; others are skipped. False for bytes that are no metafile.
bool ReproduceMetafichero(ContextoDibujo& dc, const Metafichero& metafichero);

// The frame a Windows metafile is drawn in, in its own logical units: the placeable
// header's bounding box (with its units per inch), else the window origin and extent its
// records set first (units per inch 0). None for bytes that are no metafile, or a
// standard file that sets no window extent.
struct MarcoWMF {
    MarcoMetafichero marco;
    int unidadesPorPulgada = 0;
};
std::optional<MarcoWMF> MarcoMetaficheroWMF(std::string_view bytes);

// Plays a Windows metafile so that its frame fills `destino` (logical units), as a picture
// stretched into a rectangle; the records that set the mapping give way to the frame.
// False, drawing nothing, when the metafile has no frame.
bool ReproduceMetaficheroEstirado(ContextoDibujo& dc, const Metafichero& metafichero,
                                  const Rectangulo& destino);

// Plays an enhanced metafile so that its frame fills `destino` (logical units).
bool ReproduceMetaficheroMejorado(ContextoDibujo& dc, const MetaficheroMejorado& metafichero,
                                  const Rectangulo& destino);

} // namespace plataforma
