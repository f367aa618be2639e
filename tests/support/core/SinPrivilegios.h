#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Runs `f` as a user whom file permissions bind. When the tests run as root
// that is a child process that hands `entrega` (and everything in it) over to
// the user nobody and then becomes that user; otherwise `f` runs here. Returns
// f's result (0 to 255), or -1 when the child did not end normally. In a child,
// assertions inside `f` are lost: `f` reports through its result.
int EjecutaSinPrivilegios(const std::function<int()>& f, const std::filesystem::path& entrega);

// Runs a writer over the cases of replacing a file that permissions decide
// (read-only file, read-only folder, missing folder, writable), each as a user
// whom permissions bind. `escribe` writes the file at the path it gets and
// returns 0 when its writer reported the file written, 1 when the writer gave
// its own "cannot write there" result, anything else otherwise. Returns one
// line per case that went wrong; empty when every case behaved.
std::string CompruebaPermisosEscritura(const std::function<int(const std::filesystem::path&)>& escribe);
