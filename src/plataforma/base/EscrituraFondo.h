#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace plataforma {

// Writes and disk flushes the user need not wait for run on one thread of
// their own, one after another in the order they were handed over. A task
// takes bytes that are already final (never a structure the caller goes on
// changing); the caller waits for it where a later step depends on it: a
// save, a project opened, the program's end.
//
// The number of the task, for EsperaEscritura.
uint64_t EncargaEscritura(std::function<void()> tarea);
// Waits until task `numero` and every task handed before it have run.
void EsperaEscritura(uint64_t numero);
// Waits until every task handed over so far has run.
void EsperaEscrituras();

// Replaces a file as EscribeFicheroAtomico does, except for the wait on the
// disk: the new bytes are whole under the file's name on return (any reader
// and a killed program see them whole), and the flush of the file and its
// folder is a task of the writer's thread. False when the bytes could not be
// put in place (the file keeps its old ones).
bool EscribeFicheroSinEsperar(const std::filesystem::path& destino, std::string_view bytes);

} // namespace plataforma
